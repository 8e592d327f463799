// Where the program lives.
#include "platform/ProgramInfo.h"

#include "common/TextHelpers.h"

#include <QCoreApplication>

namespace wfw {

QString ProgramDirectory() {
    return AddBackslash(QCoreApplication::applicationDirPath());
}

} // namespace wfw
