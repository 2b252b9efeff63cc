#include "platform/linux/audio/SndfileDecoder.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include "platform/linux/system/UniqueFd.h"

namespace velvane::SndfileDecoder {

namespace {

AudioError systemError(int code) {
    return AudioError{std::system_category().message(code)};
}

constexpr sf_count_t kFramesPerRead = 4096;

// Reads in pieces rather than trusting the frame count of the header.
std::variant<DecodedAudio, AudioError> readOpenFile(SNDFILE* file, const SF_INFO& info) {
    if (info.channels <= 0 || info.samplerate <= 0) {
        return AudioError{"The file holds no audio channels."};
    }
    const auto channels = static_cast<std::size_t>(info.channels);
    DecodedAudio decoded;
    decoded.format = {static_cast<std::uint32_t>(info.channels),
                      static_cast<double>(info.samplerate)};
    std::vector<float> piece(static_cast<std::size_t>(kFramesPerRead) * channels);
    while (true) {
        const sf_count_t read = sf_readf_float(file, piece.data(), kFramesPerRead);
        if (read <= 0) {
            break;
        }
        decoded.samples.insert(
            decoded.samples.end(), piece.begin(),
            piece.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(read) * channels));
    }
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        return AudioError{sf_strerror(file)};
    }
    return decoded;
}

}  // namespace

std::variant<DecodedAudio, AudioError> read(const std::filesystem::path& location) {
    const UniqueFd fd(::open(location.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        return systemError(errno);
    }
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd.get(), SFM_READ, &info, SF_FALSE);
    if (file == nullptr) {
        return AudioError{sf_strerror(nullptr)};
    }
    auto result = readOpenFile(file, info);
    sf_close(file);
    return result;
}

}  // namespace velvane::SndfileDecoder
