#pragma once

#include <QObject>
#include <memory>

#include "platform/SingleInstance.h"

namespace velvane {

// One instance per session through the well-known name on the session bus: the first process
// owns the name and exports org.freedesktop.Application; a later one calls Activate on it, or
// ActivateAction with the action it was started for.
class DBusSingleInstance : public SingleInstance {
  public:
    static constexpr const char* serviceName = "app.velvane.Velvane";
    static constexpr const char* objectPath = "/app/velvane/Velvane";
    static constexpr int activationTimeoutMilliseconds = 5000;

    DBusSingleInstance();
    DBusSingleInstance(const DBusSingleInstance&) = delete;
    DBusSingleInstance& operator=(const DBusSingleInstance&) = delete;
    ~DBusSingleInstance() override;

    Role claim(const std::optional<std::string>& action, SingleInstanceRequests requests) override;

  private:
    std::unique_ptr<QObject> exported_;
};

}  // namespace velvane
