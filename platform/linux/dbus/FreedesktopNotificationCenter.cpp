#include "platform/linux/dbus/FreedesktopNotificationCenter.h"

#include <QAtomicInteger>
#include <QDBusConnection>
#include <QMetaObject>
#include <algorithm>
#include <utility>

#include "platform/linux/dbus/FreedesktopNotice.h"
#include "platform/linux/dbus/NotificationServer.h"

namespace velvane {

namespace {

QString newConnectionName() {
    static QAtomicInteger<int> count = 0;
    return QStringLiteral("velvane-notifications-%1").arg(++count);
}

std::unique_ptr<NotificationServer> serverAt(const std::string& busAddress,
                                             std::chrono::milliseconds callTimeLimit) {
    const QString name = newConnectionName();
    return std::make_unique<NotificationServer>(
        QDBusConnection::connectToBus(QString::fromStdString(busAddress), name), callTimeLimit,
        name);
}

}  // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter()
    : FreedesktopNotificationCenter(std::make_unique<NotificationServer>(
          QDBusConnection::sessionBus(), defaultCallTimeLimit)) {}

FreedesktopNotificationCenter::FreedesktopNotificationCenter(
    const std::string& busAddress, std::chrono::milliseconds callTimeLimit)
    : FreedesktopNotificationCenter(serverAt(busAddress, callTimeLimit)) {}

FreedesktopNotificationCenter::FreedesktopNotificationCenter(
    std::unique_ptr<NotificationServer> server)
    : server_(std::move(server)) {
    server_->onActionInvoked = [this](quint32 id, const QString& actionKey) {
        deliver(posted_.actionInvoked(id, actionKey.toStdString()));
    };
    server_->onClosed = [this](quint32 id) { deliver(posted_.closed(id)); };
    server_->onOwnerChanged = [this](const QString& owner) { forgetServer(owner.toStdString()); };
}

FreedesktopNotificationCenter::~FreedesktopNotificationCenter() = default;

bool FreedesktopNotificationCenter::connected() const {
    return server_->connected();
}

void FreedesktopNotificationCenter::setCategories(
    const std::vector<NotificationCategory>& categories) {
    categories_ = categories;
}

void FreedesktopNotificationCenter::add(const NotificationRequest& request) {
    std::erase_if(waiting_, [&](const Waiting& waiting) {
        return waiting.request.identifier == request.identifier;
    });
    waiting_.push_back({request, actionsOf(request.categoryIdentifier)});
    sendWaiting();
}

void FreedesktopNotificationCenter::setResponseHandler(ResponseHandler handler) {
    responseHandler_ = std::move(handler);
}

void FreedesktopNotificationCenter::requestAuthorization(
    std::function<void(bool granted)> completion) {
    QMetaObject::invokeMethod(
        server_.get(),
        [completion = std::move(completion)] {
            if (completion) {
                completion(true);
            }
        },
        Qt::QueuedConnection);
}

void FreedesktopNotificationCenter::sendWaiting() {
    if (waiting_.empty()) {
        return;
    }
    if (capabilities_) {
        sendWaitingTo(*capabilities_);
    } else {
        askCapabilities();
    }
}

void FreedesktopNotificationCenter::askCapabilities() {
    if (askingCapabilities_) {
        return;
    }
    askingCapabilities_ = true;
    server_->getCapabilities(
        [this](std::optional<QStringList> capabilities, const QString& answerer) {
            askingCapabilities_ = false;
            if (capabilities && !isCurrentServer(answerer.toStdString())) {
                sendWaiting();
            } else if (capabilities) {
                capabilities_ = NotificationServerCapabilities::fromList(*capabilities);
                sendWaitingTo(*capabilities_);
            } else {
                // Asked again before the next notice; this one goes without actions.
                sendWaitingTo(NotificationServerCapabilities{});
            }
        });
}

void FreedesktopNotificationCenter::sendWaitingTo(const NotificationServerCapabilities& server) {
    std::vector<Waiting> ready;
    std::erase_if(waiting_, [&](const Waiting& waiting) {
        const bool canGo = !sending_.contains(waiting.request.identifier);
        if (canGo) {
            ready.push_back(waiting);
        }
        return canGo;
    });
    for (const Waiting& waiting : ready) {
        send(waiting, server);
    }
}

void FreedesktopNotificationCenter::send(const Waiting& waiting,
                                         const NotificationServerCapabilities& server) {
    const NotificationRequest& request = waiting.request;
    const FreedesktopNotice notice =
        FreedesktopNotice::of(request, waiting.actions, server, posted_.idOf(request.identifier));
    sending_.insert(request.identifier);
    server_->notify(notice, [this, request](std::optional<quint32> id, const QString& answerer) {
        sending_.erase(request.identifier);
        if (id && isCurrentServer(answerer.toStdString())) {
            posted_.record(*id, request);
        }
        sendWaiting();
    });
}

std::vector<NotificationAction> FreedesktopNotificationCenter::actionsOf(
    const std::string& category) const {
    const auto found = std::find_if(
        categories_.begin(), categories_.end(),
        [&](const NotificationCategory& known) { return known.identifier == category; });
    return found == categories_.end() ? std::vector<NotificationAction>{} : found->actions;
}

bool FreedesktopNotificationCenter::isCurrentServer(const std::string& server) const {
    return !serverOwner_ || *serverOwner_ == server;
}

void FreedesktopNotificationCenter::forgetServer(const std::string& owner) {
    serverOwner_ = owner;
    posted_.clear();
    capabilities_.reset();
}

void FreedesktopNotificationCenter::deliver(
    const std::optional<NotificationResponse>& response) const {
    if (response && responseHandler_) {
        responseHandler_(*response);
    }
}

}  // namespace velvane
