// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a graphical display can be reached, decided before the GUI toolkit starts.
#pragma once

#include <QByteArray>
#include <functional>

namespace wfw {

// What decides which of Qt's platforms can start.
struct DisplayFacts {
    bool x11Answers = false;
    bool waylandSocket = false;
    std::function<bool(const QByteArray &name)> pluginInstalled;
};

// The platforms of a QT_QPA_PLATFORM list ("wayland;xcb", options after ':') that can
// start: a Wayland platform needs its plug-in and a socket, "xcb" its plug-in and an X
// server that answers; others are kept as asked. A Wayland request gains "xcb" when an X
// server answers. Empty when none can start.
QByteArray UsablePlatforms(const QByteArray &requested, const DisplayFacts &facts);

// A Wayland desktop is there (its socket) and may be used (QT_QPA_PLATFORM unset or asking
// for Wayland), but Qt's Wayland plug-in is not installed and no X server can stand in: the
// one thing missing is the plug-in's package.
bool OnlyWaylandPluginMissing(const QByteArray &requested, const DisplayFacts &facts);
// The same for this process, asked when HasGraphicalDisplay found none.
bool WaylandPluginMissing();

// QT_QPA_PLATFORM naming a platform that can start (the variable is narrowed to those), an
// X11 display that answers, or a Wayland socket with Qt's Wayland plug-in installed.
bool HasGraphicalDisplay();

// On a Wayland desktop the windows are Wayland's own (sharp on a scaled desktop), with the X
// server beside it (XWayland) as the fallback Qt tries next. Sets QT_QPA_PLATFORM unless the
// user chose a platform; true when it did. Call before the application object exists.
bool PreferNativeWayland();

} // namespace wfw
