// SPDX-License-Identifier: GPL-3.0-or-later
// Birthday record lines from the default contacts folder, read through a scripted object model.
#include "outlook_fakes.h"
#include "sources/OutlookBirthdays.h"

#include <gtest/gtest.h>

using namespace wfw;

namespace {

// Checks the lines the birthday reader makes from contacts: the gender field, the name, the date,
// and which entries are skipped. Tests script contacts with fake::Contact and hand them to one of
// the two ReadFrom functions, which place them in a contacts folder and run ReadOutlookBirthdays.
// The form that takes a list shows what was appended even when the reading throws; the other
// returns a fresh list. kBorn serves where the date does not matter to the test.
const QDate kBorn(1980, 5, 3);

// Runs the reader over a contacts folder holding entries, appending to list.
void ReadFrom(std::vector<ObjectRef> entries, QStringList &list) {
    auto mapi = fake::New();
    ObjectRef folder = fake::Folder(2, std::move(entries));
    // Answers only for folder number 10, Outlook's default contacts folder. A reader asking for
    // another folder gets an error instead of the entries.
    mapi->With(QStringLiteral("GetDefaultFolder"), [folder](const VariantList &args) -> Variant {
        if (args.at(0).ToInt() != 10)
            throw AutomationError(QStringLiteral("falscher Ordner"));
        return folder;
    });
    fake::ScopedModel model(mapi);
    ReadOutlookBirthdays(list, QDate(2025, 12, 14));
}

// For reads that succeed from an empty list; after an exception the lines read so far would be
// gone with the local list.
QStringList ReadFrom(std::vector<ObjectRef> entries) {
    QStringList list;
    ReadFrom(std::move(entries), list);
    return list;
}

// A stored gender, a full name, and the text expected between date and name. A known or undecided
// gender fills five characters, "Herr ", "Frau " or five blanks, while an unexpected gender value
// leaves nothing.
struct GenderCase {
    const char *gender;
    const char *fullName;
    const char *field;
};

TEST(OutlookBirthdays, GenderFieldFromStoredGenderAndSalutationWords) {
    const GenderCase cases[] = {
        {"0", "Herr Max Mustermann", "Herr "},
        {"0", "Herrmann Kurz", "Herr "}, // also inside a word
        {"0", "herr kurz", "     "},     // exact case only
        {"0", "Lieber Opa", "Herr "},
        {"0", "LIEBER OPA", "Herr "},
        {"0", "Liebe Oma", "Frau "},
        {"0", "liebe oma", "Frau "},
        {"0", "Herr und Frau Meier", "Frau "},
        {"2", "Frau Dr. Mathilde Ahnungslos", "Frau "}, // the female test overrides
        {"2", "Max Mustermann", "Herr "},
        {" 2 ", "Max Mustermann", "Herr "}, // the gender text is trimmed
        {"1", "Herr Lieber", "Frau "},
        {"0", "Max Mustermann", "     "},
        {"9", "Max Mustermann", ""},
        {"9", "Herr Max Mustermann", ""}, // inference only for "0"
    };
    // The female words are tested even when the stored gender is male, so "2" with "Frau Dr.
    // Mathilde Ahnungslos" gives "Frau ". The male words do not override a stored "1": "Herr
    // Lieber" stays "Frau ".
    for (const GenderCase &c : cases) {
        SCOPED_TRACE(std::string(c.gender) + " / " + c.fullName);
        // First and last name are the same in each case, so only the gender and the full name can
        // change the line.
        const QStringList lines =
            ReadFrom({fake::Contact(QString::fromUtf8(c.fullName), QStringLiteral("Max"),
                                    QStringLiteral("Muster"), QString::fromUtf8(c.gender), kBorn)});
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.at(0), QStringLiteral("03.05.1980 ") + QString::fromUtf8(c.field) +
                                   QStringLiteral("Max Muster"));
    }
}

// A contact with neither first nor last name stands under the name it is filed under, its
// salutation said once; the other contacts are not asked for it (their fakes lack it).
TEST(OutlookBirthdays, NamesAreTrimmedAndWithoutEitherTheFiledNameStandsIn) {
    // Builds a contact whose first and last name are both empty, which is the condition for the
    // filed name to be used.
    const auto filedAs = [](const char *fullName, const char *gender, const char *filed) {
        auto contact = fake::Contact(QString::fromUtf8(fullName), QString(), QString(),
                                     QString::fromUtf8(gender), kBorn);
        contact->With(QStringLiteral("FileAs"), QString::fromUtf8(filed));
        return contact;
    };
    const QStringList lines = ReadFrom({
        fake::Contact(QStringLiteral(" Erika "), QStringLiteral("  Erika "),
                      QStringLiteral(" Fleißig "), QStringLiteral("1"), kBorn),
        fake::Contact(QStringLiteral("Müller"), QString(), QStringLiteral("Müller"),
                      QStringLiteral("2"), kBorn),
        filedAs(" Herr Kurt Kahl ", "0", " Herr Kurt Kahl "),
        filedAs("", "2", "Kahl"),
        filedAs("", "0", "Bäckerei Süß"),
        filedAs("", "2", " "),
    });
    // One empty name part does not bring in the filed name: the blank between first and last name
    // stays, giving two blanks before "Müller". For Kurt Kahl the full name yields the field "Herr
    // ", and the same word is dropped from the filed name, so it does not appear twice.
    EXPECT_EQ(lines, QStringList({QStringLiteral("03.05.1980 Frau Erika Fleißig"),
                                  QStringLiteral("03.05.1980 Herr  Müller"),
                                  QStringLiteral("03.05.1980 Herr Kurt Kahl"),
                                  QStringLiteral("03.05.1980 Herr Kahl"),
                                  QStringLiteral("03.05.1980      Bäckerei Süß"),
                                  QStringLiteral("03.05.1980 Herr  ")}));
}

TEST(OutlookBirthdays, AppendsInFolderOrderAndSkipsNonContactsAndContactsWithoutBirthday) {
    // This entry knows nothing but its Class, 69 for a distribution list. The reader has to check
    // the class before it asks for a name or birthday, or the fake reports an unknown member.
    auto distributionList = fake::New();
    distributionList->With(QStringLiteral("Class"), 69);
    QStringList list = {QStringLiteral("earlier line")};
    // Outlook gives 1 January 4501 for a date that is not set, so the third entry counts as having
    // no birthday.
    ReadFrom({fake::Contact(QStringLiteral("Lutz Durstig"), QStringLiteral("Lutz"),
                            QStringLiteral("Durstig"), QStringLiteral("0"), QDate(1979, 11, 5)),
              distributionList,
              fake::Contact(QStringLiteral("Herr Ohne"), QStringLiteral("Ohne"),
                            QStringLiteral("Geburtstag"), QStringLiteral("2"), QDate(4501, 1, 1)),
              fake::Contact(QStringLiteral("Anna"), QStringLiteral("Anna"), QStringLiteral("Alt"),
                            QStringLiteral("1"), QDate(1930, 1, 2))},
             list);
    // The lines keep the folder's order, with 1979 before 1930. Lutz has gender "0" and no
    // salutation, so five blanks follow the one after the date.
    EXPECT_EQ(list, QStringList({QStringLiteral("earlier line"),
                                 QStringLiteral("05.11.1979      Lutz Durstig"),
                                 QStringLiteral("02.01.1930 Frau Anna Alt")}));
}

TEST(OutlookBirthdays, EmptyFolderAppendsNothing) {
    EXPECT_TRUE(ReadFrom({}).isEmpty());
}

TEST(OutlookBirthdays, BirthdayWithoutYearGivesTheYearUnknownRecord) {
    // The store reports such a birthday in 1604.
    const QStringList lines = ReadFrom(
        {fake::Contact(QStringLiteral("Erika"), QStringLiteral("Erika"), QStringLiteral("Fleißig"),
                       QStringLiteral("1"), QDate(1604, 12, 15))});
    // Day and month are kept and only the year 1604 is replaced by 0000.
    EXPECT_EQ(lines, QStringList({QStringLiteral("15.12.0000 Frau Erika Fleißig")}));
}

TEST(OutlookBirthdays, ErrorMidReadKeepsEarlierLinesAndReachesTheCaller) {
    // A complete contact in which just the birthday fails, placed between two good ones.
    auto broken = fake::Contact(QStringLiteral("Kaputt"), QStringLiteral("Ka"),
                                QStringLiteral("Putt"), QStringLiteral("0"), kBorn);
    broken->Failing(QStringLiteral("Birthday"), QStringLiteral("Outlook antwortet nicht"));
    QStringList list;
    try {
        ReadFrom({fake::Contact(QStringLiteral("Anna"), QStringLiteral("Anna"),
                                QStringLiteral("Alt"), QStringLiteral("1"), kBorn),
                  broken,
                  fake::Contact(QStringLiteral("Bert"), QStringLiteral("Bert"),
                                QStringLiteral("Bald"), QStringLiteral("2"), kBorn)},
                 list);
        FAIL() << "the error did not reach the caller";
    } catch (const AutomationError &error) {
        EXPECT_STREQ(error.what(), "Outlook antwortet nicht");
    }
    // Each line is appended as its contact is read, so Anna's is there before the error, and Bert
    // is never reached. The appointment reader differs: it appends nothing if a folder fails.
    EXPECT_EQ(list, QStringList({QStringLiteral("03.05.1980 Frau Anna Alt")}));
}

TEST(OutlookBirthdays, NoConnectionReachesTheCaller) {
    auto application = fake::New();
    application->Failing(QStringLiteral("GetNameSpace"), QStringLiteral("kein Speicher"));
    // Installs a factory directly instead of a ScopedModel, because here the application itself
    // must refuse to give a namespace.
    ScopedOutlookFactory factory([application](const QDate &) { return application; });
    QStringList list;
    EXPECT_THROW(ReadOutlookBirthdays(list, QDate(2025, 12, 14)), AutomationError);
    EXPECT_TRUE(list.isEmpty());
}

} // namespace
