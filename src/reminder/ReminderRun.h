// SPDX-License-Identifier: GPL-3.0-or-later
// One reminder run: gather the sources, build the sentences, sound, show.
#pragma once

#include "common/TextLines.h"
#include "platform/Dialogs.h"
#include "reminder/RunOptions.h"
#include "sources/ListFiles.h"

#include <QDate>
#include <QStringList>
#include <functional>

namespace wfw {

class Sound;

// The message of a run as the pieces that make it, one after another: the birthday block and
// the appointment block under their headings, closed by the rule and the credit line; none
// when both are empty. The lines are handed out from the lists, which must outlive it.
class ReminderPieces : public TextPieces {
  public:
    ReminderPieces(const TextLines &birthdayReminderLines,
                   const TextLines &appointmentReminderLines)
        : birthdays_(birthdayReminderLines), appointments_(appointmentReminderLines) {}
    bool IsEmpty() const override { return birthdays_.IsEmpty() && appointments_.IsEmpty(); }
    void ForEach(const std::function<void(const QString &)> &take) const override;

  private:
    const TextLines &birthdays_;
    const TextLines &appointments_;
};
// The same as one text.
QString ComposeReminderText(const QStringList &birthdayReminderLines,
                            const QStringList &appointmentReminderLines);

// The birthday lines and appointment lines of the sources the options switch on.
struct ReminderLines {
    TextLines birthdays;
    TextLines appointments;
    QStringList skippedFiles; // the store's files that could not be read, with the reasons
    AppointmentFileSeen appointmentFile; // for the purge after the run
};
ReminderLines GatherReminderLines(const RunOptions &options, const QDate &today);

// Asked once there is a reminder, just before it sounds: false keeps it from showing.
using MayShowReminder = std::function<bool()>;

// Gathers, sounds (the chime, or three beeps without a sound card) and shows the message,
// with the files that could not be read named under it; false when there was nothing to
// remind of (then nothing sounds) or mayShow said no. Reader errors pass to the caller.
// appointmentFile, when given, learns what the reading of the appointment file saw, for the
// purge. closingLine, when given, is one more line under a reminder that is shown (the test
// run's word on entries that never remind).
bool RunReminder(const RunOptions &options, const QDate &today, Dialogs &dialogs, Sound &sound,
                 const MayShowReminder &mayShow = {},
                 AppointmentFileSeen *appointmentFile = nullptr, const QString &closingLine = {});

// Reminder mode: remind, then purge the appointment file when it was read (the file the run
// read, from what the run saw). An error of a
// reader is shown and does not keep the purge from running. The exit code: 0, or 1 after
// an error.
int RunReminderMode(const RunOptions &options, const QDate &today, Dialogs &dialogs, Sound &sound,
                    const MayShowReminder &mayShow = {});

} // namespace wfw
