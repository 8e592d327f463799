// "Outlook.Application" over the PIM store, and the availability probe.
#include "outlook/Outlook.h"

#include "outlook/PimStore.h"

#include <QDir>
#include <QFileInfo>

namespace wfw {
namespace {

// The "MAPI" namespace: the store root and what lies below it.
class OutlookNamespace : public AutomationObject {
  public:
    explicit OutlookNamespace(QString root) : root_(std::move(root)) {}

  protected:
    Variant Invoke(const QString &member, Access, const VariantList &) override {
        UnknownMember(member);
    }

  private:
    QString root_;
};

class OutlookApplication : public AutomationObject {
  protected:
    Variant Invoke(const QString &member, Access access, const VariantList &args) override {
        if (member == QLatin1String("getnamespace") && access == Access::Call) {
            const QString type = Arg(args, 0, member).ToText();
            if (type.compare(QLatin1String("MAPI"), Qt::CaseInsensitive) != 0)
                throw AutomationError(QStringLiteral("Unbekannter Namensraum: %1").arg(type));
            const QString root = PimStoreRoot();
            const QFileInfo info(root);
            if (!info.isDir() || !info.isReadable() || !info.isExecutable())
                throw AutomationError(
                    QStringLiteral("Der Kontakt- und Kalenderordner %1 ist nicht lesbar").arg(root));
            return ObjectRef(std::make_shared<OutlookNamespace>(root));
        }
        UnknownMember(member);
    }
};

} // namespace

ObjectRef CreateOutlookApplication() { return std::make_shared<OutlookApplication>(); }

bool OutlookAvailable() {
    try {
        ObjectRef application = CreateOleObject(QStringLiteral("Outlook.Application"));
        ObjectRef mapi = application->Call(QStringLiteral("GetNameSpace"), {"MAPI"}).ToObject();
        mapi.reset();
        application.reset();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace wfw
