#pragma once

#include <QObject>
#include <functional>

namespace velvane {

// Sees every key press that goes to this application's windows before they do. The handler
// gets the Qt key and returns true to swallow the press.
class KeyDownMonitor : public QObject {
    Q_OBJECT

  public:
    using Handler = std::function<bool(int key)>;

    explicit KeyDownMonitor(Handler handler, QObject* parent = nullptr);

    // Watches the whole application from now on.
    void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Handler handler_;
};

}  // namespace velvane
