#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Velvane/panel/MicrophoneControl.h"

namespace velvane::testing {

// A microphone whose access answer and level the test supplies. Calls are written to the
// shared log as "microphone.start", "microphone.stop", "microphone.requestPermission" and
// "microphone.present". A permission request stays pending until the test answers it.
class RecordingMicrophone : public MicrophoneControl {
  public:
    explicit RecordingMicrophone(std::vector<std::string>& log) : log_(log) {}

    void start() override { log_.push_back("microphone.start"); }
    void stop() override { log_.push_back("microphone.stop"); }
    bool isAuthorized() override { return authorization_ == AudioAuthorizationStatus::authorized; }
    AudioAuthorizationStatus authorizationStatus() override { return authorization_; }
    void requestPermission(std::function<void()> completion) override {
        log_.push_back("microphone.requestPermission");
        pending_.push_back(std::move(completion));
    }
    double level() const override { return level_; }
    void observeChanges(QObject* context, std::function<void()> changed) override {
        observers_.emplace_back(context, std::move(changed));
    }
    void present(ReadinessPanelModel&) override { log_.push_back("microphone.present"); }

    void setAuthorized(bool authorized) {
        authorization_ =
            authorized ? AudioAuthorizationStatus::authorized : AudioAuthorizationStatus::denied;
    }
    void setAuthorization(AudioAuthorizationStatus status) { authorization_ = status; }
    void setLevel(double level) {
        level_ = level;
        for (auto& [context, changed] : observers_) {
            if (context) {
                changed();
            }
        }
    }
    // The user's answer to every pending request: the status becomes `status`, then each
    // request's completion runs.
    void answer(AudioAuthorizationStatus status) {
        authorization_ = status;
        for (auto& completion : std::exchange(pending_, {})) {
            completion();
        }
    }

  private:
    std::vector<std::string>& log_;
    AudioAuthorizationStatus authorization_ = AudioAuthorizationStatus::authorized;
    double level_ = 0;
    std::vector<std::function<void()>> pending_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> observers_;
};

}  // namespace velvane::testing
