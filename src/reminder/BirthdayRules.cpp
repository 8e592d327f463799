// SPDX-License-Identifier: GPL-3.0-or-later
// Birthday record lines -> German day sentences and round-birthday pre-warnings.
#include "reminder/BirthdayRules.h"

#include "common/DateHelpers.h"
#include "common/RecordLine.h"
#include "common/ReminderSpan.h"
#include "common/TextHelpers.h"
#include "reminder/DayWords.h"
#include "reminder/ReminderTexts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace wfw {
namespace {

using namespace reminder_texts;

constexpr std::array kRoundAges = {20, 25, 30, 40, 50, 60, 65, 70, 75, 80, 85, 90, 95, 100};

// One calendar day of the window and the record day-month texts that fall on it.
struct WindowDay {
    int offset;
    QDate date;
    QString text; // DD.MM.YYYY
};

struct Match {
    int dayIndex;
    bool leapDayNote;
};

// The opening of a day sentence, or nothing when the day is not reported today.
QString Opening(int offset, const QDate &today, const QString &dayText) {
    const std::optional<QString> word = DayWord(offset, today);
    return word ? *word + kBirthdayOpening.arg(dayText) : QString();
}

QString Pronoun(const QString &person) {
    if (person.startsWith(QLatin1Char('H')))
        return kHisBirthday;
    if (person.startsWith(QLatin1Char('F')))
        return kHerBirthday;
    return kTheirBirthday;
}

// "seinen 45. Geburtstag !"-part; without a known birth year only " Geburtstag !".
QString AgePart(const QString &person, int birthYear, int year) {
    if (birthYear == 0)
        return kBirthdayWithoutAge;
    return Pronoun(person) + QString::number(year - birthYear).rightJustified(2, QLatin1Char(' ')) +
           kBirthdayAfterAge;
}

QString Finish(QString sentence, bool leapDayNote) {
    sentence += QLatin1Char('\r');
    if (leapDayNote)
        sentence += kLeapDayNote;
    return TrimControl(sentence);
}

// The sentences in the order they are made, each with its place in the reminder: the day
// sentences by their day, then the pre-warnings' heading, then the pre-warnings by their day.
// All share one buffer, sorted at the end by their places.
class Sentences {
  public:
    explicit Sentences(int dayCount) : dayCount_(dayCount) {}
    void AddDaySentence(int day, const QString &sentence) { Add(day, sentence); }
    void AddPrewarning(int day, const QString &sentence) {
        Add(dayCount_ + 1 + day, sentence);
        ++prewarnings_;
    }
    TextLines InOrder() && {
        if (prewarnings_ > 0) {
            if (prewarnings_ < lines_.Size())
                Add(dayCount_, QStringLiteral("\r\r"));
            Add(dayCount_, kRoundBirthdaysHeading);
        }
        lines_.StableSortByKeys(places_);
        return std::move(lines_);
    }

  private:
    void Add(int place, const QString &line) {
        lines_.Append(line);
        places_.push_back(place);
    }
    int dayCount_;
    qsizetype prewarnings_ = 0;
    TextLines lines_;
    std::vector<int> places_;
};

} // namespace

bool PrewarningDay(const QDate &today, int roundBirthdayInterval) {
    if (roundBirthdayInterval == 0)
        return false;
    return SerialDay(today) % std::llabs(qint64(roundBirthdayInterval)) == 0;
}

TextLines BuildBirthdayReminders(QStringList records, const QDate &today,
                                 int roundBirthdayInterval) {
    const bool prewarning = PrewarningDay(today, roundBirthdayInterval);
    // The round birthdays follow the days of the reminder, up to their own last day.
    const int lastOffset = prewarning ? kRoundBirthdayLastOffset : kBirthdayDays.last;

    // The days of the window, and for each "DD.MM" the days it falls on. 29 February
    // falls on 1 March in a year without it, with the note.
    std::vector<WindowDay> days;
    std::array<std::vector<Match>, 32 * 13> matches; // by day * 13 + month
    for (int offset = kBirthdayDays.first; offset <= lastOffset; ++offset) {
        const QDate date = today.addDays(offset);
        days.push_back({offset, date, FormatDateDMY(date)});
        const int index = int(days.size()) - 1;
        matches[date.day() * 13 + date.month()].push_back({index, false});
        if (date.month() == 3 && date.day() == 1 && !QDate::isLeapYear(date.year()))
            matches[29 * 13 + 2].push_back({index, true});
    }

    Sentences sentences(int(days.size()));
    std::vector<Match> prefixMatches;
    for (QString &entry : records) {
        // Each record goes once it is read: a long list's records and reminders are not all
        // held at once.
        const QString record = std::exchange(entry, QString());
        const std::vector<Match> *found = nullptr;
        const RecordLine line(record);
        if (line.HoldsDayMonth()) {
            const std::optional<std::pair<int, int>> dayMonth = line.DayMonth();
            if (!dayMonth || dayMonth->first > 31 || dayMonth->second > 12)
                continue;
            found = &matches[dayMonth->first * 13 + dayMonth->second];
            if (found->empty())
                continue;
        } else {
            // A shortened date matches every day whose text begins with it.
            if (record.isEmpty())
                continue;
            const QString dayMonth = record;
            prefixMatches.clear();
            for (int i = 0; i < int(days.size()); ++i) {
                if (days[i].text.startsWith(dayMonth))
                    prefixMatches.push_back({i, false});
            }
            found = &prefixMatches;
        }
        // The year's leading digits; 0 when there are none. A birth year still to come is no
        // age either, as for the contacts: never "den -5. Geburtstag".
        int birthYear = line.LeadingYear();
        if (birthYear > today.year())
            birthYear = 0;
        const QString person = line.Text().toString();
        for (const Match &match : *found) {
            const WindowDay &day = days[match.dayIndex];
            const int age = day.date.year() - birthYear;
            if (kBirthdayDays.Contains(day.offset)) {
                QString opening = Opening(day.offset, today, day.text);
                if (opening.isEmpty())
                    continue;
                if (day.offset < 0)
                    opening += kPastTenseEnding;
                sentences.AddDaySentence(match.dayIndex,
                                         Finish(opening + QLatin1Char(' ') + person +
                                                    AgePart(person, birthYear, day.date.year()),
                                                match.leapDayNote));
            } else if (birthYear != 0 &&
                       std::find(kRoundAges.begin(), kRoundAges.end(), age) != kRoundAges.end()) {
                sentences.AddPrewarning(
                    match.dayIndex, Finish(kRoundBirthdayOn + day.text + kRoundBirthdayHas +
                                               person + AgePart(person, birthYear, day.date.year()),
                                           match.leapDayNote));
            }
        }
    }

    // The records' list goes before the sentences are put in order, which takes room of its own.
    records = QStringList();
    return std::move(sentences).InOrder();
}

BirthdayDays BirthdayReminderDays(const QDate &today, int roundBirthdayInterval) {
    BirthdayDays days;
    for (int offset = kBirthdayDays.first; offset <= kBirthdayDays.last; ++offset)
        days.Add(today.addDays(offset));
    if (!PrewarningDay(today, roundBirthdayInterval))
        return days;
    for (int offset = kBirthdayDays.last + 1; offset <= kRoundBirthdayLastOffset; ++offset) {
        const QDate date = today.addDays(offset);
        std::vector<int> birthYears;
        for (const int age : kRoundAges)
            birthYears.push_back(date.year() - age);
        days.AddRoundDay(date, birthYears);
    }
    return days;
}

int CompareReminderDates(const QString &first, const QString &second) {
    const auto dateOf = [](const QString &line) {
        const qsizetype at = line.indexOf(QLatin1String("m "));
        const QString text = at < 0 ? QString() : line.mid(at + 2, 10);
        return ParseDateDMY(text).value_or(QDate(1899, 12, 30));
    };
    return int(dateOf(second).daysTo(dateOf(first)));
}

} // namespace wfw
