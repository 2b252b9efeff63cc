#pragma once

#include <QByteArray>
#include <QMediaDevices>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/CaptureDevice.h"

typedef struct _GstDevice GstDevice;
typedef struct _GstDeviceProvider GstDeviceProvider;
typedef struct _GstMessage GstMessage;

namespace velvane {

// The cameras GStreamer's PipeWire device provider (gstreamer1.0-pipewire) reports, or its
// V4L2 provider where there is no PipeWire plugin, each once, under an identifier that stays
// from one run to the next: its PipeWire node name, else its device path. One for the process,
// made on the GUI thread.
//
// Nothing of GStreamer or Qt Multimedia is loaded until the first start(), which sets GStreamer
// up on a thread of its own: loading its plugins and starting a device provider wait on the
// server behind it, which must never hold up the GUI thread. Until then the list is empty. Qt
// Multimedia, which keeps its own camera list on the GUI thread, is set up there once the
// sound server answers, since it waits for it without a limit.
//
// A provider is one object per process whose bus reaches one watcher only, so the monitor has
// a provider object of its own, apart from the one Qt Multimedia shares, and takes its messages
// on the provider's own thread, as they are posted; the GUI thread is told of every change.
class GstCameraMonitor {
  public:
    using Observer = std::function<void()>;
    using Token = std::uint64_t;

    static std::shared_ptr<GstCameraMonitor> forProcess();

    GstCameraMonitor(const GstCameraMonitor&) = delete;
    GstCameraMonitor& operator=(const GstCameraMonitor&) = delete;
    ~GstCameraMonitor();

    // Qt Multimedia waits without a limit for the sound server when it is first used; it is set
    // up only once the server answers, or is absent, as this says, asked again and again.
    using SoundServerCheck = std::function<bool()>;

    // Begins the set-up, once; any thread. `soundServerAnswers` may be empty: no waiting.
    void start(SoundServerCheck soundServerAnswers = {});
    // Whether the set-up is done: the cameras have been listed and Qt Multimedia may be used on
    // the GUI thread without waiting. Any thread.
    bool listed() const;
    // `then` runs on the GUI thread once listed, never before this call has returned.
    void whenListed(std::function<void()> then);

    // In the order they appeared. Any thread.
    std::vector<CaptureDevice> cameras() const;
    std::optional<CaptureDevice> camera(const std::string& uniqueID) const;
    // The camera a provider marks as the default, else the first one.
    std::optional<CaptureDevice> defaultCamera() const;

    // The entries of Qt Multimedia's camera list that belong to cameras that went away: Qt can
    // keep them, and a camera made from one never runs. The GUI thread's, where Qt keeps its
    // list; up to date whenever an observer is told.
    const std::set<QByteArray>& staleQtEntries() const { return staleQtEntries_; }

    // `observer` runs on the GUI thread after every change of the list.
    Token observe(Observer observer);
    void stopObserving(Token token);

  private:
    struct Camera {
        std::string key;
        CaptureDevice device;
        bool isDefault = false;
    };

    friend struct GstCameraMonitorBus;

    GstCameraMonitor();

    void setUp(const SoundServerCheck& soundServerAnswers);
    void startProvider(GstDeviceProvider* provider);
    // On the provider's thread.
    void handle(GstMessage* message);
    // Under the lock.
    void add(GstDevice* device);
    void remove(GstDevice* device);
    // Under the lock: tells the GUI thread of the list as it is now.
    void tellGuiThread();
    // The GUI thread's.
    void setUpQtMultimedia();
    void rememberQtEntries();
    void follow(const std::set<std::string>& presentNames);
    void notify();

    // Lives on the GUI thread; what the other threads send there runs in its context.
    QObject guiContext_;

    mutable std::mutex mutex_;
    bool started_ = false;
    bool listed_ = false;
    std::vector<std::function<void()>> waiting_;
    GstDeviceProvider* provider_ = nullptr;
    std::vector<Camera> cameras_;
    // Keys of cameras that went away; announcements of them that arrive late are dropped.
    std::set<std::string> gone_;

    // The GUI thread's. Qt's entries are told from the names of the cameras in every state of
    // the list, one after the other: those Qt listed before a name went away are stale, while
    // a camera of the same name that comes after gets entries of its own.
    std::unique_ptr<QMediaDevices> qtDevices_;
    std::set<std::string> presentNames_;
    std::map<QByteArray, std::string> qtEntriesSeen_;
    std::set<QByteArray> staleQtEntries_;
    std::map<Token, Observer> observers_;
    Token nextToken_ = 1;
};

}  // namespace velvane
