#include "Velvane/shell/OnboardingWindowController.h"

namespace velvane {

OnboardingWindowController::OnboardingWindowController(
    std::unique_ptr<OnboardingViewModel> viewModel, WindowFactory makeWindow)
    : viewModel_(std::move(viewModel)), makeWindow_(std::move(makeWindow)) {}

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

void OnboardingWindowController::windowWillClose() {
    viewModel_->camera().stop();
    viewModel_->camera().setStatus(CameraStatus::unavailable);
    viewModel_->microphone().stop();
}

}  // namespace velvane
