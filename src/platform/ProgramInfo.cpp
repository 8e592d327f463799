// Where the program lives.
#include "platform/ProgramInfo.h"

#include "common/TextHelpers.h"

#include <QCoreApplication>

namespace wfw {

QString ProgramDirectory() {
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

} // namespace wfw
