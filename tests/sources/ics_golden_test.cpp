// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar files written by khal and Python's icalendar library against the record lines
// expected of them on 14 December 2025: X.ics beside X.birthdays.txt and X.appointments.txt.
#include "common/TextFile.h"
#include "sources/IcsReader.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace wfw {
namespace {

const QString kFolder = QStringLiteral(WFW_TEST_DATA "/ics");

QStringList Expected(const QString &icsPath, const QString &kind) {
    const QString path = icsPath.chopped(4) + QLatin1Char('.') + kind + QStringLiteral(".txt");
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    return ReadTextLines(path);
}

class IcsGoldenFile : public testing::TestWithParam<std::string> {};

TEST_P(IcsGoldenFile, GivesTheExpectedRecordLines) {
    const QString path = kFolder + QLatin1Char('/') + QString::fromStdString(GetParam());
    const QDate today(2025, 12, 14);

    QStringList birthdays{QStringLiteral("vorher")};
    ReadIcsBirthdays(path, birthdays);
    EXPECT_EQ(birthdays, QStringList{QStringLiteral("vorher")} + Expected(path, "birthdays"));

    QStringList appointments{QStringLiteral("vorher")};
    ReadIcsAppointments(path, today, appointments);
    EXPECT_EQ(appointments, QStringList{QStringLiteral("vorher")} + Expected(path, "appointments"));

    // Read once for both, as a reminder run with /i+ does; each alone, as with /i- or a
    // reader of birthdays only.
    const IcsRecords both = ReadIcsRecords(path, today, true, true);
    EXPECT_EQ(both.birthdays, Expected(path, "birthdays"));
    EXPECT_EQ(both.appointments, Expected(path, "appointments"));
    EXPECT_EQ(ReadIcsRecords(path, today, false, true).appointments, both.appointments);
    EXPECT_EQ(ReadIcsRecords(path, today, true, false).birthdays, both.birthdays);
    // Given days, the birthdays that fall on none of them are left out, and only those.
    BirthdayDays days;
    for (int offset = -3; offset <= 20; ++offset)
        days.Add(today.addDays(offset * 3));
    QStringList onTheDays;
    for (const QString &record : both.birthdays)
        if (days.MayRemind(record))
            onTheDays << record;
    EXPECT_EQ(ReadIcsRecords(path, today, true, true, &days).birthdays, onTheDays);
}

std::vector<std::string> CalendarFiles() {
    std::vector<std::string> names;
    for (const QString &name : QDir(kFolder).entryList({QStringLiteral("*.ics")}, QDir::Files))
        names.push_back(name.toStdString());
    return names;
}

std::string TestName(const testing::TestParamInfo<std::string> &info) {
    std::string name = info.param.substr(0, info.param.size() - 4);
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, IcsGoldenFile, testing::ValuesIn(CalendarFiles()), TestName);

} // namespace
} // namespace wfw
