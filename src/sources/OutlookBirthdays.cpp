// SPDX-License-Identifier: GPL-3.0-or-later
// Birthday record lines from the contacts of Outlook's default contacts folder.
#include "sources/OutlookBirthdays.h"

#include "common/DateHelpers.h"
#include "common/RecordLine.h"
#include "common/TextHelpers.h"
#include "icalvcard/ContactCard.h"
#include "outlook/Automation.h"
#include "outlook/Outlook.h"
#include "outlook/OutlookConstants.h"
#include "sources/ListFiles.h"

namespace wfw {
namespace {

// The store reports a birthday without year in a year of its own; the record lines know
// that case as the year 0000. A birth year still to come gives no age either.
QString BirthdayText(const QDate &birthday, const QDate &today) {
    if (birthday.year() == kBirthdayYearUnknown || birthday.year() > today.year())
        return RecordDateWithoutYear(birthday);
    return FormatDateDMY(birthday);
}

// The gender field and first and last name; a contact without either name by the name it is
// filed under (its full name, its company, else what the store calls it), so that the
// reminder names it. A full name that begins with its salutation says it once.
QString ReminderPerson(const ObjectRef &contact, const QString &field, const QString &first,
                       const QString &last) {
    if (first.isEmpty() && last.isEmpty()) {
        const QString shown = contact->Get(QStringLiteral("FileAs")).ToText().trimmed();
        if (!field.trimmed().isEmpty() && shown.startsWith(field))
            return shown;
        if (!shown.isEmpty())
            return field + shown;
    }
    return field + first + QLatin1Char(' ') + last;
}

} // namespace

QString BirthdayGenderField(const QString &gender, const QString &fullName) {
    QString result = gender;
    const QString upper = UpperAscii(fullName);
    if (result == QLatin1String("0") &&
        (fullName.contains(QLatin1String("Herr")) || upper.contains(QLatin1String("LIEBER"))))
        result = QStringLiteral("2");
    if (fullName.contains(QLatin1String("Frau")) ||
        (upper.contains(QLatin1String("LIEBE")) && !upper.contains(QLatin1String("LIEBER"))))
        result = QStringLiteral("1");
    if (result == QLatin1String("2"))
        return QStringLiteral("Herr ");
    if (result == QLatin1String("1"))
        return QStringLiteral("Frau ");
    if (result == QLatin1String("0"))
        return QString(5, QLatin1Char(' '));
    return {};
}

namespace {

// Hands each contact of the default contacts folder to fn, one after the other as Outlook
// hands them out, so that none need be held at once; then what the store skipped, where asked.
template <typename Fn> void ForEachContact(const QDate &today, QStringList *skippedFiles, Fn &&fn) {
    ObjectRef application = CreateOleObject(QStringLiteral("Outlook.Application"), today);
    ObjectRef mapi = application->Call(QStringLiteral("GetNameSpace"), {"MAPI"}).ToObject();
    ObjectRef folder =
        mapi->Call(QStringLiteral("GetDefaultFolder"), {olFolderContacts}).ToObject();
    const ObjectRef items = folder->Get(QStringLiteral("Items")).ToObject();
    for (Variant item = items->Call(QStringLiteral("GetFirst")); !item.IsEmpty();
         item = items->Call(QStringLiteral("GetNext"))) {
        const ObjectRef contact = item.ToObject();
        if (contact->Get(QStringLiteral("Class")).ToInt() == olContact)
            fn(contact);
    }
    if (skippedFiles)
        *skippedFiles << SkippedFilesOf(mapi);

    folder.reset();
    mapi.reset();
    application.reset();
}

} // namespace

void ReadOutlookBirthdays(QStringList &list, const QDate &today, QStringList *skippedFiles,
                          const BirthdayDays *days) {
    ForEachContact(today, skippedFiles, [&](const ObjectRef &contact) {
        const QString fullName = contact->Get(QStringLiteral("Fullname")).ToText();
        const QString gender = contact->Get(QStringLiteral("Gender")).ToText().trimmed();
        const QString first = contact->Get(QStringLiteral("FirstName")).ToText().trimmed();
        const QString last = contact->Get(QStringLiteral("LastName")).ToText().trimmed();
        const QString field = BirthdayGenderField(gender, fullName);
        const QDate birthday = contact->Get(QStringLiteral("Birthday")).ToDateTime().date();
        if (FormatDateDMY(birthday) == QLatin1String("01.01.4501"))
            return;
        QString line = BirthdayText(birthday, today) + QLatin1Char(' ') +
                       ReminderPerson(contact, field, first, last);
        if (!days || days->MayRemind(line))
            list << std::move(line);
    });
}

std::vector<UnreadableBirthday> UnreadableContactBirthdays(const QDate &today) {
    std::vector<UnreadableBirthday> found;
    ForEachContact(today, nullptr, [&found](const ObjectRef &contact) {
        const QString value = contact->Get(QStringLiteral("UnreadableBirthday")).ToText();
        if (value.isEmpty())
            return;
        QString name = (contact->Get(QStringLiteral("FirstName")).ToText().trimmed() +
                        QLatin1Char(' ') + contact->Get(QStringLiteral("LastName")).ToText())
                           .trimmed();
        if (name.isEmpty())
            name = contact->Get(QStringLiteral("Fullname")).ToText().trimmed();
        found.push_back({name, contact->Get(QStringLiteral("SourceFile")).ToText(), value});
    });
    return found;
}

} // namespace wfw
