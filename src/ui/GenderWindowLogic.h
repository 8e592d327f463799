// SPDX-License-Identifier: GPL-3.0-or-later
// The gender window's rules that need no widgets: the text of a gender code, and the gender
// that the salutation in a full name gives.
#pragma once

#include <QString>

namespace wfw {

// "-", "weiblich" or "männlich" for the codes "0", "1" and "2", looked up by the first
// character of the trimmed code; another code is shown as it is.
QString GenderText(const QString &gender);

// The gender the automatic setting gives a contact of this gender and full name, or empty
// when no rule applies. A male salutation ("Herr ", "LIEBER") counts only for a contact
// without gender; a female one ("Frau ", "LIEBE ") always, and wins over the male one.
QString SalutationGender(const QString &gender, const QString &fullName);

} // namespace wfw
