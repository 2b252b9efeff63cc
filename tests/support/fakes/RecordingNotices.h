#pragma once

#include <string>
#include <vector>

#include "Velvane/privacy/PrivacyNotices.h"

namespace velvane::testing {

// Keeps every notice posted, as "prompt" or "rehidden(<name>, <bundleID>)".
class RecordingNotices : public PrivacyNotices {
  public:
    void notifyPrompt() override { posted_.push_back("prompt"); }
    void notifyRehidden(const std::string& appName, const std::string& bundleID) override {
        posted_.push_back("rehidden(" + appName + ", " + bundleID + ")");
    }

    const std::vector<std::string>& posted() const { return posted_; }

  private:
    std::vector<std::string> posted_;
};

}  // namespace velvane::testing
