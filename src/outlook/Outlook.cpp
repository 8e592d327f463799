// SPDX-License-Identifier: GPL-3.0-or-later
// "Outlook.Application" over the PIM store, and the availability probe.
#include "outlook/Outlook.h"

#include "common/ReminderSpan.h"
#include "outlook/EdsStore.h"
#include "outlook/OutlookObjects.h"
#include "outlook/PimStore.h"

#include <QFileInfo>

namespace wfw {
namespace {

// Builds the root object of the automation model and lets its creator be replaced. No store is
// opened when the object is made: GetNameSpace("MAPI") chooses between the folder and the
// desktop's address book, then wraps that store in a namespace object. CreateOutlookObject asks
// the factory held by Factory() first and falls back to the default application. The probe runs
// the same two steps and turns a failure into false.
class OutlookApplication : public AutomationObject {
  public:
    // desktopFallback: without the folder the desktop's address book service stands in.
    OutlookApplication(QString root, QDateTime notBefore, bool desktopFallback)
        : root_(std::move(root)), notBefore_(std::move(notBefore)),
          desktopFallback_(desktopFallback) {}

  protected:
    Variant Invoke(const QString &member, Access access, const VariantList &args) override {
        if (member == QLatin1String("getnamespace") && access != Access::Set) {
            const QString type = Arg(args, 0, member).ToText();
            if (type.compare(QLatin1String("MAPI"), Qt::CaseInsensitive) != 0)
                throw AutomationError(QStringLiteral("Unbekannter Namensraum: %1").arg(type));
            if (desktopFallback_) {
                if (StoreRef desktop = OpenEdsStore(notBefore_))
                    return MakeNamespaceObject(std::move(desktop));
                throw AutomationError(
                    QStringLiteral("Weder der Kontakt- und Kalenderordner %1 noch das "
                                   "Adressbuch des Desktops ist erreichbar")
                        .arg(root_));
            }
            const QFileInfo info(root_);
            // Entering a directory needs the execute bit as well as read. Checked here because the
            // store lists a folder it cannot find as empty, which would look like having no
            // contacts.
            if (!info.isDir() || !info.isReadable() || !info.isExecutable())
                throw AutomationError(
                    QStringLiteral("Der Kontakt- und Kalenderordner %1 ist nicht lesbar")
                        .arg(root_));
            // Each call makes a new store, so lists cached by an earlier namespace are not reused.
            return MakeNamespaceObject(MakeFileItemStore(
                std::make_shared<OutlookStore>(info.absoluteFilePath(), notBefore_)));
        }
        UnknownMember(member);
    }

  private:
    QString root_;
    QDateTime notBefore_;
    bool desktopFallback_;
};

OutlookFactory &Factory() {
    static OutlookFactory factory;
    return factory;
}

} // namespace

ObjectRef CreateOutlookApplication(const QString &root, const QDateTime &notBefore) {
    return std::make_shared<OutlookApplication>(root, notBefore, false);
}

ObjectRef CreateOutlookApplication(const QDate &today) {
    // The folder store when the user names one or has the default one; otherwise the
    // desktop's address book, where most users keep their contacts and calendars.
    const QString root = PimStoreRoot();
    // Decided once, at creation. A folder named in the variable rules the desktop out even if it
    // is missing, so GetNameSpace reports that folder instead of silently showing other contacts.
    const bool desktopFallback =
        qEnvironmentVariableIsEmpty("WIEGENFESTWACHT_PIM_DIR") && !QFileInfo::exists(root);
    return std::make_shared<OutlookApplication>(
        root, QDateTime(kAppointmentDays.FirstDay(today), QTime(0, 0)), desktopFallback);
}

ScopedOutlookFactory::ScopedOutlookFactory(OutlookFactory factory)
    : previous_(std::move(Factory())) {
    // A moved-from std::function has an unspecified value, so this assignment is needed even for
    // an empty factory. Nested scopes must end in reverse order to restore the right one.
    Factory() = std::move(factory);
}

ScopedOutlookFactory::~ScopedOutlookFactory() {
    Factory() = std::move(previous_);
}

ObjectRef CreateOutlookObject(const QDate &today) {
    // A replacement that wants the default object must call CreateOutlookApplication; calling back
    // here would recurse.
    return Factory() ? Factory()(today) : CreateOutlookApplication(today);
}

QStringList SkippedFilesOf(const ObjectRef &nameSpace) {
    try {
        // Without SkipEmptyParts an empty text would give one empty entry instead of none.
        return nameSpace->Get(QStringLiteral("SkippedFiles"))
            .ToText()
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } catch (const AutomationError &) {
        return {};
    }
}

bool OutlookAvailable() {
    try {
        ObjectRef application = CreateOleObject(QStringLiteral("Outlook.Application"), QDate());
        ObjectRef mapi = application->Call(QStringLiteral("GetNameSpace"), {"MAPI"}).ToObject();
        mapi.reset();
        application.reset();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace wfw
