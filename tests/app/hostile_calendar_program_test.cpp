// SPDX-License-Identifier: GPL-3.0-or-later
// A calendar of hostile rules among real events reminds the same on every run, however busy.
#include "program_run.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Processes that keep every core busy while they live.
class BusyCores {
  public:
    explicit BusyCores(int count) {
        for (int i = 0; i < count; ++i) {
            auto busy = std::make_unique<QProcess>();
            busy->start(QStringLiteral("sh"),
                        {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            if (busy->waitForStarted())
                busy_.push_back(std::move(busy));
        }
    }
    ~BusyCores() {
        for (const auto &busy : busy_) {
            busy->kill();
            busy->waitForFinished();
        }
    }
    size_t Running() const { return busy_.size(); }

  private:
    std::vector<std::unique_ptr<QProcess>> busy_;
};

QByteArray Event(const QByteArray &properties) {
    return "BEGIN:VEVENT\r\n" + properties + "END:VEVENT\r\n";
}

// About 2 MB: 12,000 real events out of the reminder's days, each hundredth one followed
// by a hostile rule (an impossible one, a huge count, and two counts whose search walks
// from far back until its bound), and after all of them the events that fall due: a
// yearly wedding day tomorrow and a weekly choir.
QByteArray HostileCalendar() {
    const QByteArray hostile[] = {
        "DTSTART:20251201T000000\r\nRRULE:FREQ=SECONDLY;COUNT=1200000\r\n",
        "DTSTART:20241212T000000\r\nRRULE:FREQ=MINUTELY;COUNT=1000000\r\n",
        "DTSTART:19000101T100000\r\nRRULE:FREQ=DAILY;BYDAY=MO;COUNT=10000\r\n",
        "DTSTART:20250101T100000\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30\r\n",
    };
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//DE\r\n";
    for (int i = 0; i < 12000; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray day = QByteArray::number(1 + i % 28).rightJustified(2, '0');
        const QByteArray month = QByteArray::number(1 + i % 11).rightJustified(2, '0');
        const QByteArray start = "DTSTART;TZID=Europe/Berlin:2015" + month + day + "T183000\r\n";
        switch (i % 3) {
        case 0:
            text += Event("UID:w" + n + "\r\nSUMMARY:Probe " + n + "\r\n" + start +
                          "RRULE:FREQ=WEEKLY;UNTIL=20200101T000000Z\r\nLOCATION:Saal\r\n");
            break;
        case 1:
            text +=
                Event("UID:y" + n + "\r\nSUMMARY:Jahrestag " + n + "\r\nDTSTART;VALUE=DATE:1990" +
                      month + day + "\r\nRRULE:FREQ=YEARLY\r\n");
            break;
        default:
            text += Event("UID:s" + n + "\r\nSUMMARY:Besprechung " + n + "\r\n" + start +
                          "DTEND;TZID=Europe/Berlin:2015" + month + day + "T193000\r\n");
            break;
        }
        if (i % 100 == 99)
            text += Event("UID:h" + n + "\r\nSUMMARY:Feind " + n + "\r\n" + hostile[i / 100 % 4]);
    }
    text += Event("UID:hochzeit\r\nSUMMARY:Hochzeitstag\r\nDTSTART;VALUE=DATE:20101215\r\n"
                  "RRULE:FREQ=YEARLY\r\n");
    text += Event("UID:chor\r\nSUMMARY:Chor\r\nDTSTART;TZID=Europe/Berlin:20240102T190000\r\n"
                  "RRULE:FREQ=WEEKLY;BYDAY=TU\r\n");
    return text + "END:VCALENDAR\r\n";
}

} // namespace

// The budget for the search of occurrences counted time: at a load of 11 the same file
// skipped from none to 19,960 events from run to run, and the wedding day tomorrow was
// missing in five runs of six. Counted in steps, twenty runs, half of them beside busy
// processes on every core, give the same text, with the due events in it and the skipped
// ones named.
TEST(Program, HostileCalendarRemindsTheSameOnEveryRunAndUnderLoad) {
    ProgramFolder folder;
    folder.write("kalender.ics", HostileCalendar());
    const QStringList parameters{"/n", "/i-:" + folder.file("kalender.ics")};
    const ProgramResult first = folder.run(parameters, "2025-12-14");
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("Morgen: Hochzeitstag")) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains("19:00:00 Chor")) << first.out.toStdString();
    // Of the four kinds of hostile rules two cannot be decided within the bounds.
    EXPECT_EQ(first.err,
              QStringLiteral("In \u201E%1\u201C wurden 60 wiederkehrende Termine übersprungen: "
                             "\u201EFeind 99\u201C, \u201EFeind 299\u201C, \u201EFeind 499\u201C "
                             "und 57 weitere; ihre Wiederholungen zu berechnen dauerte zu lange.\n")
                  .arg(folder.file("kalender.ics")));
    for (int run = 1; run < 20; ++run) {
        std::unique_ptr<BusyCores> busy;
        if (run >= 10)
            busy = std::make_unique<BusyCores>(4);
        const ProgramResult again = folder.run(parameters, "2025-12-14");
        EXPECT_EQ(again.exitCode, 0) << run;
        EXPECT_EQ(again.out, first.out) << run;
        EXPECT_EQ(again.err, first.err) << run;
    }
}
