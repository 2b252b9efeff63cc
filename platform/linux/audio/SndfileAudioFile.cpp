#include "platform/linux/audio/SndfileAudioFile.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

namespace velvane {

namespace {

constexpr int kFormat = SF_FORMAT_CAF | SF_FORMAT_FLOAT;

std::optional<SF_INFO> infoFor(const AudioFormat& settings) {
    const double rate = settings.sampleRate;
    if (settings.channelCount == 0 ||
        settings.channelCount > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        !(rate >= 1) || rate > std::numeric_limits<int>::max() || std::floor(rate) != rate) {
        return std::nullopt;
    }
    SF_INFO info{};
    info.channels = static_cast<int>(settings.channelCount);
    info.samplerate = static_cast<int>(rate);
    info.format = kFormat;
    if (sf_format_check(&info) == SF_FALSE) {
        return std::nullopt;
    }
    return info;
}

}  // namespace

AudioInput::FileResult SndfileAudioFile::create(const std::filesystem::path& location,
                                                const AudioFormat& settings) {
    std::optional<SF_INFO> info = infoFor(settings);
    if (!info) {
        return AudioError{"The audio format cannot be written to a Core Audio Format file."};
    }
    // A fresh file rather than a truncated one, so that it gets the mode asked for here and
    // a link at the location is replaced rather than followed.
    if (::unlink(location.c_str()) != 0 && errno != ENOENT) {
        return AudioError{std::system_category().message(errno)};
    }
    UniqueFd fd(::open(location.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        return AudioError{std::system_category().message(errno)};
    }
    SNDFILE* file = sf_open_fd(fd.get(), SFM_WRITE, &*info, SF_FALSE);
    if (file == nullptr) {
        AudioError error{sf_strerror(nullptr)};
        std::error_code ignored;
        std::filesystem::remove(location, ignored);
        return error;
    }
    return std::unique_ptr<AudioFile>(
        new SndfileAudioFile(std::move(fd), file, settings.channelCount));
}

SndfileAudioFile::SndfileAudioFile(UniqueFd fd, SNDFILE* file, std::uint32_t channelCount)
    : fd_(std::move(fd)), file_(file), channelCount_(channelCount) {}

SndfileAudioFile::~SndfileAudioFile() {
    sf_close(file_);
}

std::optional<AudioError> SndfileAudioFile::write(const AudioBuffer& buffer) {
    if (buffer.channels.size() != channelCount_) {
        return AudioError{"The buffer's channels do not match the file's."};
    }
    const std::size_t frames = buffer.frameLength;
    interleaved_.resize(frames * channelCount_);
    for (std::size_t channel = 0; channel < channelCount_; ++channel) {
        const float* samples = buffer.channels[channel];
        for (std::size_t frame = 0; frame < frames; ++frame) {
            interleaved_[frame * channelCount_ + channel] = samples[frame];
        }
    }
    const auto count = static_cast<sf_count_t>(frames);
    if (sf_writef_float(file_, interleaved_.data(), count) != count) {
        return AudioError{sf_strerror(file_)};
    }
    return std::nullopt;
}

}  // namespace velvane
