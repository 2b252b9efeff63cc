#pragma once

#include <string>
#include <vector>

namespace velvane::testing {

// The criticals that GLib, GObject and GStreamer log in the test's process, from any thread:
// each is a misuse of those libraries (an object freed twice, a call on a dead object), which
// the libraries survive only by luck. Every message is still printed as before.
class GLibCriticals {
  public:
    // Begins recording, for the rest of the process; calls after the first change nothing.
    static void watch();
    // The criticals logged since the last call, each as "domain: message"; they are forgotten.
    static std::vector<std::string> take();
};

}  // namespace velvane::testing
