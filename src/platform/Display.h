// Whether a graphical display can be reached, decided before the GUI toolkit starts.
#pragma once

namespace wfw {

// QT_QPA_PLATFORM set, an X11 display that answers, or a Wayland socket with Qt's
// Wayland plug-in installed.
bool HasGraphicalDisplay();

// On a Wayland desktop that also runs an X server (XWayland), the windows use that X server:
// there the help viewer can show itself inside the main window. Sets QT_QPA_PLATFORM to
// "xcb" unless the user chose a platform; true when it did. Call before the application
// object exists.
bool PreferX11OnWayland();

} // namespace wfw
