// SPDX-License-Identifier: GPL-3.0-or-later
// The printable phone list: the contacts of Outlook's default contacts folder in
// alphabetical order under their initials, as plain text, RTF or LaTeX.
#pragma once

#include "lists/ListFormat.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

namespace wfw {

// One contact as the list shows it; every value trimmed.
struct PhoneContact {
    QString lastName; // the company name when the contact has no last name
    QString firstName;
    QString homePhone;
    QString businessPhone;
    QString mobilePhone;
    QString email; // read only for a list with e-mail addresses

    bool operator==(const PhoneContact &) const = default;
};

// The contacts of Outlook's default contacts folder in folder order; other items are
// passed over. Outlook errors pass to the caller. today is handed to Outlook.
std::vector<PhoneContact> ReadPhoneContacts(bool withEmail, const QDate &today);

// The contacts in list order: by last name, then first name and numbers, compared as whole
// lines by German collation without regard to letter case; equal contacts all stay.
std::vector<PhoneContact> SortPhoneContacts(std::vector<PhoneContact> contacts, bool withEmail);

// The initial a contact is listed under: the first character of its last name with a-z
// upper-cased; a blank for a contact without last name.
QString PhoneInitial(const QString &lastName);

// The file "Telefonliste.<ext>" for the contacts as read, titled with today's date in the
// LaTeX form. *charactersReplaced is set when the LaTeX form had to replace a character it
// cannot set.
QByteArray BuildPhoneList(std::vector<PhoneContact> contacts, ListFormat format, bool withEmail,
                          const QDate &today, bool *charactersReplaced = nullptr);

} // namespace wfw
