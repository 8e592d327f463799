// SPDX-License-Identifier: GPL-3.0-or-later
// "Listen prüfen" as a run of its own: the sources the options name, checked and reported.
#include "reminder/ListCheckRun.h"

#include "common/FileSystem.h"
#include "platform/Dialogs.h"
#include "reminder/ReminderTexts.h"
#include "sources/IcsReader.h"
#include "sources/ListFiles.h"
#include "sources/OutlookBirthdays.h"

#include <new>

namespace wfw {

// Checks the sources named in the options for entries that will not remind, and reports them.
// RunListCheckMode is the full run: CheckSources gathers findings from the files ListsToCheck
// picks, then from the address book and the calendar, and ListCheckReport words them.
// TestRunCheckLine is a shorter path that looks at the list files alone and sums them up in one
// line. The full run shows a failed read as an error, the short one keeps silent about it.
std::vector<CheckedList> ListsToCheck(const RunOptions &options) {
    const bool anySource = options.UseOutlook || options.UseBirthdayFile ||
                           options.UseAppointmentFile || options.UseIcs;
    std::vector<CheckedList> lists;
    const QString birthdays = options.ProgramDir + kBirthdayFileName;
    const QString appointments = options.ProgramDir + kAppointmentFileName;
    if (options.UseBirthdayFile || (!anySource && IsRegularFile(birthdays)))
        lists.push_back({birthdays, ListKind::Birthdays});
    if (options.UseAppointmentFile || (!anySource && IsRegularFile(appointments)))
        lists.push_back({appointments, ListKind::Appointments});
    return lists;
}

// Lets exceptions through, so one unreadable source ends the whole check and the findings gathered
// before it are dropped.
std::vector<ListFinding> CheckSources(const RunOptions &options, const QDate &today) {
    std::vector<ListFinding> findings;
    for (const CheckedList &list : ListsToCheck(options)) {
        std::vector<ListFinding> more = CheckListFile(list.path, list.kind);
        findings.insert(findings.end(), more.begin(), more.end());
    }
    // Contacts have no line in a list file, so the finding carries 0 there and shows the name with
    // the unreadable value in brackets.
    if (options.UseOutlook) {
        for (const UnreadableBirthday &contact : UnreadableContactBirthdays(today))
            findings.push_back(
                {contact.file, 0,
                 contact.name + QStringLiteral(" (") + contact.value + QLatin1Char(')'),
                 FindingReason::BirthdayUnreadable});
    }
    // Birthdays are switched off and appointments on in this read, whatever IcsForBirthdays says.
    if (options.UseIcs) {
        // The events the reminder passes over because their repetitions cost too much.
        const IcsRecords records = ReadIcsRecords(options.IcsFileName, today, false, true);
        for (const LeftOutEvent &event : records.leftOut)
            findings.push_back(
                {options.IcsFileName, 0, event.summary, FindingReason::EventLeftOut});
        // The reader may count more skipped events than it names: with 5 skipped and 3 in leftOut,
        // one further finding speaks of 2 more. The size is cast to a signed type so that the
        // subtraction cannot wrap around.
        const qsizetype unnamed = records.skippedRepetitions - qsizetype(records.leftOut.size());
        if (unnamed > 0)
            findings.push_back({options.IcsFileName, 0,
                                QStringLiteral("%1 weitere wiederkehrende Termine").arg(unnamed),
                                FindingReason::EventLeftOut});
    }
    return findings;
}

QString ListCheckReport(const std::vector<ListFinding> &findings) {
    if (findings.empty())
        return kNoFindingsText;
    QStringList lines;
    for (const ListFinding &finding : findings)
        lines << FindingText(finding);
    return lines.join(QStringLiteral("\r\n"));
}

// Any failure gives an empty line, even if the first list had findings already, so a partial count
// is never shown.
QString TestRunCheckLine(const RunOptions &options) {
    std::vector<ListFinding> findings;
    try {
        if (options.UseBirthdayFile)
            findings = CheckListFile(options.ProgramDir + kBirthdayFileName, ListKind::Birthdays);
        if (options.UseAppointmentFile) {
            const std::vector<ListFinding> more =
                CheckListFile(options.ProgramDir + kAppointmentFileName, ListKind::Appointments);
            findings.insert(findings.end(), more.begin(), more.end());
        }
    } catch (const std::exception &) {
        return {};
    }
    return FindingsSummary(findings);
}

// bad_alloc is itself a std::exception, so its handler must come first to show the prepared text.
// Both handlers go on to the final return of 2, which keeps a failed check apart from one with
// findings (1).
int RunListCheckMode(const RunOptions &options, const QDate &today, Dialogs &dialogs) {
    try {
        const std::vector<ListFinding> findings = CheckSources(options, today);
        dialogs.ShowMessage(ListCheckReport(findings));
        return findings.empty() ? 0 : 1;
    } catch (const std::bad_alloc &) {
        dialogs.ShowMessage(reminder_texts::kOutOfMemory, MessageKind::Error);
    } catch (const std::exception &error) {
        dialogs.ShowMessage(QString::fromStdString(error.what()), MessageKind::Error);
    }
    return 2;
}

} // namespace wfw
