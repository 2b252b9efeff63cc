#pragma once

namespace velvane {

// The position shown by the wizard's progress indicator.
struct OnboardingProgress {
    int index = 0;
    int total = 0;

    bool operator==(const OnboardingProgress&) const = default;
};

}  // namespace velvane
