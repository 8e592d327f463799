// SPDX-License-Identifier: GPL-3.0-or-later
// The daily reminder as a systemd user timer and service: writing, reading back and removing
// the two units, quoting their command by systemd's rules, and asking systemctl.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace wfw {

// The units in the user's systemd folder ($XDG_CONFIG_HOME/systemd/user).
inline const QString kDailyTimerName = QStringLiteral("wiegenfestwacht.timer");
inline const QString kDailyServiceName = QStringLiteral("wiegenfestwacht.service");
// The timer fires at 07:00 local time: before most working and school days begin, so the
// reminder waits on the screen when the user sits down; a computer that was asleep or off
// then reminds at its next wake or start (Persistent=true).
inline constexpr int kDailyTimerHour = 7;
// The timer's OnCalendar= expression for that hour.
QString DailyTimerCalendar();

QString SystemdUserFolder();
QString DailyTimerFile();
QString DailyServiceFile();

// One word of ExecStart= as systemd reads it back unchanged: in double quotes, with '\\',
// '"' and control characters escaped, '%' doubled, and (except in the program's own name,
// which systemd takes literally) '$' doubled. Bytes of a name that is no UTF-8 (U+DC80 to
// U+DCFF, see PathFromBytes) are written as \xNN.
QString QuoteExecStartWord(const QString &word, bool isProgram);

// The words of an ExecStart= value as systemd reads them: "%%" is a percent sign, double
// and single quotes group, C escapes (\\ \" \' \a \b \f \n \r \t \v \s \xNN \NNN \uNNNN
// \UNNNNNNNN) are undone, and in the words after the program "$$" is a dollar sign.
// False for what the daily service never holds: other specifiers, variables, a lone ";",
// an open quote, an unknown escape.
bool ReadExecStart(const QString &value, QStringList &words);

// What the daily service starts.
struct DailyCommand {
    QString programFile;
    QString workingFolder;
    QStringList parameters;
};

// The service unit that starts the program with the parameters in its folder, tied to the
// graphical session. systemd refuses a program name with quotes, backslashes or control
// characters, and a working folder that is no UTF-8: such a program is started through
// /bin/sh, which changes into the folder itself.
QString DailyServiceText(const DailyCommand &command);
// The timer unit: every morning, and after a missed morning at the next wake or start.
QString DailyTimerText();
// The command of a service text as DailyServiceText wrote it; none for another text.
std::optional<DailyCommand> ReadDailyServiceText(const QString &text);

// The answer of systemctl --user.
struct SystemctlResult {
    bool ok = false;   // it ran and exited with 0
    QString errorText; // what it wrote to standard error, or why it could not run
};
// Runs "systemctl --user" with the arguments (the systemctl found on PATH).
SystemctlResult RunUserSystemctl(const QStringList &arguments);
// Whether a systemd user manager answers for this user.
bool HasUserManager();

// Whether the daily timer is there, and the command of its service (none when the service
// is missing or is not one this program wrote).
bool DailyTimerExists();
std::optional<DailyCommand> ReadDailyService();

// Writes both units and enables the timer (systemctl --user enable --now). Empty on
// success, else a German reason; a timer that could not be enabled is removed again.
QString InstallDailyTimer(const DailyCommand &command);
// Disables the timer and removes both units where they are. Empty on success, else a
// German reason naming the unit file that is still there.
QString RemoveDailyTimer();

} // namespace wfw
