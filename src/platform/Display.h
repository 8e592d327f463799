// Whether a graphical display can be reached, decided before the GUI toolkit starts.
#pragma once

namespace wfw {

// QT_QPA_PLATFORM set, an X11 display that answers, or a Wayland socket with Qt's
// Wayland plug-in installed.
bool HasGraphicalDisplay();

} // namespace wfw
