#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/OnboardingProgress.h"
#include "core/OnboardingStep.h"
#include "core/PermissionKind.h"

namespace velvane {

// The wizard's fixed sequence of steps and the current one; it only moves forward.
class OnboardingFlow {
  public:
    static constexpr std::array<PermissionKind, 3> permissionOrder = {
        PermissionKind::desktop, PermissionKind::microphone, PermissionKind::camera};

    explicit OnboardingFlow(OnboardingStep startAt);

    OnboardingStep step;
    const std::vector<OnboardingStep>& steps() const { return steps_; }

    void advance();
    OnboardingProgress progress() const;
    bool hasNext() const;

    bool operator==(const OnboardingFlow&) const = default;

  private:
    std::optional<std::size_t> currentIndex() const;

    std::vector<OnboardingStep> steps_;
};

}  // namespace velvane
