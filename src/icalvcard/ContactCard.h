// SPDX-License-Identifier: GPL-3.0-or-later
// A contact as the address book holds it: its fields read from a card, its gender written back.
#pragma once

#include "icalvcard/VCard.h"

#include <QDate>
#include <QString>
#include <optional>

namespace wfw {

// A birthday without year is reported in this year, which address books use for it
// (a leap year, so 29 February stays a date).
inline constexpr int kBirthdayYearUnknown = 1604;

// A card file larger than this is passed over: no address book kept by a person comes near
// it, photos included, and a file of that many small cards would hold the login reminder
// for half a minute.
constexpr qint64 kLargestCardFile = qint64(512) << 20;

// Outlook's date for "no birthday".
inline QDate NoBirthday() {
    return QDate(4501, 1, 1);
}

struct ContactFields {
    QString fullName;
    QString firstName;
    QString lastName;
    QString title;
    QString companyName;
    QString homePhone;
    QString businessPhone;
    QString mobilePhone;
    QString email;
    QString gender = QStringLiteral("0"); // "0" none, "1" female, "2" male
    QDate birthday = NoBirthday();        // year kBirthdayYearUnknown when the card has none
    QString unreadableBirthday;           // a birthday the card gives that is no date, as it stands
};

ContactFields ReadContactFields(const VCard &card);

// The contact's name as address books show it: the formatted name, else the given and family
// name, else the organisation; empty for a card that names nobody.
QString ContactDisplayName(const ContactFields &fields);

// The birthday of a BDAY value: 1980-12-14, 19801214, --12-14, --1214, with or without a
// time after "T"; nothing when it is no date. The year 0000 is no year.
std::optional<QDate> ParseCardBirthday(QStringView value);

// "1", "2" or "0" of a gender property's value.
QString GenderFromCard(const VCardProperty &property);

// The card's text with its gender set to "0", "1" or "2": the gender property of the form
// that fits the card's VERSION (GENDER for 4.0, X-GENDER before) replaces the first gender
// property in place, further gender properties go, and without one the new line stands
// before END. "0" removes the gender. Every other character of text stays as it was.
QString WithCardGender(const QString &text, const VCard &card, const QString &gender);

} // namespace wfw
