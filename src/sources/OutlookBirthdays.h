// SPDX-License-Identifier: GPL-3.0-or-later
// Birthday record lines from the contacts of Outlook's default contacts folder.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace wfw {

class BirthdayDays;

// The gender field of a contact: its gender ("0", "1", "2"), or for "0" the one its full
// name suggests by salutation words, then a female salutation overriding; as "Herr ",
// "Frau ", five blanks, or empty for any other gender text.
QString BirthdayGenderField(const QString &gender, const QString &fullName);

// Appends one line per contact with a birthday, in folder order: date, blank, gender
// field, first name, blank, last name; for a contact with neither name, the name it is filed
// under (FileAs) in their place. A birthday without year gives the year 0000.
// Outlook errors pass to the caller; lines appended before stay. today is handed to Outlook.
// The store's files that could not be read are added to skippedFiles, when given. With
// days given, only the lines of birthdays that may remind on one of them are appended.
void ReadOutlookBirthdays(QStringList &list, const QDate &today,
                          QStringList *skippedFiles = nullptr, const BirthdayDays *days = nullptr);

// A contact whose birthday the card gives but which is no date: it never reminds.
struct UnreadableBirthday {
    QString name; // first and last name, else the full name
    QString file; // the card's file, or the address book it is in
    QString value;
};
std::vector<UnreadableBirthday> UnreadableContactBirthdays(const QDate &today);

} // namespace wfw
