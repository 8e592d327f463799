// SPDX-License-Identifier: GPL-3.0-or-later
// The printable birthday list: its entries in calendar order under month labels, as plain
// text, RTF or LaTeX.
#include "lists/BirthdayList.h"

#include "common/DateHelpers.h"
#include "common/GermanOrder.h"
#include "common/RecordLine.h"
#include "common/TextHelpers.h"
#include "lists/ListEscapes.h"
#include "lists/ListTexts.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace wfw {

namespace {

// Month and day of a record line as stored (MMDD), compared code unit by code unit.
QString DayKey(const QString &line) {
    const RecordLine record(line);
    return record.MonthText().toString() + record.DayText().toString();
}

// The rows of a list in two columns: the left column takes the entries 0 to h, the right
// one the rest, so that the left one holds one entry more for an odd count.
template <typename Entries, typename Pair, typename Single>
QStringList TwoColumnRows(const Entries &entries, Pair pair, Single single) {
    QStringList rows;
    const qsizetype n = entries.size();
    if (n == 0)
        return rows;
    const qsizetype r = n - 1;
    const qsizetype h = r / 2;
    for (qsizetype i = 0; i < h; ++i)
        rows << pair(entries.at(i), entries.at(h + i + 1));
    rows << (n % 2 == 0 ? pair(entries.at(h), entries.at(r)) : single(entries.at(h)));
    return rows;
}

QStringList TxtList(const QStringList &ordered, const QStringList &labels) {
    QStringList lines;
    lines.reserve(ordered.size());
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const QString prefix = labels.at(i).isEmpty() ? QString(8, QLatin1Char(' '))
                                                      : labels.at(i) + QString(5, QLatin1Char(' '));
        lines << prefix + TrimControl(ordered.at(i));
    }
    return lines;
}

QStringList RtfList(const QStringList &ordered, const QStringList &labels, bool twoColumns,
                    const QDate &today) {
    QStringList entries;
    entries.reserve(ordered.size());
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        QString entry;
        if (!labels.at(i).isEmpty())
            entry = QStringLiteral(R"(\b )") + EscapeRtfUmlauts(labels.at(i)) +
                    QStringLiteral(R"(\b0)");
        entry += QStringLiteral(R"(\tab )") + EscapeRtfUmlauts(TrimControl(ordered.at(i))) +
                 QStringLiteral(R"(\tab )");
        entries << entry;
    }

    QStringList lines = {
        QStringLiteral(
            R"({\rtf1\ansi\ansicpg1252\deff0\deflang1031{\fonttbl{\f0\fswiss\fcharset0 Arial;}})"),
        QStringLiteral(
            R"({\*\generator Msftedit 5.41.15.1507;}\viewkind4\uc1\pard\qc\ul\b\f0\fs20 Geburtstagsliste (Stand )") +
            FormatDateDMY(today) + QStringLiteral(R"()\par)"),
        QStringLiteral(R"(\pard\ulnone\b0\par)"), QStringLiteral(R"(\pard\tx568\tx4092\tx4500)")};
    const QString par = QStringLiteral(R"(\par)");
    if (twoColumns) {
        // The last row of an odd count stays as it is: its entry ends the document.
        lines << TwoColumnRows(
            entries, [&](const QString &a, const QString &b) { return TrimControl(a + b) + par; },
            [](const QString &a) { return a; });
    } else {
        for (const QString &entry : std::as_const(entries))
            lines << TrimControl(entry) + par;
    }
    lines << QStringLiteral("}");
    return lines;
}

// The characters of an entry that fit the width of its table column: in one column beside
// the month labels, or in one of two side by side.
constexpr qsizetype kTexEntryWidth = 90;
constexpr qsizetype kTexTwoColumnEntryWidth = 45;

QStringList TexList(const QStringList &ordered, const QStringList &labels, bool twoColumns,
                    const QDate &today, bool *replaced) {
    // Each entry as its table rows: label and first line, then the lines it wraps to.
    QList<QStringList> entries;
    entries.reserve(ordered.size());
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        QStringList rows =
            EscapedTexLines(TrimControl(ordered.at(i)),
                            twoColumns ? kTexTwoColumnEntryWidth : kTexEntryWidth, replaced);
        for (qsizetype row = 0; row < rows.size(); ++row)
            rows[row].prepend(row > 0 || labels.at(i).isEmpty()
                                  ? QStringLiteral(" & ")
                                  : QStringLiteral(R"(\textbf{)") + labels.at(i) +
                                        QStringLiteral("} & "));
        entries << rows;
    }

    // Two columns of label and entry side by side make four table columns.
    const QString span = twoColumns ? QStringLiteral("4") : QStringLiteral("2");
    const QString spacer = twoColumns ? QStringLiteral(R"(&&&\\)") : QStringLiteral(R"(&\\)");
    const QString rowEnd = QStringLiteral(R"(\\)");
    QStringList lines = TexHead();
    lines << (twoColumns ? QStringLiteral(R"(\begin{longtable}{|l|l|l|l|})")
                         : QStringLiteral(R"(\begin{longtable}{|l|l|})"))
          << QStringLiteral(R"(\hline)") << QStringLiteral(R"(\multicolumn{%1}{|c|}{}\\)").arg(span)
          << QStringLiteral(
                 R"(\multicolumn{%1}{|c|}{\Large\textbf{Geburtstagsliste - Stand %2}}\\)")
                 .arg(span, FormatDateDMY(today))
          << QStringLiteral(R"(\multicolumn{%1}{|c|}{}\\)").arg(span) << QStringLiteral(R"(\hline)")
          << spacer;
    if (twoColumns) {
        // A wrapped entry beside a shorter one: the other side's cells stay empty.
        const QString empty = QStringLiteral("&");
        lines << TwoColumnRows(
            entries,
            [&](const QStringList &a, const QStringList &b) {
                QStringList rows;
                for (qsizetype r = 0; r < std::max(a.size(), b.size()); ++r)
                    rows << TrimControl((r < a.size() ? a.at(r) : empty) + QStringLiteral(" & ") +
                                        (r < b.size() ? b.at(r) : empty)) +
                                rowEnd;
                return rows;
            },
            [](const QStringList &a) {
                QStringList rows;
                for (const QString &row : a)
                    rows << TrimControl(row) + QStringLiteral(R"( & &\\)");
                return rows;
            });
    } else {
        for (const QStringList &rows : std::as_const(entries))
            for (const QString &row : rows)
                lines << TrimControl(row) + rowEnd;
    }
    lines << spacer << QStringLiteral(R"(\hline)") << QStringLiteral(R"(\end{longtable})")
          << QStringLiteral(R"(\end{document})");
    return lines;
}

} // namespace

void SortBirthdayLinesByDay(QStringList &lines, int lo, int hi) {
    if (hi <= lo)
        return;
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(hi - lo + 1));
    for (int i = lo; i <= hi; ++i)
        keyed.emplace_back(DayKey(lines.at(i)), lines.at(i));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int i = lo; i <= hi; ++i)
        lines[i] = std::move(keyed[size_t(i - lo)].second);
}

QStringList OrderBirthdayEntries(const QStringList &gathered) {
    GermanOrder order;
    QStringList ordered = gathered;
    std::stable_sort(ordered.begin(), ordered.end(), [&order](const QString &a, const QString &b) {
        return order.Compare(a, b) < 0;
    });
    const auto end =
        std::unique(ordered.begin(), ordered.end(), [&order](const QString &a, const QString &b) {
            return order.Compare(a, b) == 0;
        });
    ordered.erase(end, ordered.end());
    SortBirthdayLinesByDay(ordered, 0, int(ordered.size()) - 1);
    return ordered;
}

QStringList MonthLabels(const QStringList &ordered) {
    QStringList labels;
    labels.reserve(ordered.size());
    int lastMonth = 0;
    for (const QString &entry : ordered) {
        const QStringView field = RecordLine(TrimControlView(entry)).MonthText();
        const int month = DigitsValue(field);
        if (month < 0)
            throw ListError(list_texts::kEntryWithoutMonth.arg(TrimControl(entry)));
        if (month > lastMonth && month <= 12) {
            labels << list_texts::kMonthLabels[size_t(month)];
            lastMonth = month;
        } else {
            labels << QString();
        }
    }
    return labels;
}

QByteArray BuildBirthdayList(const QStringList &gathered, ListFormat format, bool twoColumns,
                             const QDate &today, bool *charactersReplaced) {
    const QStringList ordered = OrderBirthdayEntries(gathered);
    const QStringList labels = MonthLabels(ordered);
    switch (format) {
    case ListFormat::Rtf:
        return ListFileBytes(RtfList(ordered, labels, twoColumns, today));
    case ListFormat::Tex:
        return ListFileBytes(TexList(ordered, labels, twoColumns, today, charactersReplaced));
    case ListFormat::Txt:
        break;
    }
    return ListFileBytes(TxtList(ordered, labels));
}

} // namespace wfw
