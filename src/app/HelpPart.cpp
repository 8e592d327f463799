// SPDX-License-Identifier: GPL-3.0-or-later
// The help PDF's view in the configuration window: a part of its own, opened when the help
// is first shown, so that the PDF libraries are not loaded before the window is painted.
#include "platform/ProgramParts.h"
#include "ui/HelpView.h"

extern "C" QWidget *WiegenfestwachtHilfe(QWidget *parent) {
    // The part's signature is the one the window looks for.
    [[maybe_unused]] const wfw::HelpPartEntry self = &WiegenfestwachtHilfe;
    return new wfw::HelpView(parent);
}
