// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the contacts for the phone list, their order and their initials.
#include "lists/PhoneList.h"

#include "../sources/outlook_fakes.h"

#include <gtest/gtest.h>

namespace wfw {
namespace {

// Checks how contacts are read for the phone list, how they are sorted and which initial a last
// name gets. For the reading tests, PhoneCard builds fake contacts, Contacts puts them behind a
// fake namespace, and a ScopedModel in each test holds that namespace while ReadPhoneContacts
// runs. The sorting and initials tests work on plain values and need no model.
const QDate kToday(2025, 12, 14);

// A contact with the phone list's members; CompanyName and Email1Address fail unless given,
// so that reading them when they are not wanted shows.
fake::ObjectPtr PhoneCard(const QString &last, const QString &first, const Variant &company = {},
                          const Variant &email = {}) {
    // The home number carries blanks and a tab, so the expected "030 1" shows trimming; the
    // business number is an empty Variant and is expected as an empty string.
    auto contact = fake::New();
    contact->With(QStringLiteral("Class"), 40)
        .With(QStringLiteral("LastName"), last)
        .With(QStringLiteral("FirstName"), first)
        .With(QStringLiteral("HomeTelephoneNumber"), QStringLiteral(" 030 1\t"))
        .With(QStringLiteral("BusinessTelephoneNumber"), Variant())
        .With(QStringLiteral("MobileTelephoneNumber"), QStringLiteral("0171 2"));
    // Only a Variant without a value makes the member fail. An empty QString counts as given,
    // which the test of the nameless contact relies on, since its company is read.
    if (company.IsEmpty())
        contact->Failing(QStringLiteral("CompanyName"), QStringLiteral("nicht gefragt"));
    else
        contact->With(QStringLiteral("CompanyName"), company);
    if (email.IsEmpty())
        contact->Failing(QStringLiteral("Email1Address"), QStringLiteral("nicht gefragt"));
    else
        contact->With(QStringLiteral("Email1Address"), email);
    return contact;
}

// Builds a namespace whose default folder 10, the contacts folder, holds the given items. The
// lambda copies them, because it is called after this function has returned.
fake::ObjectPtr Contacts(std::vector<ObjectRef> items) {
    auto mapi = fake::New();
    mapi->With(QStringLiteral("GetDefaultFolder"), [items](const VariantList &args) -> Variant {
        // Asking for another folder raises an error, so a wrong folder number fails the test
        // instead of looking like an empty address book.
        if (args.at(0).ToInt() != 10)
            throw AutomationError(QStringLiteral("falscher Ordner"));
        return ObjectRef(fake::Folder(2, items));
    });
    return mapi;
}

// The appointment between the two contacts must be skipped. Max's CompanyName would throw if it
// were read; Paula's last name is blanks alone, so her trimmed company takes its place and her
// first name stays.
TEST(PhoneList, ReadsContactsOnlyAndTheCompanyOnlyWithoutLastName) {
    const fake::ScopedModel model(Contacts(
        {PhoneCard(QStringLiteral("Mustermann"), QStringLiteral("Max")),
         fake::Appointment(QDateTime(kToday.startOfDay()), QDateTime(kToday.startOfDay()),
                           QStringLiteral("kein Kontakt")),
         PhoneCard(QStringLiteral("  "), QStringLiteral("Paula "), QStringLiteral(" Bäckerei "))}));
    const std::vector<PhoneContact> contacts = ReadPhoneContacts(false, kToday);
    EXPECT_EQ(contacts,
              (std::vector<PhoneContact>{{"Mustermann", "Max", "030 1", "", "0171 2", ""},
                                         {"Bäckerei", "Paula", "030 1", "", "0171 2", ""}}));
}

// A contact with neither name nor company had an entry without name (", " in the text
// list); it stands under the name it is filed under. One with a first name keeps its entry.
TEST(PhoneList, ContactWithoutNameOrCompanyIsListedUnderTheNameItIsFiledUnder) {
    auto nameless = PhoneCard(QString(), QString(), QString());
    nameless->With(QStringLiteral("FileAs"), QStringLiteral(" Hausärztin Weiß "));
    const fake::ScopedModel model(
        Contacts({nameless, PhoneCard(QString(), QStringLiteral("Paula"), QString())}));
    EXPECT_EQ(ReadPhoneContacts(false, kToday),
              (std::vector<PhoneContact>{{"Hausärztin Weiß", "", "030 1", "", "0171 2", ""},
                                         {"", "Paula", "030 1", "", "0171 2", ""}}));
}

TEST(PhoneList, ReadsTheAddressOnlyWhenAskedFor) {
    const fake::ScopedModel model(Contacts({PhoneCard(
        QStringLiteral("Adler"), QStringLiteral("Otto"), {}, QStringLiteral("otto@example.org"))}));
    EXPECT_EQ(ReadPhoneContacts(true, kToday).at(0).email, QStringLiteral("otto@example.org"));
    // The card still holds an address here, so the empty text comes from the argument and not from
    // missing data.
    EXPECT_EQ(ReadPhoneContacts(false, kToday).at(0).email, QString());
}

// The failing member replaces the mobile number PhoneCard has set. The error must leave
// ReadPhoneContacts and not shorten the list silently.
TEST(PhoneList, AnOutlookErrorPassesToTheCaller) {
    auto broken = PhoneCard(QStringLiteral("Adler"), QStringLiteral("Otto"));
    broken->Failing(QStringLiteral("MobileTelephoneNumber"), QStringLiteral("Zugriff verweigert"));
    const fake::ScopedModel model(Contacts({broken}));
    EXPECT_THROW(ReadPhoneContacts(false, kToday), AutomationError);
}

TEST(PhoneList, SortsByLastNameThenFirstNameWithoutRegardToCase) {
    const auto named = [](const char *last, const char *first) {
        return PhoneContact{QString::fromUtf8(last), QString::fromUtf8(first), {}, {}, {}, {}};
    };
    // Ä sorts with A, so Ärger stands between Adler and Auer. The two names are compared one after
    // the other: joined, "meierhofanna" would come before "meierzoe". The two Zoes differ only in
    // case and keep their input order.
    const std::vector<PhoneContact> sorted = SortPhoneContacts(
        {named("Meierhof", "Anna"), named("meier", "Zoe"), named("Ärger", "Bernd"),
         named("Adler", "Otto"), named("Meier", "Zoe"), named("Auer", "Ute")},
        false);
    std::vector<QString> names;
    for (const PhoneContact &c : sorted)
        names.push_back(c.lastName + QLatin1Char(',') + c.firstName);
    // A last name comes before a longer one that begins with it; equal contacts all stay.
    EXPECT_EQ(names, (std::vector<QString>{"Adler,Otto", "Ärger,Bernd", "Auer,Ute", "meier,Zoe",
                                           "Meier,Zoe", "Meierhof,Anna"}));
}

// "ärger" keeps its small letter while "müller" becomes M, and an empty name gives a blank. The
// emoji takes two UTF-16 units, so the initial must be the whole character and not the first
// QChar.
TEST(PhoneList, InitialsUpperCaseOnlyTheLettersAToZ) {
    const std::pair<const char *, const char *> cases[] = {
        {"müller", "M"}, {"ärger", "ä"}, {"Ärger", "Ä"},
        {"", " "},       {"1&1", "1"},   {"\xF0\x9F\x98\x80 Emoji", "\xF0\x9F\x98\x80"}};
    for (const auto &[last, initial] : cases)
        EXPECT_EQ(PhoneInitial(QString::fromUtf8(last)), QString::fromUtf8(initial)) << last;
}

} // namespace
} // namespace wfw
