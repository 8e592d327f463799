// The folder of standard contact and calendar files that plays Outlook's store.
#pragma once

#include <QString>

namespace wfw {

// WIEGENFESTWACHT_PIM_DIR, else $XDG_DATA_HOME/wiegenfestwacht/pim.
QString PimStoreRoot();

} // namespace wfw
