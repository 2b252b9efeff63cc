#include "tests/support/harness/Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velvane::testing {

namespace {

constexpr uid_t kNobody = 65534;

bool dropPrivileges() {
    if (::geteuid() != 0) {
        return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace

int runUnprivileged(const std::filesystem::path& workspace, const std::function<int()>& body) {
    if (::geteuid() == 0 && ::chown(workspace.c_str(), kNobody, kNobody) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        ::_exit(dropPrivileges() ? body() : 125);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace velvane::testing
