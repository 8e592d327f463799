// The reminder sound: count of output devices, synchronous wave playback, the beep.
#include "platform/Sound.h"

#include "platform/AlsaSound.h"

#include <cstdio>
#include <unistd.h>

namespace wfw {
namespace {
Sound *g_sound = nullptr;
std::function<void()> g_beep = TerminalBeep;
} // namespace

Sound &sound() {
    static AlsaSound alsa([] { g_beep(); });
    return g_sound ? *g_sound : alsa;
}

void SetSound(Sound *sound) {
    g_sound = sound;
}

void SetBeep(std::function<void()> beep) {
    g_beep = beep ? std::move(beep) : TerminalBeep;
}

void TerminalBeep() {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (isatty(fd)) {
            [[maybe_unused]] const ssize_t written = write(fd, "\a", 1);
            return;
        }
    }
}

} // namespace wfw
