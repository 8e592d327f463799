// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder sound: count of output devices, synchronous wave playback, the beep.
#include "platform/Sound.h"

#include <unistd.h>

namespace wfw {

void TerminalBeep() {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (isatty(fd)) {
            [[maybe_unused]] const ssize_t written = write(fd, "\a", 1);
            return;
        }
    }
}

} // namespace wfw
