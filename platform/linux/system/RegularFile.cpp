#include "platform/linux/system/RegularFile.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/system/UniqueFd.h"

namespace velvane::RegularFile {

namespace {

RegularFileRead refused(RegularFileRead::Refusal refusal) {
    return {.bytes = std::nullopt, .refusal = refusal};
}

}  // namespace

RegularFileRead read(const std::filesystem::path& file, std::uintmax_t limit) {
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        return refused(RegularFileRead::Refusal::unopened);
    }
    return readOpen(fd.get(), limit);
}

RegularFileRead readOpen(int fd, std::uintmax_t limit) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return refused(RegularFileRead::Refusal::unreadable);
    }
    if (!S_ISREG(status.st_mode)) {
        return refused(RegularFileRead::Refusal::notRegular);
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > limit) {
        return refused(RegularFileRead::Refusal::tooLarge);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return refused(RegularFileRead::Refusal::unreadable);
        }
        if (count == 0) {
            return {.bytes = std::move(bytes), .refusal = RegularFileRead::Refusal::none};
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > limit) {
            return refused(RegularFileRead::Refusal::tooLarge);
        }
    }
}

}  // namespace velvane::RegularFile
