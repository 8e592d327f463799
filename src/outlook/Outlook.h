// "Outlook.Application" over the PIM store, and the availability probe.
#pragma once

#include "outlook/Automation.h"

namespace wfw {

// The application object; its GetNameSpace("MAPI") opens the store.
ObjectRef CreateOutlookApplication();

// Opens a connection (application and "MAPI" namespace) and releases it; true when both
// steps succeed. Never throws, shows nothing.
bool OutlookAvailable();

} // namespace wfw
