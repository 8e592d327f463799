// SPDX-License-Identifier: GPL-3.0-or-later
// The chime of a reminder in a terminal: a part of its own, opened when a reminder sounds.
#include "platform/ProgramParts.h"
#include "platform_sound/AlsaSound.h"

extern "C" wfw::Sound *WiegenfestwachtKlang(void (*beep)()) {
    // The part's signature is the one the program file looks for.
    [[maybe_unused]] const wfw::SoundPartEntry self = &WiegenfestwachtKlang;
    return new wfw::AlsaSound(beep);
}
