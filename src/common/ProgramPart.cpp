// SPDX-License-Identifier: GPL-3.0-or-later
// The one loader of the program's run-time parts: shared libraries beside the program file,
// opened only when needed, their functions looked up by name.
#include "common/ProgramPart.h"

#include "common/FileSystem.h"

#include <dlfcn.h>
#include <unistd.h>

namespace wfw {

const QString kProgramFolderMissingText =
    QStringLiteral("Wiegenfestwacht findet seinen eigenen Programmordner nicht (/proc/self/exe "
                   "ist nicht lesbar) und liest darum keine Listendateien. Ist /proc "
                   "eingehängt?");

QByteArray ProgramFileName() {
    QByteArray target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
        if (length < 0)
            return {};
        if (length < target.size()) {
            target.truncate(length);
            break;
        }
        target.resize(target.size() * 2);
    }
    // The kernel names the file by its full path; anything else is no folder to trust.
    return target.startsWith('/') ? target : QByteArray();
}

QByteArray ProgramFolderName() {
    const QByteArray file = ProgramFileName();
    return file.left(file.lastIndexOf('/') + 1);
}

QString ProgramFileDirectory() {
    return PathFromBytes(ProgramFolderName());
}

QString PartLoadFailure(const QString &path, bool exists, const QString &loaderReason) {
    if (!exists)
        return QStringLiteral("Der Programmteil %1 fehlt.").arg(path);
    // The loader's forms: "libx.so.1: cannot open shared object file: …" and
    // "…: undefined symbol: name".
    const qsizetype cannotOpen = loaderReason.indexOf(QLatin1String(": cannot open shared object"));
    if (cannotOpen > 0)
        return QStringLiteral("Dem Programmteil %1 fehlt die Bibliothek %2. Ist sie installiert?")
            .arg(path, loaderReason.left(cannotOpen));
    const qsizetype undefined = loaderReason.indexOf(QLatin1String("undefined symbol: "));
    if (undefined >= 0)
        return QStringLiteral("Der Programmteil %1 passt nicht zu den installierten "
                              "Bibliotheken: Ihm fehlt %2.")
            .arg(path, loaderReason.mid(undefined + 18).section(QLatin1Char(' '), 0, 0));
    return QStringLiteral("Der Programmteil %1 lässt sich nicht laden: Die Datei ist keine "
                          "passende Programmbibliothek.")
        .arg(path);
}

std::optional<ProgramPart> ProgramPart::Open(const QString &file, QString &reason) {
    const QByteArray folder = ProgramFolderName();
    if (folder.isEmpty()) {
        reason = kProgramFolderMissingText;
        return std::nullopt;
    }
    // By the folder's bytes: a name that is not UTF-8 still names this folder.
    const QByteArray name = folder + file.toUtf8();
    const QString path = PathFromBytes(name);
    // Local: the part's own copies of the program's code stay its own. Lazy: of the many
    // functions a part calls, only those a run uses are looked up.
    void *handle = dlopen(name.constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char *error = dlerror();
        reason = PartLoadFailure(path, ::access(name.constData(), F_OK) == 0,
                                 QString::fromLocal8Bit(error ? error : ""));
        return std::nullopt;
    }
    return ProgramPart(handle, path);
}

void *ProgramPart::Function(const char *name) const {
    return dlsym(handle_, name);
}

} // namespace wfw
