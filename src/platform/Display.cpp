// Whether a graphical display can be reached, decided before the GUI toolkit starts.
#include "platform/Display.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QtGlobal>
#include <xcb/xcb.h>

namespace wfw {
namespace {

bool X11DisplayAnswers(const QByteArray &display) {
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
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
