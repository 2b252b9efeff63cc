#include "core/OnboardingFlow.h"

#include <algorithm>

namespace velvane {

namespace {

std::vector<OnboardingStep> makeSteps() {
    std::vector<OnboardingStep> steps = {OnboardingStep::welcome(),
                                         OnboardingStep::compatibility()};
    for (PermissionKind kind : OnboardingFlow::permissionOrder) {
        steps.push_back(OnboardingStep::permission(kind));
    }
    steps.push_back(OnboardingStep::summary());
    return steps;
}

}  // namespace

OnboardingFlow::OnboardingFlow(OnboardingStep startAt) : step(startAt), steps_(makeSteps()) {}

std::optional<std::size_t> OnboardingFlow::currentIndex() const {
    const auto found = std::find(steps_.begin(), steps_.end(), step);
    if (found == steps_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - steps_.begin());
}

void OnboardingFlow::advance() {
    const auto index = currentIndex();
    if (index && *index + 1 < steps_.size()) {
        step = steps_[*index + 1];
    }
}

OnboardingProgress OnboardingFlow::progress() const {
    return OnboardingProgress{static_cast<int>(currentIndex().value_or(0)),
                              static_cast<int>(steps_.size())};
}

bool OnboardingFlow::hasNext() const {
    const auto index = currentIndex();
    return index && *index + 1 < steps_.size();
}

}  // namespace velvane
