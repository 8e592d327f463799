// SPDX-License-Identifier: GPL-3.0-or-later
// Outlook's numbers, as its automation takes and reports them, under Outlook's own names.
#pragma once

namespace wfw {

// A folder's DefaultItemType: the kind of item it holds.
enum OlItemType : int { olMailItem = 0, olAppointmentItem = 1, olContactItem = 2 };

// An object's Class.
enum OlObjectClass : int { olFolder = 2, olAppointment = 26, olContact = 40 };

// The argument of the namespace's GetDefaultFolder.
enum OlDefaultFolders : int { olFolderCalendar = 9, olFolderContacts = 10 };

} // namespace wfw
