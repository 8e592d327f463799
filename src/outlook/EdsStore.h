// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's address book service (Evolution Data Server) as the store behind Outlook:
// its enabled address books and calendars are the folders.
#pragma once

#include "outlook/ItemStore.h"

#include <QDateTime>

namespace wfw {

// The service through the plugin beside the program, within about 2 s; nothing when the
// plugin, the service's libraries or the service itself are not there. A service that is
// there but does not answer gives a store without folders that names the trouble among its
// skipped files. A repeating appointment reports its first occurrence from notBefore on,
// within a year, as in the folder store.
StoreRef OpenEdsStore(const QDateTime &notBefore);

} // namespace wfw
