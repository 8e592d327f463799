// SPDX-License-Identifier: GPL-3.0-or-later
// The printable phone list: the contacts of Outlook's default contacts folder in
// alphabetical order under their initials, as plain text, RTF or LaTeX.
#include "lists/PhoneList.h"

#include "Resources.h"
#include "common/DateHelpers.h"
#include "common/GermanOrder.h"
#include "common/TextHelpers.h"
#include "lists/ListEscapes.h"
#include "lists/ListTexts.h"
#include "outlook/Automation.h"
#include "outlook/OutlookConstants.h"

#include <algorithm>
#include <array>

namespace wfw {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The initial before the first contact: the character before "A".
const QString kNoInitial = QStringLiteral("@");

QString ContactText(const ObjectRef &contact, const char *member) {
    return TrimControl(contact->Get(QString::fromLatin1(member)).ToText());
}

// The first character of a text, both halves of a surrogate pair together.
QString FirstCharacter(const QString &text) {
    if (text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return text.left(2);
    return text.left(1);
}

// The contact as one line of text, which orders the list.
QString SortLine(const PhoneContact &c, bool withEmail) {
    QStringList fields = {c.lastName, c.firstName, c.homePhone, c.businessPhone, c.mobilePhone};
    if (withEmail)
        fields << c.email;
    return fields.join(QLatin1Char('$'));
}

QStringList TxtList(const std::vector<PhoneContact> &contacts, bool withEmail) {
    // The continuation lines start under "privat": the initial's three characters and the
    // 25 of the name.
    const QString indent(28, QLatin1Char(' '));
    QStringList lines;
    lines.reserve(qsizetype(contacts.size()));
    QString shown = kNoInitial;
    for (const PhoneContact &c : contacts) {
        // A long name is not cut; the label then follows it directly.
        QString entry =
            (c.lastName + QStringLiteral(", ") + c.firstName).leftJustified(25, QLatin1Char(' ')) +
            list_texts::kHomePhoneLabel + c.homePhone + kCrLf + indent +
            list_texts::kBusinessPhoneLabel + c.businessPhone + kCrLf + indent +
            list_texts::kMobilePhoneLabel + c.mobilePhone + kCrLf;
        if (withEmail)
            entry += indent + list_texts::kEmailLabel + c.email + kCrLf;
        // The entry's first character: that of the last name, or the comma without one.
        const QString initial =
            c.lastName.isEmpty() ? QStringLiteral(",") : PhoneInitial(c.lastName);
        if (initial != shown) {
            entry = initial + QStringLiteral("  ") + entry;
            shown = initial;
        } else {
            entry = QStringLiteral("   ") + entry;
        }
        lines << entry;
    }
    return lines;
}

QStringList RtfList(const std::vector<PhoneContact> &contacts, bool withEmail) {
    QStringList lines = ResourceTextLines(QStringLiteral("TEXT"), QStringLiteral("TLHEAD"));
    lines << (withEmail
                  ? QStringLiteral(R"(privat\par\fs16 dienstlich\par Handy\par E-Mail\cell\row)")
                  : QStringLiteral(R"(privat\par\fs16 dienstlich\par Handy\cell\row)"));
    const QStringList row = ResourceTextLines(QStringLiteral("TEXT"), QStringLiteral("TLROW"));
    QString shown = kNoInitial;
    for (const PhoneContact &c : contacts) {
        lines << row;
        const QString initial = PhoneInitial(c.lastName);
        if (initial != shown) {
            lines << QStringLiteral(R"(\b\fs24 )") + EscapeRtfUmlauts(initial) +
                         QStringLiteral(R"(\b0\cell)");
            shown = initial;
        } else {
            lines << QStringLiteral(R"(\b\fs24  \b0\cell)");
        }
        lines << QStringLiteral(R"(\fs20 )") + EscapeRtfUmlauts(c.lastName) +
                     QStringLiteral(R"(\par\fs16 )") + EscapeRtfUmlauts(c.firstName) +
                     QStringLiteral(R"(\cell)");
        lines << QStringLiteral(R"(\fs20 )") + EscapeRtfUmlauts(c.homePhone) +
                     QStringLiteral(R"(\par\fs16 )") + EscapeRtfUmlauts(c.businessPhone) +
                     QStringLiteral(R"(\par )") + EscapeRtfUmlauts(c.mobilePhone);
        if (withEmail)
            lines << QStringLiteral(R"(\par )") + EscapeRtfUmlauts(c.email);
        lines << QStringLiteral(R"(\cell\row )");
    }
    lines << QStringLiteral("}");
    return lines;
}

// The characters of a name and of a number or address that fit their table columns, two
// contacts side by side on a landscape page.
constexpr qsizetype kTexNameWidth = 36;
constexpr qsizetype kTexNumberWidth = 28;

// The four table lines of a contact, three cells each: initial, last name and private
// number; first name and business number; the mobile number; the e-mail address. A name or
// number too long for its column wraps to further rows of its line.
using TexParts = std::array<QStringList, 4>;

QStringList TexList(const std::vector<PhoneContact> &contacts, bool withEmail, const QDate &today,
                    bool *replaced) {
    const auto escape = [replaced](const QString &text) {
        return EscapeTexSpecials(text, replaced);
    };
    // The line's first row begins with first; each row holds a piece of name and number.
    const auto rows = [replaced](const QString &first, const QString &name, const QString &number) {
        const QStringList names = EscapedTexLines(name, kTexNameWidth, replaced);
        const QStringList numbers = EscapedTexLines(number, kTexNumberWidth, replaced);
        QStringList result;
        for (qsizetype r = 0; r < std::max(names.size(), numbers.size()); ++r)
            result << (r == 0 ? first : QStringLiteral(" & ")) +
                          (r < names.size() ? names.at(r) : QString()) + QStringLiteral(" & ") +
                          (r < numbers.size() ? numbers.at(r) : QString());
        return result;
    };
    std::vector<TexParts> parts;
    parts.reserve(contacts.size());
    QString shown = kNoInitial;
    for (const PhoneContact &c : contacts) {
        const QString initial = PhoneInitial(c.lastName);
        QString prefix = QStringLiteral(" & ");
        if (initial != shown) {
            prefix = escape(initial) + prefix;
            shown = initial;
        }
        parts.push_back({rows(prefix, c.lastName, c.homePhone),
                         rows(QStringLiteral(" &"), c.firstName, c.businessPhone),
                         rows(QStringLiteral(" &"), QString(), c.mobilePhone),
                         rows(QStringLiteral(" &"), QString(), withEmail ? c.email : QString())});
    }

    QStringList lines = TexHead();
    lines << QStringLiteral(R"(\begin{landscape})")
          << QStringLiteral(R"(\begin{longtable}{|l|l|l|l|l|l|})") << QStringLiteral(R"(\hline)")
          << QStringLiteral(R"(\multicolumn{6}{|c|}{}\\)")
          << QStringLiteral(R"(\multicolumn{6}{|c|}{\Large\textbf{Telefonliste - Stand %1}}\\)")
                 .arg(FormatDateDMY(today))
          << QStringLiteral(R"(\multicolumn{6}{|c|}{}\\)") << QStringLiteral(R"(\hline)");
    // The left half of the contacts down the left side, the rest beside them.
    const size_t n = parts.size();
    const size_t k = (n + 1) / 2;
    const QString noRow = QStringLiteral(" & & ");
    for (size_t j = 0; j < k; ++j) {
        for (size_t p = 0; p < 4; ++p) {
            const QStringList &left = parts[j][p];
            if (k + j >= n) {
                for (const QString &row : left)
                    lines << row + QStringLiteral(R"(&&\\)");
                continue;
            }
            const QStringList &right = parts[k + j][p];
            for (qsizetype r = 0; r < std::max(left.size(), right.size()); ++r)
                lines << (r < left.size() ? left.at(r) : noRow) + QStringLiteral(" & ") +
                             (r < right.size() ? right.at(r) : noRow) + QStringLiteral(R"(\\)");
        }
        lines << QStringLiteral(R"(\hline)");
    }
    lines << QStringLiteral(R"(\end{longtable})") << QStringLiteral(R"(\end{landscape})")
          << QStringLiteral(R"(\end{document})");
    return lines;
}

} // namespace

std::vector<PhoneContact> ReadPhoneContacts(bool withEmail, const QDate &today) {
    ObjectRef application = CreateOleObject(QStringLiteral("Outlook.Application"), today);
    ObjectRef mapi = application->Call(QStringLiteral("GetNameSpace"), {"MAPI"}).ToObject();
    ObjectRef folder =
        mapi->Call(QStringLiteral("GetDefaultFolder"), {olFolderContacts}).ToObject();

    std::vector<PhoneContact> contacts;
    const ObjectRef items = folder->Get(QStringLiteral("Items")).ToObject();
    const int count = items->Get(QStringLiteral("Count")).ToInt();
    for (int i = 1; i <= count; ++i) {
        const ObjectRef item = items->Call(QStringLiteral("Item"), {i}).ToObject();
        if (item->Get(QStringLiteral("Class")).ToInt() != olContact)
            continue;
        PhoneContact contact;
        contact.firstName = ContactText(item, "FirstName");
        contact.lastName = ContactText(item, "LastName");
        if (contact.lastName.isEmpty())
            contact.lastName = ContactText(item, "CompanyName");
        // A contact without name or company is listed under the name it is filed under.
        if (contact.lastName.isEmpty() && contact.firstName.isEmpty())
            contact.lastName = ContactText(item, "FileAs");
        contact.homePhone = ContactText(item, "HomeTelephoneNumber");
        contact.businessPhone = ContactText(item, "BusinessTelephoneNumber");
        contact.mobilePhone = ContactText(item, "MobileTelephoneNumber");
        if (withEmail)
            contact.email = ContactText(item, "Email1Address");
        contacts.push_back(std::move(contact));
    }

    folder.reset();
    mapi.reset();
    application.reset();
    return contacts;
}

std::vector<PhoneContact> SortPhoneContacts(std::vector<PhoneContact> contacts, bool withEmail) {
    GermanOrder order;
    // Fields joined by "$" as whole lines, so that a last name sorts before a longer one
    // that begins with it; the values themselves are kept apart and stay whole.
    std::vector<std::pair<QString, size_t>> keyed;
    keyed.reserve(contacts.size());
    for (size_t i = 0; i < contacts.size(); ++i)
        keyed.emplace_back(SortLine(contacts[i], withEmail), i);
    std::stable_sort(keyed.begin(), keyed.end(), [&order](const auto &a, const auto &b) {
        return order.Compare(a.first, b.first) < 0;
    });
    std::vector<PhoneContact> sorted;
    sorted.reserve(contacts.size());
    for (const auto &entry : keyed)
        sorted.push_back(std::move(contacts[entry.second]));
    return sorted;
}

QString PhoneInitial(const QString &lastName) {
    if (lastName.isEmpty())
        return QStringLiteral(" ");
    return UpperAscii(FirstCharacter(lastName));
}

QByteArray BuildPhoneList(std::vector<PhoneContact> contacts, ListFormat format, bool withEmail,
                          const QDate &today, bool *charactersReplaced) {
    const std::vector<PhoneContact> sorted = SortPhoneContacts(std::move(contacts), withEmail);
    switch (format) {
    case ListFormat::Rtf:
        return ListFileBytes(RtfList(sorted, withEmail));
    case ListFormat::Tex:
        return ListFileBytes(TexList(sorted, withEmail, today, charactersReplaced));
    case ListFormat::Txt:
        break;
    }
    return ListFileBytes(TxtList(sorted, withEmail));
}

} // namespace wfw
