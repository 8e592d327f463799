// The X11 window that the embedded viewer lives in: its real size, and whether it still exists.
#pragma once

#include <QSize>
#include <optional>

namespace wfw {

// The window's size in device pixels; nothing when it is gone (or there is no X11 display).
// Qt reports a foreign window as 0x0, so the size is asked from the X server.
std::optional<QSize> HostWindowSize(quint32 window);

// Asks the X server to tell this program when the window changes its size or goes away.
void WatchHostWindow(quint32 window);

// Stops the viewer's own window from taking the keys that the user types into the main
// window while the pointer rests over the help.
void LeaveKeysToHost(quint32 window);

// True when a native X event (as Qt's event filters see it) is such news of the window.
bool IsHostWindowNews(void *message, quint32 window);

} // namespace wfw
