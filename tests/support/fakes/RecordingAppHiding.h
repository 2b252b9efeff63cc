#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/AppHiding.h"

namespace velvane::testing {

// An application-hiding backend over a scripted set of running applications. Every call is
// recorded as "operation(bundleID)", and hide and unhide change the scripted state the way a
// real desktop would.
class RecordingAppHiding : public AppHiding {
  public:
    void launch(const std::string& bundleID, bool hidden = false);
    void quit(const std::string& bundleID);
    // Makes isRunning answer true while isHidden answers none, as for an application that quit
    // between the two questions.
    void quitAfterRunningCheck(const std::string& bundleID);
    void userShows(const std::string& bundleID);
    void userHides(const std::string& bundleID);

    bool hidden(const std::string& bundleID) const { return hidden_.contains(bundleID); }
    // Unseen, nothing runs as far as the engine can tell.
    void setSeen(bool seen) { seen_ = seen; }
    bool canSee() override { return seen_; }
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    bool isRunning(const std::string& bundleID) override;
    std::optional<bool> isHidden(const std::string& bundleID) override;
    void hide(const std::string& bundleID) override;
    void unhide(const std::string& bundleID) override;

  private:
    void record(const char* operation, const std::string& bundleID);

    std::set<std::string> running_;
    std::set<std::string> hidden_;
    std::set<std::string> vanishing_;
    std::vector<std::string> calls_;
    bool seen_ = true;
};

}  // namespace velvane::testing
