#pragma once

#include <QObject>
#include <QQuickView>
#include <QSize>
#include <functional>

#include "Velvane/panel/OnboardingViewModel.h"
#include "Velvane/shell/WizardWindow.h"

namespace velvane {

// The onboarding wizard as a Qt Quick window of fixed size with a close button only and no
// title text, always drawn light. The view moves the window when its background is dragged.
class QuickWizardWindow : public QObject, public WizardWindow {
    Q_OBJECT

  public:
    static constexpr QSize size{420, 460};

    explicit QuickWizardWindow(OnboardingViewModel& vm, QObject* parent = nullptr);
    ~QuickWizardWindow() override;

    void present() override;
    void close() override;
    bool isShown() const override { return view_.isVisible(); }
    void setWillCloseHandler(std::function<void()> handler) override;

    QQuickView& view() { return view_; }

    static QUrl wizardView();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QQuickView view_;
    std::function<void()> willCloseHandler_;
};

}  // namespace velvane
