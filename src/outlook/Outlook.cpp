// "Outlook.Application" over the PIM store, and the availability probe.
#include "outlook/Outlook.h"

#include "outlook/OutlookObjects.h"
#include "outlook/PimStore.h"

#include <QFileInfo>

namespace wfw {
namespace {

class OutlookApplication : public AutomationObject {
  public:
    OutlookApplication(QString root, QDateTime notBefore)
        : root_(std::move(root)), notBefore_(std::move(notBefore)) {}

  protected:
    Variant Invoke(const QString &member, Access access, const VariantList &args) override {
        if (member == QLatin1String("getnamespace") && access != Access::Set) {
            const QString type = Arg(args, 0, member).ToText();
            if (type.compare(QLatin1String("MAPI"), Qt::CaseInsensitive) != 0)
                throw AutomationError(QStringLiteral("Unbekannter Namensraum: %1").arg(type));
            const QFileInfo info(root_);
            if (!info.isDir() || !info.isReadable() || !info.isExecutable())
                throw AutomationError(
                    QStringLiteral("Der Kontakt- und Kalenderordner %1 ist nicht lesbar")
                        .arg(root_));
            return MakeNamespaceObject(
                std::make_shared<OutlookStore>(info.absoluteFilePath(), notBefore_));
        }
        UnknownMember(member);
    }

  private:
    QString root_;
    QDateTime notBefore_;
};

OutlookFactory &Factory() {
    static OutlookFactory factory;
    return factory;
}

} // namespace

ObjectRef CreateOutlookApplication(const QString &root, const QDateTime &notBefore) {
    return std::make_shared<OutlookApplication>(root, notBefore);
}

ObjectRef CreateOutlookApplication(const QDate &today) {
    return CreateOutlookApplication(PimStoreRoot(), QDateTime(today.addDays(-1), QTime(0, 0)));
}

ScopedOutlookFactory::ScopedOutlookFactory(OutlookFactory factory)
    : previous_(std::move(Factory())) {
    Factory() = std::move(factory);
}

ScopedOutlookFactory::~ScopedOutlookFactory() {
    Factory() = std::move(previous_);
}

ObjectRef CreateOutlookObject(const QDate &today) {
    return Factory() ? Factory()(today) : CreateOutlookApplication(today);
}

QStringList SkippedFilesOf(const ObjectRef &nameSpace) {
    try {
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
