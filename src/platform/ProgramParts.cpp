// The parts of the program that are opened only when they are needed.
#include "platform/ProgramParts.h"

#include "common/FileSystem.h"
#include "platform/ProgramInfo.h"

#include <dlfcn.h>

namespace wfw {

void *OpenProgramPart(const char *file, const char *entry, QString &reason) {
    const QByteArray folder = ProgramFolderName();
    if (folder.isEmpty()) {
        reason = kProgramFolderMissingText;
        return nullptr;
    }
    // By the folder's bytes: a name that is not UTF-8 still names this folder.
    const QByteArray name = folder + file;
    const QString path = PathFromBytes(name);
    // Local: the part's own copies of the program's code stay its own. Lazy: of the many
    // functions the windows call, only those a run uses are looked up.
    void *library = dlopen(name.constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        const char *error = dlerror();
        reason = QStringLiteral("Der Programmteil %1 fehlt oder lässt sich nicht laden: %2")
                     .arg(path, QString::fromLocal8Bit(error ? error : "unbekannter Fehler"));
        return nullptr;
    }
    void *function = dlsym(library, entry);
    if (!function) {
        reason = QStringLiteral("Der Programmteil %1 passt nicht zu diesem Programm.").arg(path);
        dlclose(library);
    }
    return function;
}

PartSound::~PartSound() = default;

Sound *PartSound::Part() {
    if (!opened_) {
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
