// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the program that are opened only when they are needed.
#include "platform/ProgramParts.h"

namespace wfw {

// Finds a part's entry function by name and, for the terminal's chime, puts the Sound it makes
// behind PartSound. Device count and playback both go through Part(), which opens the library on
// first use and keeps the result.
void *OpenProgramPart(const char *file, const char *entry, QString &reason) {
    const std::optional<ProgramPart> part = ProgramPart::Open(QString::fromUtf8(file), reason);
    if (!part)
        return nullptr;
    void *function = part->Function(entry);
    if (!function)
        reason =
            QStringLiteral("Der Programmteil %1 passt nicht zu diesem Programm.").arg(part->Path());
    return function;
}

PartSound::~PartSound() = default;

Sound *PartSound::Part() {
    if (!opened_) {
        // Set before the attempt, so a part that failed to open is not tried again; part_ then
        // stays null.
        opened_ = true;
        QString reason;
        if (const auto entry = reinterpret_cast<SoundPartEntry>(
                OpenProgramPart(kSoundPartFile, kSoundPartEntry, reason)))
            part_.reset(entry(beep_));
    }
    return part_.get();
}

int PartSound::WaveOutDeviceCount() {
    Sound *part = Part();
    return part ? part->WaveOutDeviceCount() : 0;
}

void PartSound::PlayWave(const QByteArray &wave) {
    if (Sound *part = Part())
        part->PlayWave(wave);
}

} // namespace wfw
