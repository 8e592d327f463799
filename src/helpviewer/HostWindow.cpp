// The X11 window that the embedded viewer lives in: its real size, and whether it still exists.
#include "helpviewer/HostWindow.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace wfw {

namespace {

xcb_connection_t *Connection() {
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

} // namespace

std::optional<QSize> HostWindowSize(quint32 window) {
    xcb_connection_t *connection = Connection();
    if (connection == nullptr)
        return std::nullopt;
    xcb_generic_error_t *error = nullptr;
    xcb_get_geometry_reply_t *reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), &error);
    std::free(error);
    if (reply == nullptr)
        return std::nullopt;
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

void WatchHostWindow(quint32 window) {
    xcb_connection_t *connection = Connection();
    if (connection == nullptr)
        return;
    // Each client has its own event mask on a window: the host's own stays as it is.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    std::free(xcb_request_check(connection, xcb_change_window_attributes_checked(
                                                connection, window, XCB_CW_EVENT_MASK, &mask)));
}

void LeaveKeysToHost(quint32 window) {
    xcb_connection_t *connection = Connection();
    if (connection == nullptr)
        return;
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (attributes == nullptr)
        return;
    // The X server hands a key to the window under the pointer inside the focused window:
    // without key events of its own, the viewer lets them go on to the main window.
    const uint32_t mask = attributes->your_event_mask &
                          ~uint32_t(XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE);
    std::free(attributes);
    std::free(xcb_request_check(connection, xcb_change_window_attributes_checked(
                                                connection, window, XCB_CW_EVENT_MASK, &mask)));
}

bool IsHostWindowNews(void *message, quint32 window) {
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == window;
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == window;
    default:
        return false;
    }
}

} // namespace wfw
