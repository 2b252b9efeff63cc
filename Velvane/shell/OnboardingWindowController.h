#pragma once

#include <functional>
#include <memory>

#include "Velvane/panel/OnboardingViewModel.h"
#include "Velvane/shell/WizardWindow.h"

namespace velvane {

// Owns the onboarding wizard's view model and, from the first show on, its window, which it
// keeps when the window closes so that the next show resumes where the user left.
class OnboardingWindowController {
  public:
    using WindowFactory = std::function<std::unique_ptr<WizardWindow>(OnboardingViewModel& vm)>;

    OnboardingWindowController(std::unique_ptr<OnboardingViewModel> viewModel,
                               WindowFactory makeWindow);
    OnboardingWindowController(const OnboardingWindowController&) = delete;
    OnboardingWindowController& operator=(const OnboardingWindowController&) = delete;
    ~OnboardingWindowController();

    void show();
    // The window is about to close: the devices the wizard ran are stopped.
    void windowWillClose();

    // None until the first show.
    WizardWindow* window() const { return window_.get(); }
    OnboardingViewModel& viewModel() const { return *viewModel_; }

  private:
    std::unique_ptr<OnboardingViewModel> viewModel_;
    WindowFactory makeWindow_;
    // Declared after the view model, so that it ends first: its views refer to the model.
    std::unique_ptr<WizardWindow> window_;
};

}  // namespace velvane
