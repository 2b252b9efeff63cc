#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/linux/system/JournalSystemLog.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

// Sends this process's standard error to a file while it lives.
class CapturedStandardError {
  public:
    explicit CapturedStandardError(const std::filesystem::path& file)
        : file_(file), saved_(::dup(STDERR_FILENO)) {
        const int capture = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(capture, STDERR_FILENO);
        ::close(capture);
    }
    ~CapturedStandardError() { restore(); }

    std::string text() {
        restore();
        std::ifstream in(file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    void restore() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

    std::filesystem::path file_;
    int saved_;
};

TEST(JournalSystemLogTest, WritesEachMessageAsOneLineOnStandardError) {
    testing::TemporaryDirectory scratch;
    CapturedStandardError standardError(scratch.path() / "stderr");
    JournalSystemLog log;
    log.write("Velvane: notificaciones desactivadas (sin bundle)");
    log.write("Velvane: dos\nlíneas\r\n");
    EXPECT_EQ(standardError.text(),
              "Velvane: notificaciones desactivadas (sin bundle)\n"
              "Velvane: dos líneas  \n");
}

}  // namespace
}  // namespace velvane
