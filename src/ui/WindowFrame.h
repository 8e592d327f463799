// SPDX-License-Identifier: GPL-3.0-or-later
// Room for a window's frame, before the desktop tells its size.
#pragma once

#include <QSize>

namespace wfw {

// Borders and title bar as common desktops draw them.
inline constexpr QSize kFrameAllowance(16, 40);

} // namespace wfw
