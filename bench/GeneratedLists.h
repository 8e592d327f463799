// SPDX-License-Identifier: GPL-3.0-or-later
// Generated birthday and appointment list files of any size, the same every time.
#pragma once

#include <QByteArray>

namespace wfw::bench {

QByteArray GenerateBirthdayFile(int lines);
QByteArray GenerateAppointmentFile(int lines);

} // namespace wfw::bench
