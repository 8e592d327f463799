// SPDX-License-Identifier: GPL-3.0-or-later
// The printable birthday list: its entries in calendar order under month labels, as plain
// text, RTF or LaTeX.
#pragma once

#include "lists/ListFormat.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace wfw {

// The month abbreviations of the labels, for the months 1 to 12 (entry 0 is unused).

// Sorts the entries lo to hi (counted from 0) of lines in place by month and day, which
// stand at positions 4-5 and 1-2 of each line as stored; entries of the same day keep
// their order.
void SortBirthdayLinesByDay(QStringList &lines, int lo, int hi);

// The gathered record lines in list order: lines that differ only in letter case (German
// collation) are kept once, the first one gathered; then sorted by day, those of one day
// by year of birth and the rest of the line.
QStringList OrderBirthdayEntries(const QStringList &gathered);

// The label of each ordered entry: the abbreviation of its month for the first entry of
// that month, else empty. The month is read from positions 4-5 of the trimmed entry;
// months 0 and above 12 get no label. Throws ListError when it is no number.
QStringList MonthLabels(const QStringList &ordered);

// The file "Geburtstagsliste.<ext>" for the gathered record lines, titled with today's date
// in the RTF and LaTeX forms. Throws ListError for an entry without a month number.
// *charactersReplaced is set when the LaTeX form had to replace a character it cannot set.
QByteArray BuildBirthdayList(const QStringList &gathered, ListFormat format, bool twoColumns,
                             const QDate &today, bool *charactersReplaced = nullptr);

} // namespace wfw
