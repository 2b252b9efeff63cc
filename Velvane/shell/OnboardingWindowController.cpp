#include "Velvane/shell/OnboardingWindowController.h"

namespace velvane {

OnboardingWindowController::OnboardingWindowController(
    std::unique_ptr<OnboardingViewModel> viewModel, WindowFactory makeWindow,
    PreferencesStore& store)
    : viewModel_(std::move(viewModel)), makeWindow_(std::move(makeWindow)), store_(store) {
    viewModel_->onFinish = [this] { finishOnboarding(); };
}

OnboardingWindowController::~OnboardingWindowController() {
    if (window_) {
        window_->setWillCloseHandler(nullptr);
    }
}

void OnboardingWindowController::show() {
    if (!window_) {
        window_ = makeWindow_(*viewModel_);
        window_->setWillCloseHandler([this] { windowWillClose(); });
    }
    window_->present();
}

void OnboardingWindowController::finishOnboarding() {
    Preferences preferences = store_.load();
    preferences.hasOnboarded = true;
    store_.save(preferences);
    if (window_) {
        window_->close();
    }
    emit onboardingFinished();
}

void OnboardingWindowController::windowWillClose() {
    viewModel_->camera().stop();
    viewModel_->camera().setStatus(CameraStatus::unavailable);
    viewModel_->microphone().stop();
}

}  // namespace velvane
