// SPDX-License-Identifier: GPL-3.0-or-later
// Late-bound automation objects: members called by name, results as variants.
#include "outlook/Automation.h"

#include "outlook/Outlook.h"

namespace wfw {

// Converts automation values to the type a caller asks for and routes member access by name to the
// object behind it. Get, Call and Set lower-case the name and end in the single virtual Invoke,
// which an implementation answers by name and access kind. Conversions, missing arguments and
// unknown names or program identifiers fail with AutomationError.
int Variant::ToInt() const {
    if (const int *value = std::get_if<int>(&value_))
        return *value;
    if (const QString *text = std::get_if<QString>(&value_)) {
        bool ok = false;
        // Text counts when all of it is a number apart from outer blanks: " 12 " gives 12, while
        // "12a" falls through to the error below.
        const int value = text->trimmed().toInt(&ok);
        if (ok)
            return value;
    }
    if (IsEmpty())
        return 0;
    throw AutomationError(QStringLiteral("Typumwandlung in eine Zahl nicht möglich"));
}

QString Variant::ToText() const {
    if (const QString *text = std::get_if<QString>(&value_))
        return *text;
    if (const int *value = std::get_if<int>(&value_))
        return QString::number(*value);
    // A time of exactly midnight is taken for a plain date and left out: 5 March 2024 00:00 gives
    // "05.03.2024", one second later "05.03.2024 00:00:01".
    if (const QDateTime *date = std::get_if<QDateTime>(&value_))
        return date->toString(date->time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy")
                                                          : QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    if (IsEmpty())
        return {};
    throw AutomationError(QStringLiteral("Typumwandlung in einen Text nicht möglich"));
}

QDateTime Variant::ToDateTime() const {
    if (const QDateTime *date = std::get_if<QDateTime>(&value_))
        return *date;
    throw AutomationError(QStringLiteral("Typumwandlung in ein Datum nicht möglich"));
}

ObjectRef Variant::ToObject() const {
    // A null reference is refused like a wrong type, so callers can use the result without testing
    // it.
    if (const ObjectRef *object = std::get_if<ObjectRef>(&value_); object && *object)
        return *object;
    throw AutomationError(QStringLiteral("Der Wert ist kein Automatisierungsobjekt"));
}

Variant AutomationObject::Get(const QString &member) {
    return Invoke(member.toLower(), Access::Get, {});
}

Variant AutomationObject::Call(const QString &member, const VariantList &args) {
    return Invoke(member.toLower(), Access::Call, args);
}

void AutomationObject::Set(const QString &member, const Variant &value) {
    Invoke(member.toLower(), Access::Set, {value});
}

void AutomationObject::UnknownMember(const QString &member) {
    throw AutomationError(QStringLiteral("Unbekannter Name: %1").arg(member));
}

const Variant &AutomationObject::Arg(const VariantList &args, size_t index, const QString &member) {
    // Checked here so that an implementation can ask for an argument by index without first
    // counting args.
    if (index >= args.size())
        throw AutomationError(QStringLiteral("Zu wenige Parameter für %1").arg(member));
    return args[index];
}

ObjectRef CreateOleObject(const QString &progId, const QDate &today) {
    if (progId.compare(QLatin1String("Outlook.Application"), Qt::CaseInsensitive) == 0)
        return CreateOutlookObject(today);
    throw AutomationError(QStringLiteral("Ungültige Klassenzeichenfolge: %1").arg(progId));
}

} // namespace wfw
