#pragma once

#include <optional>

#include "core/PermissionKind.h"

namespace velvane {

// One screen of the onboarding wizard. A permission step carries its kind; two steps are equal
// when they are the same case with the same kind.
class OnboardingStep {
  public:
    enum class Case { welcome, compatibility, permission, summary };

    static constexpr OnboardingStep welcome() { return OnboardingStep(Case::welcome); }
    static constexpr OnboardingStep compatibility() { return OnboardingStep(Case::compatibility); }
    static constexpr OnboardingStep permission(PermissionKind kind) {
        return OnboardingStep(Case::permission, kind);
    }
    static constexpr OnboardingStep summary() { return OnboardingStep(Case::summary); }

    constexpr Case stepCase() const { return case_; }
    // The kind of a permission step; none for the other steps.
    constexpr std::optional<PermissionKind> permissionKind() const { return kind_; }

    constexpr bool operator==(const OnboardingStep&) const = default;

  private:
    constexpr explicit OnboardingStep(Case stepCase,
                                      std::optional<PermissionKind> kind = std::nullopt)
        : case_(stepCase), kind_(kind) {}

    Case case_;
    std::optional<PermissionKind> kind_;
};

}  // namespace velvane
