// SPDX-License-Identifier: GPL-3.0-or-later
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
        // A connection that answered stays open for the life of the program: an X server
        // whose last client leaves resets itself, and the window's own connection would
        // wait for that (about 50 ms) on a display where no other program runs.
        if (connection && !ok)
            disconnect(connection);
    }
    // Left open: the window's toolkit loads the same library next.
    return ok;
}

bool WaylandSocketExists() {
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    const QString socket = QDir::isAbsolutePath(name)
                               ? name
                               : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name;
    return QFileInfo::exists(socket);
}

// The file of Qt's platform plug-in of that name, in the folder Qt loads them from.
bool PlatformPluginInstalled(const QByteArray &name) {
    QString file = QStringLiteral("libq") + QString::fromLatin1(name) + QStringLiteral(".so");
    if (name == "wayland")
        file = QStringLiteral("libqwayland-generic.so");
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                             QStringLiteral("/platforms/") + file);
}

bool WaylandAvailable() {
    return WaylandSocketExists() && PlatformPluginInstalled("wayland");
}

} // namespace

QByteArray UsablePlatforms(const QByteArray &requested, const DisplayFacts &facts) {
    QByteArrayList usable;
    bool askedForWayland = false;
    bool hasX11 = false;
    for (const QByteArray &entry : requested.split(';')) {
        const QByteArray name = entry.split(':').constFirst().trimmed().toLower();
        if (name.isEmpty())
            continue;
        if (name.startsWith("wayland")) {
            askedForWayland = true;
            if (!facts.waylandSocket || !facts.pluginInstalled(name))
                continue;
        } else if (name == "xcb") {
            if (!facts.x11Answers || !facts.pluginInstalled(name))
                continue;
            hasX11 = true;
        }
        usable << entry.trimmed();
    }
    // A Wayland desktop usually runs an X server beside it; Qt tries the list in order.
    if (askedForWayland && !hasX11 && facts.x11Answers && facts.pluginInstalled("xcb"))
        usable << QByteArrayLiteral("xcb");
    return usable.join(';');
}

bool OnlyWaylandPluginMissing(const QByteArray &requested, const DisplayFacts &facts) {
    if (!requested.trimmed().isEmpty() && !requested.toLower().contains("wayland"))
        return false;
    const bool x11Usable = facts.x11Answers && facts.pluginInstalled("xcb");
    return facts.waylandSocket && !x11Usable && !facts.pluginInstalled("wayland");
}

bool WaylandPluginMissing() {
    const QByteArray display = qgetenv("DISPLAY");
    const DisplayFacts facts{!display.isEmpty() && X11DisplayAnswers(display),
                             WaylandSocketExists(), PlatformPluginInstalled};
    return OnlyWaylandPluginMissing(qgetenv("QT_QPA_PLATFORM"), facts);
}

bool PreferNativeWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !WaylandAvailable())
        return false;
    qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    return true;
}

bool HasGraphicalDisplay() {
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    if (!requested.trimmed().isEmpty()) {
        // Qt aborts when none of the platforms asked for can start; what cannot is left out,
        // and without any the reminder goes to the terminal.
        const bool mayUseX11 = requested.contains("xcb") || requested.contains("wayland");
        const DisplayFacts facts{mayUseX11 && !display.isEmpty() && X11DisplayAnswers(display),
                                 WaylandSocketExists(), PlatformPluginInstalled};
        const QByteArray usable = UsablePlatforms(requested, facts);
        if (usable.isEmpty())
            return false;
        qputenv("QT_QPA_PLATFORM", usable);
        return true;
    }
    if (!display.isEmpty() && X11DisplayAnswers(display))
        return true;
    return WaylandAvailable();
}

} // namespace wfw
