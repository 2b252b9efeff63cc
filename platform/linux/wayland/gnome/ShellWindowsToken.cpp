/*
 * Keeps a shared token in a file of the private runtime folder. establish() settles the folder and
 * establishIn() does the work: it returns the token already in the file if that is usable, else
 * makes one, writes it and returns it only once it is in place. Every failure ends in no token
 * rather than in one the file does not hold.
 */
#include "platform/linux/wayland/gnome/ShellWindowsToken.h"

#include <array>
#include <cstdlib>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/xdg/XdgDirectories.h"

namespace velvane::ShellWindowsToken {

namespace {

constexpr std::size_t kRandomBytes = 16;
constexpr std::size_t kTokenLength = kRandomBytes * 2;

bool wellFormed(const std::string& token) {
    return token.size() == kTokenLength &&
           token.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Only a regular file of the user's own, opened without following a link.
std::optional<std::string> readToken(const std::filesystem::path& file) {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer. The checks below use the
    // descriptor, not the path, so the file checked is the file read.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat facts {};
    // One byte more than a token, so that a longer file shows: 32 digits and a newline read as 33
    // bytes, which wellFormed() refuses.
    std::array<char, kTokenLength + 1> bytes{};
    ssize_t read = -1;
    if (::fstat(descriptor, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_uid == ::getuid()) {
        read = ::read(descriptor, bytes.data(), bytes.size());
    }
    ::close(descriptor);
    if (read <= 0) {
        return std::nullopt;
    }
    std::string token(bytes.data(), static_cast<std::size_t>(read));
    return wellFormed(token) ? std::optional(token) : std::nullopt;
}

std::optional<std::string> newToken() {
    std::array<unsigned char, kRandomBytes> random{};
    // A short count is treated as failure, since the remaining bytes would still be zero.
    if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
        return std::nullopt;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : random) {
        // The high half goes first: 0xa7 becomes "a7", and 16 bytes become the 32 digits
        // wellFormed() expects.
        token += digits[byte >> 4];
        token += digits[byte & 0x0f];
    }
    return token;
}

// Written beside the file under a name of its own, then put in its place.
bool writeToken(const std::filesystem::path& file, const std::string& token) {
    // mkstemp writes the name it chose over the X's, so `part` is the real path for the rename and
    // the unlink below.
    std::string part = file.string() + ".XXXXXX";
    const int descriptor = ::mkstemp(part.data());
    if (descriptor < 0) {
        return false;
    }
    // The data is synced before the rename, so that the final name does not come to stand for a
    // half-written token.
    const bool written =
        ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0 &&
        ::write(descriptor, token.data(), token.size()) == static_cast<ssize_t>(token.size()) &&
        ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!written || ::rename(part.c_str(), file.c_str()) != 0) {
        ::unlink(part.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> establishIn(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / fileName;
    // Reusing the stored token keeps it the same across restarts of Velvane.
    if (auto existing = readToken(file)) {
        return existing;
    }
    auto token = newToken();
    if (!token || !writeToken(file, *token)) {
        return std::nullopt;
    }
    return token;
}

// The extension looks in $XDG_RUNTIME_DIR/velvane only, so a folder made elsewhere is no use.
std::optional<std::string> establish() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value is refused.
    if (runtime == nullptr || *runtime != '/') {
        return std::nullopt;
    }
    const auto folder = XdgDirectories::privateRuntimeDirectory();
    if (!folder || *folder != std::filesystem::path(runtime) / "velvane") {
        return std::nullopt;
    }
    return establishIn(*folder);
}

}  // namespace velvane::ShellWindowsToken
