#pragma once

#include <string>
#include <vector>

#include "Velvane/privacy/PrivacyNotices.h"

namespace velvane::testing {

// Keeps every notice posted, in order, as "activated", "unreached" (activated while the
// windows are out of reach), "lost", "prompt" or "rehidden(<name>, <bundleID>)".
class RecordingPrivacyNotices : public PrivacyNotices {
  public:
    void notifyActivated() override { notices_.emplace_back("activated"); }
    void notifyActivatedUnreached() override { notices_.emplace_back("unreached"); }
    void notifyPrivacyModeLost() override { notices_.emplace_back("lost"); }
    void notifyPrompt() override { notices_.emplace_back("prompt"); }
    void notifyRehidden(const std::string& appName, const std::string& bundleID) override {
        notices_.push_back("rehidden(" + appName + ", " + bundleID + ")");
    }

    const std::vector<std::string>& notices() const { return notices_; }
    void clear() { notices_.clear(); }

  private:
    std::vector<std::string> notices_;
};

}  // namespace velvane::testing
