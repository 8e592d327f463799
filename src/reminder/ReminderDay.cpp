// SPDX-License-Identifier: GPL-3.0-or-later
// The day of the last reminder on the desktop, kept in the user's state folder, so that the
// daily run shows nothing on a day that was reminded already.
#include "reminder/ReminderDay.h"

#include "common/FileSystem.h"
#include "common/TextHelpers.h"
#include "platform/ShellFolders.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace wfw {
namespace {

QByteArray DayText(const QDate &day) {
    return day.toString(Qt::ISODate).toLatin1() + '\n';
}

bool NamesDay(const QString &file, const QDate &day) {
    try {
        return ReadFileBytes(file) == DayText(day);
    } catch (const FileError &) {
        return false;
    }
}

// Under the file's lock: records the day unless onlyIfNew and the file names it already.
// True when the day was not recorded before.
bool MarkDay(const QString &file, const QDate &day, bool onlyIfNew) {
    if (!MakeUserFolder(QFileInfo(file).path()))
        return true;
    // The lock needs a file to hold on to.
    const int fd = ::open(PathBytes(file).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    const FileLock lock(file);
    if (onlyIfNew && NamesDay(file, day))
        return false;
    try {
        WriteFileAtomic(file, DayText(day));
    } catch (const FileError &) {
        // Not kept: the next daily run reminds again.
    }
    return true;
}

} // namespace

bool IsDailyRun(const QStringList &parameters) {
    for (const QString &parameter : parameters)
        if (parameter.size() > 1 && parameter.at(0) == QLatin1Char('/') &&
            UpperAscii(parameter.mid(1, 1)) == QLatin1String("E"))
            return true;
    return false;
}

QString ReminderDayFile() {
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (stateHome.isEmpty() || !QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QStringLiteral("/wiegenfestwacht/letzte-erinnerung");
}

bool RemindedOn(const QString &file, const QDate &day) {
    return NamesDay(file, day);
}

void RecordReminderDay(const QString &file, const QDate &day) {
    MarkDay(file, day, false);
}

bool ClaimReminderDay(const QString &file, const QDate &day) {
    return MarkDay(file, day, true);
}

} // namespace wfw
