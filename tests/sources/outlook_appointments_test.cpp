// SPDX-License-Identifier: GPL-3.0-or-later
// Appointment record lines from all calendar folders, read through a scripted object model.
#include "outlook_fakes.h"
#include "sources/OutlookAppointments.h"

#include <gtest/gtest.h>

using namespace wfw;

namespace {

// Checks the appointment reader on three levels: whole reads over a scripted folder tree, the
// wording of single lines, and the in-memory list with its index checks and duplicate removal. The
// whole reads build folders with Calendar and MailFolder, which ReadFrom puts behind the model's
// Folders before it calls ReadOutlookAppointments. The dates are fixed in December 2025, so
// results do not depend on the clock. With today on the 14th, the window takes starts from the
// 13th through the 17th.
const QDate kToday(2025, 12, 14);

// Gives a moment in December 2025. Midnight at the end of a day has to be written as hour 0 of the
// next day, because QTime does not accept hour 24.
QDateTime At(int day, int hour, int minute = 0, int second = 0, int msec = 0) {
    return QDateTime(QDate(2025, 12, day), QTime(hour, minute, second, msec));
}

using fake::ObjectPtr;

// Item type 1 makes the reader treat the folder as a calendar; the same items under another type
// are passed over.
ObjectPtr Calendar(std::vector<ObjectRef> items, std::vector<ObjectRef> subfolders = {}) {
    return fake::Folder(1, std::move(items), std::move(subfolders));
}
// Has no items of its own and serves only to put calendars at a chosen depth below a folder of
// another type.
ObjectPtr MailFolder(std::vector<ObjectRef> subfolders) {
    return fake::Folder(0, {}, std::move(subfolders));
}

// Takes list by value and returns it, so lines given at the start come back in front of the new
// ones. If the reader throws, the list is lost, which is why the error test sets up its own model.
QStringList ReadFrom(std::vector<ObjectRef> topFolders, QStringList list = {}) {
    auto mapi = fake::New();
    mapi->With(QStringLiteral("Folders"), ObjectRef(fake::Collection(std::move(topFolders))));
    // Must be in place before the read and live until it has finished, since the reader finds the
    // application through it.
    fake::ScopedModel model(mapi);
    ReadOutlookAppointments(list, kToday);
    return list;
}

TEST(OutlookAppointments, WindowRunsFromYesterdayToTheEndOfTheThirdDayAhead) {
    // The start alone decides. The first entry ends on the 13th at 00:00 but starts on the 12th,
    // so it is out; the third runs into the 18th but starts on the 17th, so it is in.
    const QStringList lines = ReadFrom({Calendar({
        fake::Appointment(At(12, 23, 59, 59), At(13, 0), QStringLiteral("vorgestern spät")),
        fake::Appointment(At(13, 0), At(13, 0, 1), QStringLiteral("gestern früh")),
        fake::Appointment(At(17, 23, 59), At(18, 0, 30), QStringLiteral("letzte Minute")),
        fake::Appointment(At(18, 0), At(18, 1), QStringLiteral("vierter Tag")),
    })});
    // A start at midnight is written as a bare "@" after the date. The one-second entry counts as
    // 1 min, and 23:59 to 00:30 gives 31 min.
    EXPECT_EQ(lines,
              QStringList({QStringLiteral("13.12.2025@ gestern früh, Dauer: 1 min"),
                           QStringLiteral("17.12.2025 @23:59:00 letzte Minute, Dauer: 31 min")}));
}

TEST(OutlookAppointments, CalendarsInsideOtherFoldersAreReadButNotInsideCalendars) {
    // The calendar inside a calendar is left out, while one below three mail folders is found. The
    // last folder holds a real appointment item but has type 2, so the folder's type decides and
    // not the item's.
    const QStringList lines = ReadFrom({
        MailFolder(
            {Calendar({fake::Appointment(At(15, 9), At(15, 10), QStringLiteral("im Posteingang"))},
                      {Calendar({fake::Appointment(At(15, 11), At(15, 12),
                                                   QStringLiteral("verschachtelt"))})})}),
        MailFolder({MailFolder({MailFolder({Calendar(
            {fake::Appointment(At(16, 8), At(16, 9), QStringLiteral("tief unten"))})})})}),
        fake::Folder(
            2, {fake::Appointment(At(15, 13), At(15, 14), QStringLiteral("im Kontaktordner"))}),
    });
    EXPECT_EQ(lines,
              QStringList({QStringLiteral("15.12.2025 @09:00:00 im Posteingang, Dauer: 60 min"),
                           QStringLiteral("16.12.2025 @08:00:00 tief unten, Dauer: 60 min")}));
}

TEST(OutlookAppointments, SortedByStartAcrossCalendarsWithoutDuplicates) {
    // Five entries give four lines: "Sport" is the same in both calendars and is kept once, while
    // the two "Chor" entries differ in location and both stay.
    const QStringList lines = ReadFrom({
        Calendar({fake::Appointment(At(16, 10), At(16, 11), QStringLiteral("Chor"),
                                    QStringLiteral("Aula")),
                  fake::Appointment(At(14, 18), At(14, 19), QStringLiteral("Sport"))}),
        Calendar({fake::Appointment(At(14, 18), At(14, 19), QStringLiteral("Sport")),
                  fake::Appointment(At(16, 10), At(16, 11), QStringLiteral("Chor"),
                                    QStringLiteral("Kirche")),
                  fake::Appointment(At(15, 7), At(15, 8), QStringLiteral("Bäcker"))}),
    });
    // Entries with the same start may come in either order.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 2),
              QStringList({QStringLiteral("14.12.2025 @18:00:00 Sport, Dauer: 60 min"),
                           QStringLiteral("15.12.2025 @07:00:00 Bäcker, Dauer: 60 min")}));
    // Sorting the two lines that share a start lets the comparison hold in whichever order the
    // reader gave them.
    QStringList sameStart = lines.mid(2);
    sameStart.sort();
    EXPECT_EQ(sameStart,
              QStringList({QStringLiteral("16.12.2025 @10:00:00 Chor, Aula, Dauer: 60 min"),
                           QStringLiteral("16.12.2025 @10:00:00 Chor, Kirche, Dauer: 60 min")}));
}

TEST(OutlookAppointments, NothingInTheWindowAppendsNothing) {
    // One calendar has an entry well before the window and the other is empty; neither may add a
    // line or disturb the one already there.
    const QStringList lines = ReadFrom(
        {Calendar({fake::Appointment(At(1, 9), At(1, 10), QStringLiteral("alt"))}), Calendar({})},
        {QStringLiteral("earlier line")});
    EXPECT_EQ(lines, QStringList({QStringLiteral("earlier line")}));
}

TEST(OutlookAppointments, ErrorOfAFolderEndsTheReadingBeforeAnyLine) {
    auto broken = Calendar({});
    broken->Failing(QStringLiteral("DefaultItemType"), QStringLiteral("Ordner nicht lesbar"));
    QStringList list;
    auto mapi = fake::New();
    // The readable calendar comes first and has an entry inside the window. The list can stay
    // empty only if lines are appended after all folders have been read.
    mapi->With(
        QStringLiteral("Folders"),
        ObjectRef(fake::Collection(
            {Calendar({fake::Appointment(At(15, 9), At(15, 10), QStringLiteral("Zahnarzt"))}),
             broken})));
    fake::ScopedModel model(mapi);
    try {
        ReadOutlookAppointments(list, kToday);
        FAIL() << "the error did not reach the caller";
    } catch (const AutomationError &error) {
        EXPECT_STREQ(error.what(), "Ordner nicht lesbar");
    }
    EXPECT_TRUE(list.isEmpty());
}

// One row of the table: the name shown on failure, the appointment in the order start, end,
// subject, location, all-day flag, and the expected line as UTF-8.
struct LineCase {
    const char *name;
    OutlookAppointment appointment;
    const char *line;
};

TEST(OutlookAppointments, LineForms) {
    const QDateTime tenThirty = At(15, 10, 30);
    // All-day entries have neither time nor duration. An end before the start counts by its
    // distance, so 10:30 to 09:30 gives 60 min. From 10:30 to 11:59:59.9 the begun minute is
    // dropped, giving 89. An empty subject leaves no blank before the comma, and of the blanks
    // around a subject only the leading one survives.
    const LineCase cases[] = {
        {"timed with location",
         {tenThirty, At(15, 11, 15), "Zahnarzt", "Praxis Dr. Weh", false},
         "15.12.2025 @10:30:00 Zahnarzt, Praxis Dr. Weh, Dauer: 45 min"},
        {"all-day",
         {At(16, 0), At(17, 0), "Betriebsausflug", "", true},
         "16.12.2025 Betriebsausflug"},
        {"all-day with location",
         {At(16, 0), At(17, 0), "Ausflug", "Harz", true},
         "16.12.2025 Ausflug, Harz"},
        {"midnight start",
         {At(15, 0), At(15, 2), "Kino", "", false},
         "15.12.2025@ Kino, Dauer: 120 min"},
        {"empty subject",
         {tenThirty, At(15, 11), "", "", false},
         "15.12.2025 @10:30:00, Dauer: 30 min"},
        {"end equal to start",
         {tenThirty, tenThirty, "Anruf", "", false},
         "15.12.2025 @10:30:00 Anruf, Dauer: 0 min"},
        {"end before start",
         {tenThirty, At(15, 9, 30), "Rückwärts", "", false},
         "15.12.2025 @10:30:00 Rückwärts, Dauer: 60 min"},
        {"minutes truncated",
         {tenThirty, At(15, 11, 59, 59, 900), "Lang", "", false},
         "15.12.2025 @10:30:00 Lang, Dauer: 89 min"},
        {"subject with blanks around",
         {tenThirty, At(15, 11), " Treff ", "", false},
         "15.12.2025 @10:30:00  Treff, Dauer: 30 min"},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppointmentLine(c.appointment), QString::fromUtf8(c.line));
    }
}

TEST(OutlookAppointments, ListIndexOutsideTheEntriesIsAnError) {
    // Indexes count from 0, so with two entries At(1) is the last, and both 2 and -1 must throw.
    OutlookAppointmentList list(kToday);
    list.Add(std::make_unique<OutlookAppointment>(
        OutlookAppointment{At(15, 9), At(15, 10), QStringLiteral("a"), {}, false}));
    list.Add(std::make_unique<OutlookAppointment>(
        OutlookAppointment{At(15, 9), At(15, 10), QStringLiteral("b"), {}, false}));
    EXPECT_EQ(list.At(1).Subject, QStringLiteral("b"));
    try {
        list.At(2);
        FAIL() << "no error";
    } catch (const std::out_of_range &error) {
        EXPECT_STREQ(error.what(), "Index (2) outside range 1..1");
    }
    EXPECT_THROW(list.At(-1), std::out_of_range);
    EXPECT_THROW(list.Delete(5), std::out_of_range);
    // A Delete that was refused must leave the entries as they were.
    EXPECT_EQ(list.Count(), 2);
}

TEST(OutlookAppointments, KillDuplicatesKeepsTheFrontmostOfEachGroupInPlace) {
    OutlookAppointmentList list(kToday);
    // Each entry lasts one hour, so entries with equal subject, location and hour are equal in
    // every field.
    auto add = [&](const QString &subject, const QString &location, int hour) {
        list.Add(std::make_unique<OutlookAppointment>(
            OutlookAppointment{At(15, hour), At(15, hour + 1), subject, location, false}));
    };
    add(QStringLiteral("A"), {}, 9);
    add(QStringLiteral("B"), {}, 8);
    add(QStringLiteral("A"), {}, 9);
    add(QStringLiteral("A"), QStringLiteral("x"), 9);
    add(QStringLiteral("B"), {}, 8);
    add(QStringLiteral("A"), {}, 10);
    add(QStringLiteral("a"), {}, 9); // subjects compare case-sensitively
    // The third and fifth entries repeat the first and second and go, although other entries stand
    // between them. A different location, hour or letter case is enough to keep an entry, and the
    // rest stay in the order of adding, not of start.
    list.KillDuplicates();
    QStringList left;
    // Puts subject, location and hour into one label, so "Ax9" is subject A at location x at 9
    // o'clock.
    for (int i = 0; i < list.Count(); ++i)
        left << list.At(i).Subject + list.At(i).Location +
                    QString::number(list.At(i).Start.time().hour());
    EXPECT_EQ(left, QStringList({QStringLiteral("A9"), QStringLiteral("B8"), QStringLiteral("Ax9"),
                                 QStringLiteral("A10"), QStringLiteral("a9")}));
}

} // namespace
