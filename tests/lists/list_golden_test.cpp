// SPDX-License-Identifier: GPL-3.0-or-later
// Every form of both lists, written on 14 December 2025, byte for byte against the expected
// files beside their input: data/geburtstage/<case>/Wiegenfestwacht.dat and
// data/telefon/<case>/kontakte.vcf. WFW_WRITE_GOLDEN=1 writes the expected files anew.
#include "list_test_support.h"

#include <gtest/gtest.h>

namespace wfw::listtest {
namespace {

using GoldenCase = std::tuple<std::string, ListForm>;

void CompareWithExpected(const QString &written, const QString &expected) {
    // A list that was not written stops the check here, before write mode could replace the
    // expected file with nothing.
    ASSERT_TRUE(QFileInfo(written).isFile()) << written.toStdString();
    const QByteArray actual = ReadBytes(written);
    // In write mode the expected file is replaced first and then read back, so the comparison
    // below passes whatever the list holds. An unset variable counts as 0.
    if (qEnvironmentVariableIntValue("WFW_WRITE_GOLDEN") == 1)
        WriteBytes(expected, actual);
    ASSERT_TRUE(QFileInfo::exists(expected)) << expected.toStdString();
    EXPECT_EQ(actual.toStdString(), ReadBytes(expected).toStdString()) << expected.toStdString();
}

class BirthdayListGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(BirthdayListGolden, WritesTheExpectedFile) {
    const auto &[name, form] = GetParam();
    const QString folder = kBirthdayCases + QLatin1Char('/') + QString::fromStdString(name);
    // Each test gets its own temporary folder, so a list left by another form cannot be taken for
    // this one.
    ListFolder lists;
    lists.SetBirthdayFile(folder + QStringLiteral("/Wiegenfestwacht.dat"));

    // The callback denies that a contacts store is available; the phone list test below asks the
    // real fixture instead.
    const PrintableListResult result = CreatePrintableList(
        lists.Request(ListKind::BirthdayList, form.format, form.option), [] { return false; });
    // The name depends on the format alone: one and two columns both write Geburtstagsliste.rtf,
    // and only the expected file is told apart by "zweispaltig".
    const QString fileName = ListFileName(kBirthdayListName, form.format);
    ASSERT_EQ(
        result.message,
        QStringLiteral("Ergebnis als \"%1\" gespeichert!\r\nOrdner: ~/programm").arg(fileName));
    EXPECT_EQ(result.fileName, fileName);
    CompareWithExpected(lists.ProgramDir() + fileName,
                        folder + QLatin1Char('/') + QString::fromLatin1(form.expectedFile));
}

class PhoneListGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(PhoneListGolden, WritesTheExpectedFile) {
    const auto &[name, form] = GetParam();
    const QString folder = kPhoneCases + QLatin1Char('/') + QString::fromStdString(name);
    ListFolder lists;
    lists.SetContacts(folder + QStringLiteral("/kontakte.vcf"));

    const PrintableListResult result =
        CreatePrintableList(lists.Request(ListKind::PhoneList, form.format, form.option),
                            [&lists] { return lists.StoreAvailable(); });
    const QString fileName = ListFileName(kPhoneListName, form.format);
    // Only the start of the message is compared, so text after the folder does not fail the test.
    ASSERT_TRUE(result.message.startsWith(
        QStringLiteral("Ergebnis in \"%1\" gespeichert!\r\nOrdner: ~/programm").arg(fileName)))
        << result.message.toStdString();
    EXPECT_EQ(result.fileName, fileName);
    CompareWithExpected(lists.ProgramDir() + fileName,
                        folder + QLatin1Char('/') + QString::fromLatin1(form.expectedFile));
}

// GoogleTest takes only letters, digits and underscores in these names and needs each to be
// unique. Case "a-b" with Telefonliste.email.txt becomes "a_b_Telefonliste_email_txt"; the
// expected file's name keeps the forms of one case apart.
std::string CaseName(const testing::TestParamInfo<GoldenCase> &info) {
    std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param).expectedFile;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Every case folder is paired with every form. The folders are listed at run time, so a new one
// joins without a change here but needs an expected file for each form.
INSTANTIATE_TEST_SUITE_P(Cases, BirthdayListGolden,
                         testing::Combine(testing::ValuesIn(CaseNames(kBirthdayCases)),
                                          testing::ValuesIn(kBirthdayForms)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Cases, PhoneListGolden,
                         testing::Combine(testing::ValuesIn(CaseNames(kPhoneCases)),
                                          testing::ValuesIn(kPhoneForms)),
                         CaseName);

} // namespace
} // namespace wfw::listtest
