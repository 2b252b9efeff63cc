#include "platform/linux/x11/X11WindowReader.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <xcb/xcb_icccm.h>

#include "platform/linux/x11/X11PropertyReply.h"

namespace velvane {

struct X11WindowReader::Requests {
    xcb_get_property_cookie_t wmClass;
    xcb_get_property_cookie_t processID;
    xcb_get_property_cookie_t transientFor;
    xcb_get_property_cookie_t windowTypes;
    xcb_get_property_cookie_t states;
    xcb_get_property_cookie_t wmState;
    xcb_get_property_cookie_t gtkApplicationID;
};

namespace {

constexpr std::uint32_t kShortList = 64;

std::optional<std::string> validUtf8(std::string_view bytes) {
    // Stateless, so that a sequence cut off at the end counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes));
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text.toStdString();
}

std::string textFromString(std::string_view bytes) {
    if (auto text = validUtf8(bytes)) {
        return *text;
    }
    return QString::fromLatin1(QByteArrayView(bytes)).toStdString();
}

}  // namespace

std::vector<X11WindowInfo> X11WindowReader::read(const std::vector<xcb_window_t>& windows) const {
    if (!connection_.isUsable()) {
        return {};
    }
    std::vector<Requests> requests;
    requests.reserve(windows.size());
    for (xcb_window_t window : windows) {
        requests.push_back(send(window));
    }
    std::vector<X11WindowInfo> result;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (auto info = receive(windows[i], requests[i])) {
            result.push_back(std::move(*info));
        }
    }
    return result;
}

X11WindowReader::Requests X11WindowReader::send(xcb_window_t window) const {
    xcb_connection_t* c = connection_.raw();
    const xcb_ewmh_connection_t& ewmh = connection_.ewmh();
    return {
        X11PropertyReply::send(c, window, XCB_ATOM_WM_CLASS, XCB_GET_PROPERTY_TYPE_ANY),
        X11PropertyReply::send(c, window, ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 1),
        X11PropertyReply::send(c, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1),
        X11PropertyReply::send(c, window, ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, kShortList),
        X11PropertyReply::send(c, window, ewmh._NET_WM_STATE, XCB_ATOM_ATOM, kShortList),
        X11PropertyReply::send(c, window, connection_.wmState(), connection_.wmState(), 2),
        X11PropertyReply::send(c, window, connection_.gtkApplicationId(), ewmh.UTF8_STRING),
    };
}

std::optional<X11WindowInfo> X11WindowReader::receive(xcb_window_t window,
                                                      const Requests& requests) const {
    xcb_connection_t* c = connection_.raw();
    const auto wmClass = X11PropertyReply::receive(c, requests.wmClass);
    const auto processID = X11PropertyReply::receive(c, requests.processID).values();
    const auto transientFor = X11PropertyReply::receive(c, requests.transientFor).values();
    auto windowTypes = X11PropertyReply::receive(c, requests.windowTypes).values();
    auto states = X11PropertyReply::receive(c, requests.states).values();
    const auto wmState = X11PropertyReply::receive(c, requests.wmState).values();
    const auto gtk = X11PropertyReply::receive(c, requests.gtkApplicationID).bytes();
    if (!wmClass.windowExists()) {
        return std::nullopt;
    }
    X11WindowInfo info;
    info.window = window;
    info.wmClass = decodeWmClass(wmClass.bytes().value_or(""));
    info.processID = processID.empty() ? 0 : processID.front();
    info.transientFor = transientFor.empty() ? XCB_NONE : transientFor.front();
    info.windowTypes = std::move(windowTypes);
    info.states = std::move(states);
    info.iconic = !wmState.empty() && wmState.front() == XCB_ICCCM_WM_STATE_ICONIC;
    info.gtkApplicationID = gtk ? decodeUtf8(*gtk) : std::nullopt;
    return info;
}

std::optional<WindowClass> X11WindowReader::decodeWmClass(const std::string& bytes) {
    const std::string_view all(bytes);
    const auto separator = all.find('\0');
    const std::string_view instance = all.substr(0, separator);
    std::string_view className =
        separator == std::string_view::npos ? std::string_view() : all.substr(separator + 1);
    className = className.substr(0, className.find('\0'));
    if (instance.empty() && className.empty()) {
        return std::nullopt;
    }
    return WindowClass{textFromString(instance), textFromString(className)};
}

std::optional<std::string> X11WindowReader::decodeUtf8(const std::string& bytes) {
    auto text = validUtf8(bytes);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace velvane
