#pragma once

#include <QDBusContext>
#include <QObject>

namespace velvane {

// The object exported at the application's path, carrying its org.freedesktop.Application
// adaptor. QtDBus tells an adaptor's calls through the object that carries it.
class FreedesktopApplicationObject : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    using QObject::QObject;

    // During a call: its caller has left the bus by the time the call is handled, as a later
    // start does that gave up waiting for an answer and said so.
    bool callerHasLeft() const;
};

}  // namespace velvane
