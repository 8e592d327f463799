// SPDX-License-Identifier: GPL-3.0-or-later
// Late-bound automation objects: members called by name, results as variants.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

namespace wfw {

class AutomationObject;
using ObjectRef = std::shared_ptr<AutomationObject>;

// An error of an automation call; what() is a German message.
class AutomationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    explicit AutomationError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The value of a member: nothing, an integer, a text, a date-time or an object.
class Variant {
  public:
    Variant() = default;
    Variant(int value) : value_(value) {}
    Variant(const QString &value) : value_(value) {}
    Variant(const char *value) : value_(QString::fromUtf8(value)) {}
    Variant(const QDateTime &value) : value_(value) {}
    Variant(ObjectRef value) : value_(std::move(value)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    // Conversions as automation does them; an impossible one throws AutomationError.
    int ToInt() const;
    QString ToText() const;
    QDateTime ToDateTime() const;
    ObjectRef ToObject() const;

  private:
    std::variant<std::monostate, int, QString, QDateTime, ObjectRef> value_;
};

using VariantList = std::vector<Variant>;

class AutomationObject : public std::enable_shared_from_this<AutomationObject> {
  public:
    virtual ~AutomationObject() = default;

    // Member names are matched without regard to case.
    Variant Get(const QString &member);
    Variant Call(const QString &member, const VariantList &args = {});
    void Set(const QString &member, const Variant &value);

    enum class Access { Get, Call, Set };

  protected:
    // memberLower is the member name in lower case; for Set, args holds the value.
    virtual Variant Invoke(const QString &memberLower, Access access, const VariantList &args) = 0;
    [[noreturn]] static void UnknownMember(const QString &member);
    // The argument at index, or an error naming the member.
    static const Variant &Arg(const VariantList &args, size_t index, const QString &member);
};

// Creates the automation object of a program identifier ("Outlook.Application"); today is
// the caller's, for what the program behind it reckons from the current day.
ObjectRef CreateOleObject(const QString &progId, const QDate &today);

} // namespace wfw
