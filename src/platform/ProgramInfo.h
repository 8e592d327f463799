// Where the program lives.
#pragma once

#include <QString>

namespace wfw {

// The folder of the program file with a trailing separator.
QString ProgramDirectory();

} // namespace wfw
