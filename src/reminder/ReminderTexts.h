// SPDX-License-Identifier: GPL-3.0-or-later
// Every sentence of the reminder in one place: the day words, the parts of the birthday and
// appointment sentences, the headings and the closing line.
#pragma once

#include <QString>

namespace wfw::reminder_texts {

// The day words, three days back to three days ahead.
inline const QString kThreeDaysAgo = QStringLiteral("Vorvorgestern");
inline const QString kTwoDaysAgo = QStringLiteral("Vorgestern");
inline const QString kYesterday = QStringLiteral("Gestern");
inline const QString kToday = QStringLiteral("Heute");
inline const QString kTomorrow = QStringLiteral("Morgen");
inline const QString kInTwoDays = QStringLiteral("Übermorgen");
inline const QString kInThreeDays = QStringLiteral("Überübermorgen");

// "Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !"; for a day gone
// by "hatte". A round birthday ahead: "Am 01.02.2026 hat Frau Erika Fleißig ihren 50.
// Geburtstag !".
inline const QString kBirthdayOpening = QStringLiteral(", am %1, hat");
inline const QString kPastTenseEnding = QStringLiteral("te");
inline const QString kHisBirthday = QStringLiteral(" seinen ");
inline const QString kHerBirthday = QStringLiteral(" ihren ");
inline const QString kTheirBirthday = QStringLiteral(" den ");
inline const QString kBirthdayWithoutAge = QStringLiteral(" Geburtstag !");
inline const QString kBirthdayAfterAge = QStringLiteral(". Geburtstag !");
inline const QString kRoundBirthdayOn = QStringLiteral("Am ");
inline const QString kRoundBirthdayHas = QStringLiteral(" hat ");
inline const QString kLeapDayNote = QStringLiteral("\tEigentlicher Geburtstag ist der 29.02.!\r");
inline const QString kRoundBirthdaysHeading =
    QStringLiteral("Vorwarnung auf runde Geburtstage!\r\r");

// ", 25. Jahrestag" after an appointment of a known earlier year.
inline const QString kAnniversary = QStringLiteral(", %1. Jahrestag");

// The headings of the two parts of the reminder, and its closing line.
inline const QString kBirthdaysHeading = QStringLiteral("Geburtstage stehen an:");
inline const QString kAppointmentsHeading = QStringLiteral("Termine stehen an:");
inline const QString kClosingLine =
    QStringLiteral("Wiegenfestwacht wünscht Ihnen einen schönen Tag!");

// A source that does not fit into the free memory, named under the reminder; and the run
// itself out of memory.
inline const QString kSourceTooLarge =
    QStringLiteral("%1 passt nicht in den freien Arbeitsspeicher und wurde übersprungen.");
inline const QString kAddressBookSource = QStringLiteral("Das Adressbuch");
inline const QString kCalendarFileSource = QStringLiteral("Die Kalenderdatei \u201E%1\u201C");
inline const QString kBirthdayFileSource = QStringLiteral("Die Geburtstagsliste \u201E%1\u201C");
inline const QString kAppointmentFileSource = QStringLiteral("Die Terminliste \u201E%1\u201C");
// The address book found by the probe but failing when it is read.
inline const QString kAddressBookUnreadable =
    QStringLiteral("Das Adressbuch kann nicht gelesen werden: %1; es wurde übersprungen.");
inline const QString kOutOfMemory =
    QStringLiteral("Der freie Arbeitsspeicher reicht für die Erinnerung nicht aus.");
// The purge after the reminder ran out of memory; %1 is the appointment file. Its rewrite
// is undone, so the expired entries wait for the next run.
inline const QString kPurgeOutOfMemory =
    QStringLiteral("Der freie Arbeitsspeicher reicht nicht aus, um die abgelaufenen Termine "
                   "aus %1 zu entfernen. Sie bleiben bis zum nächsten Lauf in der Datei.");

} // namespace wfw::reminder_texts
