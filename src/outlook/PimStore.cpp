// The folder of standard contact and calendar files that plays Outlook's store.
#include "outlook/PimStore.h"

#include <QDir>
#include <QtGlobal>

namespace wfw {

QString PimStoreRoot() {
    const QString configured = qEnvironmentVariable("WIEGENFESTWACHT_PIM_DIR");
    if (!configured.isEmpty())
        return configured;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QLatin1String("/.local/share");
    return dataHome + QLatin1String("/wiegenfestwacht/pim");
}

} // namespace wfw
