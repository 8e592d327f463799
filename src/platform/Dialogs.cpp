// Every modal interaction of the program goes through this interface.
#include "platform/Dialogs.h"

#include "platform/TerminalDialogs.h"

namespace wfw {
namespace {
Dialogs *g_dialogs = nullptr;
} // namespace

Dialogs &dialogs() {
    static TerminalDialogs terminal;
    return g_dialogs ? *g_dialogs : terminal;
}

void SetDialogs(Dialogs *dialogs) {
    g_dialogs = dialogs;
}

} // namespace wfw
