#include "core/LoginSessionKinship.h"

#include <string_view>

namespace velvane {

namespace {

std::string_view bootOf(std::string_view session) {
    return session.substr(0, session.find('/'));
}

std::string_view sessionIdOf(std::string_view session) {
    const auto slash = session.find('/');
    return slash == std::string_view::npos ? std::string_view() : session.substr(slash + 1);
}

}  // namespace

LoginSessionKinship kinshipOf(const std::string& recorded, const std::string& current) {
    if (bootOf(recorded).empty() || bootOf(current).empty()) {
        return LoginSessionKinship::unknown;
    }
    if (bootOf(recorded) != bootOf(current)) {
        return LoginSessionKinship::other;
    }
    const std::string_view recordedId = sessionIdOf(recorded);
    const std::string_view currentId = sessionIdOf(current);
    if (!recordedId.empty() && !currentId.empty() && recordedId != currentId) {
        return LoginSessionKinship::other;
    }
    return LoginSessionKinship::same;
}

}  // namespace velvane
