#pragma once

#include <QObject>
#include <memory>

#include "platform/SingleInstance.h"

namespace velvane {

// One instance per session through the well-known name on the session bus: the first process
// owns the name and exports org.freedesktop.Application; a later one calls Activate on it, or
// ActivateAction with the action it was started for. While the name has an owner, a later
// process never becomes a second instance: when the owner does not answer in time it is
// `unanswered`, and when the owner has ended meanwhile it takes the name itself.
class DBusSingleInstance : public SingleInstance {
  public:
    static constexpr const char* serviceName = "app.velvane.Velvane";
    static constexpr const char* objectPath = "/app/velvane/Velvane";
    // How long a later start waits for the running instance to answer, generous enough for an
    // instance that is busy for a while.
    static constexpr int activationTimeoutMilliseconds = 15'000;

    DBusSingleInstance();
    DBusSingleInstance(const DBusSingleInstance&) = delete;
    DBusSingleInstance& operator=(const DBusSingleInstance&) = delete;
    ~DBusSingleInstance() override;

    Role claim(const std::optional<std::string>& action, SingleInstanceRequests requests) override;

  private:
    std::unique_ptr<QObject> exported_;
};

}  // namespace velvane
