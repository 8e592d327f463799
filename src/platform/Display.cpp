// Whether a graphical display can be reached, decided before the GUI toolkit starts.
#include "platform/Display.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QtGlobal>
#include <dlfcn.h>
#include <xcb/xcb.h>

namespace wfw {
namespace {

// The X11 client library is opened only here, when a display is named: a reminder in a
// terminal loads none of it. Without the library no X server can be reached.
bool X11DisplayAnswers(const QByteArray &display) {
    void *library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return false;
    const auto connect = reinterpret_cast<decltype(&xcb_connect)>(dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<decltype(&xcb_connection_has_error)>(
        dlsym(library, "xcb_connection_has_error"));
    const auto disconnect =
        reinterpret_cast<decltype(&xcb_disconnect)>(dlsym(library, "xcb_disconnect"));
    bool ok = false;
    if (connect && hasError && disconnect) {
        xcb_connection_t *connection = connect(display.constData(), nullptr);
        ok = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
    }
    // Left open: the window's toolkit loads the same library next.
    return ok;
}

bool WaylandAvailable() {
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    const QString socket = QDir::isAbsolutePath(name)
                               ? name
                               : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name;
    if (!QFileInfo::exists(socket))
        return false;
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QLatin1String("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

} // namespace

bool PreferX11OnWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !WaylandAvailable())
        return false;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty() || !X11DisplayAnswers(display))
        return false;
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

bool HasGraphicalDisplay() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty() && X11DisplayAnswers(display))
        return true;
    return WaylandAvailable();
}

} // namespace wfw
