// SPDX-License-Identifier: GPL-3.0-or-later
// A contact as the address book holds it: its fields read from a card, its gender written back.
#include "icalvcard/ContactCard.h"

#include "common/TextHelpers.h"

#include <QUrl>

namespace wfw {
namespace {

// The gender properties address books write, in the order they are trusted.
const QStringList kGenderNames = {QStringLiteral("GENDER"), QStringLiteral("X-GENDER"),
                                  QStringLiteral("X-WAB-GENDER")};

bool IsGenderProperty(const VCardProperty &property) {
    return kGenderNames.contains(property.name);
}

// A telephone number: "tel:" URIs give the bare number, without their own parameters.
QString PhoneNumber(const VCardProperty &property) {
    QString number = property.Text().trimmed();
    if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        number = number.mid(4);
        // The parameters are cut off before percent-decoding, so an encoded semicolon (%3B) inside
        // the number does not count as their start. "tel:+49-30-123;ext=5" gives "+49-30-123".
        if (const qsizetype semicolon = number.indexOf(QLatin1Char(';')); semicolon >= 0)
            number.truncate(semicolon);
        if (number.contains(QLatin1Char('%')))
            number = QUrl::fromPercentEncoding(number.toUtf8());
    }
    return number.trimmed();
}

// Files a number under the first of cell, home and work that its types name, and keeps the first
// non-empty number of each kind. A number with none of these types is dropped.
void TakePhone(const VCardProperty &property, ContactFields &fields) {
    // Tested first, because a fax number typed "work" as well would otherwise become the business
    // phone.
    if (property.HasType(QStringLiteral("fax")) || property.HasType(QStringLiteral("pager")))
        return;
    QString *target = nullptr;
    if (property.HasType(QStringLiteral("cell")))
        target = &fields.mobilePhone;
    else if (property.HasType(QStringLiteral("home")))
        target = &fields.homePhone;
    else if (property.HasType(QStringLiteral("work")))
        target = &fields.businessPhone;
    // Once a mobile number is there, a second one typed both "cell" and "home" is dropped; it does
    // not move on to the home field.
    if (target && target->isEmpty())
        *target = PhoneNumber(property);
}

// Apple's address book writes a birthday without year with a stand-in year and names that
// year in X-APPLE-OMIT-YEAR: such a year is none.
QDate WithoutOmittedYear(const QDate &birthday, const VCardProperty &property) {
    const QStringList omitted = property.Param(QStringLiteral("X-APPLE-OMIT-YEAR"));
    // The year counts as omitted when it equals the parameter's first value: 1904-12-14 with the
    // parameter 1904 becomes 1604-12-14, while 1980-12-14 with the same parameter stays as it is.
    if (omitted.isEmpty() || DigitsValue(omitted.first()) != birthday.year())
        return birthday;
    const QDate unknown(kBirthdayYearUnknown, birthday.month(), birthday.day());
    return unknown.isValid() ? unknown : birthday;
}

} // namespace

// Brings both forms down to a year and four digits of month and day, so that one check at the end
// covers them. "19801214T080000" gives 1980 and "1214"; "--1214" gives kBirthdayYearUnknown and
// "1214".
std::optional<QDate> ParseCardBirthday(QStringView value) {
    value = value.trimmed();
    if (const qsizetype t = value.indexOf(QLatin1Char('T')); t >= 0)
        value = value.left(t);
    int year = kBirthdayYearUnknown;
    QString digits;
    if (value.startsWith(QLatin1String("--"))) {
        // Day and month only: --12-14 or --1214.
        digits = value.mid(2).toString().remove(QLatin1Char('-'));
        if (digits.size() != 4)
            return std::nullopt;
    } else {
        // With the dashes gone, 1980-12-14 and 19801214 are the same eight digits; a value without
        // a day, such as 1980-12, leaves six and gives nothing.
        digits = value.toString().remove(QLatin1Char('-'));
        if (digits.size() != 8)
            return std::nullopt;
        year = DigitsAt(digits, 0, 4);
        digits = digits.mid(4);
        // Refused here because QDate accepts negative years, so the isValid() test below would let
        // one through.
        if (year < 0)
            return std::nullopt;
        // Year 0000 is how some address books write a birthday whose year nobody knows.
        if (year == 0)
            year = kBirthdayYearUnknown;
    }
    const int month = DigitsAt(digits, 0, 2);
    const int day = DigitsAt(digits, 2, 2);
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Looks at the first component alone, in lower case, so "M;text" is read as "m". A value that is
// not listed gives "0", the same as no gender.
QString GenderFromCard(const VCardProperty &property) {
    const QString value = property.Components().value(0).trimmed().toLower();
    // This property is expected to hold the digits ContactFields uses, so "1" and "2" pass
    // unchanged and words are not looked at.
    if (property.name == QLatin1String("X-WAB-GENDER"))
        return value == QLatin1String("1") || value == QLatin1String("2") ? value
                                                                          : QStringLiteral("0");
    if (value == QLatin1String("m") || value == QLatin1String("male") ||
        value == QLatin1String("männlich"))
        return QStringLiteral("2");
    if (value == QLatin1String("f") || value == QLatin1String("female") ||
        value == QLatin1String("w") || value == QLatin1String("weiblich"))
        return QStringLiteral("1");
    return QStringLiteral("0");
}

// Goes through the properties once, in card order. A text field is filled only while it is still
// empty, so its first non-empty value wins; the gender goes by rank instead and is settled after
// the loop, since a better property may come last.
ContactFields ReadContactFields(const VCard &card) {
    ContactFields fields;
    const VCardProperty *gender = nullptr;
    for (const VCardProperty &property : card.properties) {
        const QString &name = property.name;
        if (name == QLatin1String("FN") && fields.fullName.isEmpty()) {
            fields.fullName = property.Text();
        } else if (name == QLatin1String("N") && fields.firstName.isEmpty() &&
                   fields.lastName.isEmpty()) {
            // N gives the family name first, and value() returns an empty string for an absent
            // part. Both names had to be empty to get here, so a second N cannot mix its parts
            // with those of the first.
            const QStringList parts = property.Components();
            fields.lastName = parts.value(0);
            fields.firstName = parts.value(1);
        } else if (name == QLatin1String("TITLE") && fields.title.isEmpty()) {
            fields.title = property.Text();
        } else if (name == QLatin1String("ORG") && fields.companyName.isEmpty()) {
            fields.companyName = property.Components().value(0);
        } else if (name == QLatin1String("TEL")) {
            TakePhone(property, fields);
        } else if (name == QLatin1String("EMAIL") && fields.email.isEmpty()) {
            fields.email = property.Text().trimmed();
        } else if (name == QLatin1String("BDAY") && fields.birthday == NoBirthday()) {
            // An unreadable BDAY leaves birthday at NoBirthday(), so a later BDAY can still fill
            // it; unreadableBirthday keeps the first unreadable text even then.
            if (const auto date = ParseCardBirthday(property.Text()))
                fields.birthday = WithoutOmittedYear(*date, property);
            else if (fields.unreadableBirthday.isEmpty())
                fields.unreadableBirthday = property.Text();
        } else if (IsGenderProperty(property)) {
            // The lower index wins: GENDER displaces an X-GENDER found earlier. Between equal
            // names the earlier one stays, as the comparison is strict.
            if (!gender || kGenderNames.indexOf(name) < kGenderNames.indexOf(gender->name))
                gender = &property;
        }
    }
    if (gender)
        fields.gender = GenderFromCard(*gender);
    return fields;
}

QString ContactDisplayName(const ContactFields &fields) {
    // Trimming the joined name removes the space left when one half is missing. With both halves
    // empty nothing remains, and the organisation gets its turn.
    for (const QString &name :
         {fields.fullName,
          fields.firstName.trimmed() + QLatin1Char(' ') + fields.lastName.trimmed(),
          fields.companyName})
        if (const QString shown = name.trimmed(); !shown.isEmpty())
            return shown;
    return {};
}

// The positions begin, end and endLine are applied to text directly, so card must have been read
// from this very text.
QString WithCardGender(const QString &text, const VCard &card, const QString &gender) {
    const bool version4 = card.version.startsWith(QLatin1String("4"));
    const VCardProperty *first = nullptr;
    QList<const VCardProperty *> others;
    for (const VCardProperty &property : card.properties) {
        if (!IsGenderProperty(property))
            continue;
        // Card order decides which property is replaced, whatever its name, unlike in
        // ReadContactFields, which goes by kGenderNames.
        if (first)
            others << &property;
        else
            first = &property;
    }

    QString value;
    if (version4) {
        QString identity;
        // What follows the sex in a GENDER value is kept: "M;text" set to "1" becomes "F;text".
        // Set to "0" it becomes ";text", so the line stays although the sex is gone.
        if (first && first->name == QLatin1String("GENDER")) {
            const qsizetype semicolon = first->value.indexOf(QLatin1Char(';'));
            if (semicolon >= 0)
                identity = first->value.mid(semicolon);
        }
        const QString sex = gender == QLatin1String("2")   ? QStringLiteral("M")
                            : gender == QLatin1String("1") ? QStringLiteral("F")
                                                           : QString();
        if (!sex.isEmpty() || !identity.isEmpty())
            value = QStringLiteral("GENDER:") + sex + identity;
    } else if (gender == QLatin1String("2")) {
        value = QStringLiteral("X-GENDER:Male");
    } else if (gender == QLatin1String("1")) {
        value = QStringLiteral("X-GENDER:Female");
    }

    // Replace from the back so that the earlier positions stay valid.
    QString result = text;
    for (auto it = others.crbegin(); it != others.crend(); ++it)
        result.remove((*it)->begin, (*it)->end - (*it)->begin);
    if (first) {
        // Keep the line break the old line had (the last line of a file may have none).
        const QString oldLine = text.mid(first->begin, first->end - first->begin);
        qsizetype textEnd = oldLine.size();
        while (textEnd > 0 && (oldLine.at(textEnd - 1) == QLatin1Char('\n') ||
                               oldLine.at(textEnd - 1) == QLatin1Char('\r')))
            --textEnd;
        // A group prefix such as "item1." is carried over to the new line; the old line's
        // parameters are not.
        const QString group = first->group.isEmpty() ? QString() : first->group + QLatin1Char('.');
        // An empty value drops the line break along with the line, so no blank line is left in the
        // card.
        const QString replacement =
            value.isEmpty() ? QString() : group + value + oldLine.mid(textEnd);
        result.replace(first->begin, first->end - first->begin, replacement);
    } else if (!value.isEmpty()) {
        // A card cut off before its END line may lack the last line break.
        const bool needsBreak = !card.complete && card.endLine > 0 &&
                                result.at(card.endLine - 1) != QLatin1Char('\n') &&
                                result.at(card.endLine - 1) != QLatin1Char('\r');
        // Without a gender property nothing was removed above, so endLine, a position in text,
        // still fits result.
        result.insert(card.endLine,
                      (needsBreak ? card.lineBreak : QString()) + value + card.lineBreak);
    }
    return result;
}

} // namespace wfw
