// The one loader of the program's run-time parts: shared libraries beside the program file,
// opened only when needed, their functions looked up by name.
#include "common/ProgramPart.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace wfw {

QString ProgramFileDirectory() {
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(program).absolutePath() + QLatin1Char('/');
}

std::optional<ProgramPart> ProgramPart::Open(const QString &file, QString &reason) {
    const QString path = ProgramFileDirectory() + file;
    // Local: the part's own copies of the program's code stay its own. Lazy: of the many
    // functions a part calls, only those a run uses are looked up.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char *error = dlerror();
        reason = QStringLiteral("Der Programmteil %1 fehlt oder lässt sich nicht laden: %2")
                     .arg(path, QString::fromLocal8Bit(error ? error : "unbekannter Fehler"));
        return std::nullopt;
    }
    return ProgramPart(handle, path);
}

void *ProgramPart::Function(const char *name) const {
    return dlsym(handle_, name);
}

} // namespace wfw
