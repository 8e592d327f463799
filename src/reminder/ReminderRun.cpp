// One reminder run: gather the sources, build the sentences, sound, show.
#include "reminder/ReminderRun.h"

#include "Resources.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"
#include "reminder/AppointmentRules.h"
#include "reminder/BirthdayRules.h"
#include "reminder/ReminderTexts.h"
#include "sources/IcsReader.h"
#include "sources/ListFiles.h"
#include "sources/OutlookAppointments.h"
#include "sources/OutlookBirthdays.h"

#include <new>

namespace wfw {
namespace {

const QString kRule = QString(49, QLatin1Char('_'));
const QString kCrLf = QStringLiteral("\r\n");

// Reads one source. A source that does not fit into the free memory (a huge or sparse
// file) is named under the reminder instead, so that the others still remind; the
// library's own words never reach the user.
template <typename Read> void ReadSource(const QString &source, QStringList &notes, Read read) {
    try {
        read();
    } catch (const std::bad_alloc &) {
        notes << reminder_texts::kSourceTooLarge.arg(source);
    }
}

// The reminder's text grows in place, in one piece reserved for it: at a million lines the
// copies a chain of sums makes would each take megabytes.
void AppendBlock(QString &text, const QStringList &lines) {
    for (const QString &line : lines) {
        text += line;
        text += kCrLf;
    }
}

qsizetype BlockSize(const QStringList &lines) {
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + kCrLf.size();
    return size;
}

} // namespace

QString ComposeReminderText(const QStringList &birthdayReminderLines,
                            const QStringList &appointmentReminderLines) {
    if (birthdayReminderLines.isEmpty() && appointmentReminderLines.isEmpty())
        return {};
    const auto appendAll = [](QString &text, std::initializer_list<QStringView> parts) {
        for (const QStringView part : parts)
            text += part;
    };
    QString text;
    // Headings, rules and the closing line take well under a thousand characters.
    text.reserve(BlockSize(birthdayReminderLines) + BlockSize(appointmentReminderLines) + 1024);
    if (!birthdayReminderLines.isEmpty()) {
        appendAll(text, {reminder_texts::kBirthdaysHeading, kCrLf, kRule, kCrLf, kCrLf});
        AppendBlock(text, birthdayReminderLines);
        appendAll(text, {kCrLf, kRule, kCrLf, kCrLf});
    }
    if (!appointmentReminderLines.isEmpty()) {
        appendAll(text, {reminder_texts::kAppointmentsHeading, kCrLf, kRule, kCrLf, kCrLf});
        AppendBlock(text, appointmentReminderLines);
        text += kCrLf;
    }
    appendAll(text, {kCrLf, kRule, kCrLf, reminder_texts::kClosingLine});
    return text;
}

ReminderLines GatherReminderLines(const RunOptions &options, const QDate &today) {
    ReminderLines result;
    // Birthdays on other days remind of nothing: the readers pass them over.
    const BirthdayDays birthdayDays = BirthdayReminderDays(today, options.RoundBirthdayInterval);
    // A calendar file is read once, for its birthdays and its appointments together; one
    // too large for the memory is named once and gives nothing.
    QStringList &notes = result.skippedFiles;
    const QString calendar = reminder_texts::kCalendarFileSource.arg(options.IcsFileName);
    std::optional<IcsRecords> ics;
    const auto icsRecords = [&]() -> IcsRecords & {
        if (!ics) {
            ics = IcsRecords();
            ReadSource(calendar, notes, [&] {
                ics = ReadIcsRecords(options.IcsFileName, today, options.IcsForBirthdays,
                                     options.UseIcs, &birthdayDays);
            });
        }
        return *ics;
    };
    const QString outlook = reminder_texts::kAddressBookSource;
    const QString birthdayFile =
        reminder_texts::kBirthdayFileSource.arg(options.ProgramDir + kBirthdayFileName);
    const QString appointmentFile =
        reminder_texts::kAppointmentFileSource.arg(options.ProgramDir + kAppointmentFileName);
    // Each source reads into lines of its own: one that fails leaves none half read.
    QStringList recordLines;
    if (options.UseOutlook)
        ReadSource(outlook, notes, [&] {
            QStringList lines;
            ReadOutlookBirthdays(lines, today, &notes);
            recordLines += lines;
        });
    if (options.IcsForBirthdays)
        recordLines += icsRecords().birthdays;
    if (options.UseBirthdayFile)
        ReadSource(birthdayFile, notes, [&] {
            QStringList lines;
            ReadBirthdayFile(options.ProgramDir, birthdayDays, lines);
            recordLines += lines;
        });
    if (!recordLines.isEmpty())
        result.birthdays =
            BuildBirthdayReminders(recordLines, today, options.RoundBirthdayInterval);

    recordLines.clear();
    if (options.UseOutlook)
        ReadSource(outlook, notes, [&] {
            QStringList lines;
            ReadOutlookAppointments(lines, today, &notes);
            recordLines += lines;
        });
    if (options.UseIcs) {
        recordLines += icsRecords().appointments;
        notes += icsRecords().notes;
    }
    if (options.UseAppointmentFile)
        ReadSource(appointmentFile, notes, [&] {
            QStringList lines;
            ReadAppointmentFile(options.ProgramDir, today, lines, &result.appointmentFile);
            recordLines += lines;
        });
    if (!recordLines.isEmpty())
        result.appointments = BuildAppointmentReminders(recordLines, today);
    return result;
}

bool RunReminder(const RunOptions &options, const QDate &today, Dialogs &dialogs, Sound &sound,
                 const MayShowReminder &mayShow, AppointmentFileSeen *appointmentFile) {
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
    if (mayShow && !mayShow())
        return false;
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

int RunReminderMode(const RunOptions &options, const QDate &today, Dialogs &dialogs, Sound &sound,
                    const MayShowReminder &mayShow) {
    int exitCode = 0;
    AppointmentFileSeen appointmentFile;
    try {
        RunReminder(options, today, dialogs, sound, mayShow, &appointmentFile);
    } catch (const std::bad_alloc &) {
        dialogs.ShowMessage(reminder_texts::kOutOfMemory, MessageKind::Error);
        exitCode = 1;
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
