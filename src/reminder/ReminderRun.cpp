// SPDX-License-Identifier: GPL-3.0-or-later
// One reminder run: gather the sources, build the sentences, sound, show.
#include "reminder/ReminderRun.h"

#include "Resources.h"
#include "icalvcard/IcalLibrary.h"
#include "outlook/Automation.h"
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
// file), calendars without the library that reads them, or an address book that went away
// after the probe found it, are named under the reminder instead, so that the others still
// remind; the library's own words never reach the user.
template <typename Read> void ReadSource(const QString &source, QStringList &notes, Read read) {
    try {
        read();
    } catch (const std::bad_alloc &) {
        notes << reminder_texts::kSourceTooLarge.arg(source);
    } catch (const IcalMissing &missing) {
        notes << QString::fromStdString(missing.what());
    } catch (const AutomationError &error) {
        QString why = QString::fromStdString(error.what());
        if (why.endsWith(QLatin1Char('.')))
            why.chop(1);
        notes << reminder_texts::kAddressBookUnreadable.arg(why);
    }
}

// Adds one source's records to those of the sources before it. The first source's list is
// taken over, not copied: a long list's records would briefly be held twice.
void AddRecords(QStringList &records, QStringList &&more) {
    if (records.isEmpty())
        records = std::move(more);
    else
        records += more;
}

} // namespace

void ReminderPieces::ForEach(const std::function<void(const QString &)> &take) const {
    if (IsEmpty())
        return;
    const auto block = [&take](const QString &heading, const TextLines &lines) {
        for (const QString &piece : {heading, kCrLf, kRule, kCrLf, kCrLf})
            take(piece);
        for (qsizetype i = 0; i < lines.Size(); ++i) {
            take(lines.At(i));
            take(kCrLf);
        }
    };
    if (!birthdays_.IsEmpty()) {
        block(reminder_texts::kBirthdaysHeading, birthdays_);
        for (const QString &piece : {kCrLf, kRule, kCrLf, kCrLf})
            take(piece);
    }
    if (!appointments_.IsEmpty()) {
        block(reminder_texts::kAppointmentsHeading, appointments_);
        take(kCrLf);
    }
    for (const QString &piece : {kCrLf, kRule, kCrLf, reminder_texts::kClosingLine})
        take(piece);
}

QString ComposeReminderText(const QStringList &birthdayReminderLines,
                            const QStringList &appointmentReminderLines) {
    return ReminderPieces(TextLines(birthdayReminderLines), TextLines(appointmentReminderLines))
        .Joined();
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
            ReadOutlookBirthdays(lines, today, &notes, &birthdayDays);
            AddRecords(recordLines, std::move(lines));
        });
    if (options.IcsForBirthdays)
        recordLines += icsRecords().birthdays;
    if (options.UseBirthdayFile)
        ReadSource(birthdayFile, notes, [&] {
            QStringList lines;
            ReadBirthdayFile(options.ProgramDir, birthdayDays, lines);
            AddRecords(recordLines, std::move(lines));
        });
    if (!recordLines.isEmpty())
        result.birthdays =
            BuildBirthdayReminders(std::move(recordLines), today, options.RoundBirthdayInterval);

    recordLines.clear();
    if (options.UseOutlook)
        ReadSource(outlook, notes, [&] {
            QStringList lines;
            ReadOutlookAppointments(lines, today, &notes);
            AddRecords(recordLines, std::move(lines));
        });
    if (options.UseIcs) {
        recordLines += icsRecords().appointments;
        notes += icsRecords().notes;
    }
    if (options.UseAppointmentFile)
        ReadSource(appointmentFile, notes, [&] {
            QStringList lines;
            ReadAppointmentFile(options.ProgramDir, today, lines, &result.appointmentFile);
            AddRecords(recordLines, std::move(lines));
        });
    if (!recordLines.isEmpty())
        result.appointments = TextLines(BuildAppointmentReminders(std::move(recordLines), today));
    return result;
}

bool RunReminder(const RunOptions &options, const QDate &today, Dialogs &dialogs, Sound &sound,
                 const MayShowReminder &mayShow, AppointmentFileSeen *appointmentFile,
                 const QString &closingLine) {
    const ReminderLines lines = GatherReminderLines(options, today);
    if (appointmentFile)
        *appointmentFile = lines.appointmentFile;
    const ReminderPieces pieces(lines.birthdays, lines.appointments);
    // A file both readings could not read is named once.
    QStringList skipped = lines.skippedFiles;
    skipped.removeDuplicates();
    const QString note = skipped.join(QStringLiteral("\r\n"));
    if (pieces.IsEmpty()) {
        if (!note.isEmpty())
            dialogs.ShowReminder(QString(), note);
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
    if (closingLine.isEmpty())
        dialogs.ShowReminderPieces(pieces, note);
    else
        dialogs.ShowReminderPieces(
            pieces, note.isEmpty() ? closingLine : note + QStringLiteral("\r\n") + closingLine);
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
        } catch (const std::bad_alloc &) {
            dialogs.ShowMessage(
                reminder_texts::kPurgeOutOfMemory.arg(options.ProgramDir + kAppointmentFileName),
                MessageKind::Error);
            exitCode = 1;
        } catch (const std::exception &error) {
            dialogs.ShowMessage(QString::fromStdString(error.what()), MessageKind::Error);
            exitCode = 1;
        }
    }
    return exitCode;
}

} // namespace wfw
