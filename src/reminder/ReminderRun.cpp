// One reminder run: gather the sources, build the sentences, sound, show.
#include "reminder/ReminderRun.h"

#include "Resources.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"
#include "reminder/AppointmentRules.h"
#include "reminder/BirthdayRules.h"
#include "sources/IcsReader.h"
#include "sources/ListFiles.h"
#include "sources/OutlookAppointments.h"
#include "sources/OutlookBirthdays.h"

namespace wfw {
namespace {

const QString kRule = QString(49, QLatin1Char('_'));
const QString kCrLf = QStringLiteral("\r\n");
const QString kCreditLine = QStringLiteral("Wiegenfestwacht wünscht Ihnen einen schönen Tag!");

QString BlockText(const QStringList &lines) {
    QString text;
    for (const QString &line : lines)
        text += line + kCrLf;
    return text;
}

} // namespace

QString ComposeReminderText(const QStringList &birthdayReminderLines,
                            const QStringList &appointmentReminderLines) {
    QString text;
    if (!birthdayReminderLines.isEmpty()) {
        text += QStringLiteral("Geburtstage stehen an:") + kCrLf + kRule + kCrLf + kCrLf +
                BlockText(birthdayReminderLines) + kCrLf + kRule + kCrLf + kCrLf;
    }
    if (!appointmentReminderLines.isEmpty()) {
        text += QStringLiteral("Termine stehen an:") + kCrLf + kRule + kCrLf + kCrLf +
                BlockText(appointmentReminderLines) + kCrLf;
    }
    if (text.isEmpty())
        return text;
    return text + kCrLf + kRule + kCrLf + kCreditLine;
}

ReminderLines GatherReminderLines(const RunOptions &options, const QDate &today) {
    ReminderLines result;
    // Birthdays on other days remind of nothing: the readers pass them over.
    const BirthdayDays birthdayDays = BirthdayReminderDays(today, options.RoundBirthdayInterval);
    // A calendar file is read once, for its birthdays and its appointments together.
    std::optional<IcsRecords> ics;
    const auto icsRecords = [&]() -> IcsRecords & {
        if (!ics)
            ics = ReadIcsRecords(options.IcsFileName, today, options.IcsForBirthdays,
                                 options.UseIcs, &birthdayDays);
        return *ics;
    };
    QStringList recordLines;
    if (options.UseOutlook)
        ReadOutlookBirthdays(recordLines, today, &result.skippedFiles);
    if (options.IcsForBirthdays)
        recordLines += icsRecords().birthdays;
    if (options.UseBirthdayFile)
        ReadBirthdayFile(options.ProgramDir, birthdayDays, recordLines);
    if (!recordLines.isEmpty())
        result.birthdays =
            BuildBirthdayReminders(recordLines, today, options.RoundBirthdayInterval);

    recordLines.clear();
    if (options.UseOutlook)
        ReadOutlookAppointments(recordLines, today, &result.skippedFiles);
    if (options.UseIcs)
        recordLines += icsRecords().appointments;
    if (options.UseAppointmentFile)
        ReadAppointmentFile(options.ProgramDir, today, recordLines, &result.appointmentFile);
    if (!recordLines.isEmpty())
        result.appointments = BuildAppointmentReminders(recordLines, today);
    return result;
}

bool RunReminder(const RunOptions &options, const QDate &today, Dialogs &dialogs, Sound &sound,
                 AppointmentFileSeen *appointmentFile) {
    const ReminderLines lines = GatherReminderLines(options, today);
    if (appointmentFile)
        *appointmentFile = lines.appointmentFile;
    const QString text = ComposeReminderText(lines.birthdays, lines.appointments);
    // A file both readings could not read is named once.
    QStringList skipped = lines.skippedFiles;
    skipped.removeDuplicates();
    const QString note = skipped.join(QStringLiteral("\r\n"));
    if (text.isEmpty()) {
        if (!note.isEmpty())
            dialogs.ShowReminder(text, note);
        return false;
    }
    if (options.SoundOn) {
        const QByteArray wave = ResourceBytes(QStringLiteral("WAVE"), QStringLiteral("ERINNER"));
        if (sound.WaveOutDeviceCount() > 0 && !wave.isEmpty()) {
            sound.PlayWave(wave);
        } else {
            for (int i = 0; i < 3; ++i)
                sound.Beep();
        }
    }
    dialogs.ShowReminder(text, note);
    return true;
}

int RunReminderMode(const RunOptions &options, const QDate &today, Dialogs &dialogs, Sound &sound) {
    int exitCode = 0;
    AppointmentFileSeen appointmentFile;
    try {
        RunReminder(options, today, dialogs, sound, &appointmentFile);
    } catch (const std::exception &error) {
        dialogs.ShowMessage(QString::fromStdString(error.what()), MessageKind::Error);
        exitCode = 1;
    }
    if (options.UseAppointmentFile) {
        try {
            PurgeExpiredAppointments(options.ProgramDir, today, &appointmentFile);
        } catch (const std::exception &error) {
            dialogs.ShowMessage(QString::fromStdString(error.what()), MessageKind::Error);
            exitCode = 1;
        }
    }
    return exitCode;
}

} // namespace wfw
