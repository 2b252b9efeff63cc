#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "Velvane/panel/OnboardingViewModel.h"
#include "Velvane/shell/WizardWindow.h"
#include "core/PreferencesStore.h"

namespace velvane {

// Owns the onboarding wizard's view model and, from the first show on, its window, which it
// keeps when the window closes so that the next show resumes where the user left. When the
// wizard's last step finishes it, onboarding is stored as done and the window closes.
class OnboardingWindowController : public QObject {
    Q_OBJECT

  public:
    using WindowFactory = std::function<std::unique_ptr<WizardWindow>(OnboardingViewModel& vm)>;

    OnboardingWindowController(std::unique_ptr<OnboardingViewModel> viewModel,
                               WindowFactory makeWindow, PreferencesStore& store);
    OnboardingWindowController(const OnboardingWindowController&) = delete;
    OnboardingWindowController& operator=(const OnboardingWindowController&) = delete;
    ~OnboardingWindowController();

    void show();
    // The window is about to close: the devices the wizard ran are stopped.
    void windowWillClose();
    // Stores onboarding as done and closes the window; the wizard's own last step does this.
    void finishOnboarding();

    // None until the first show.
    WizardWindow* window() const { return window_.get(); }
    OnboardingViewModel& viewModel() const { return *viewModel_; }

  signals:
    // Onboarding is done and the window closed. The controller may be dropped on the next turn
    // of the event loop, not before: the wizard's views may still be running the summary's
    // button.
    void onboardingFinished();

  private:
    std::unique_ptr<OnboardingViewModel> viewModel_;
    WindowFactory makeWindow_;
    PreferencesStore& store_;
    // Declared after the view model, so that it ends first: its views refer to the model.
    std::unique_ptr<WizardWindow> window_;
};

}  // namespace velvane
