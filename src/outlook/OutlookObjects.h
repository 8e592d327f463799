// SPDX-License-Identifier: GPL-3.0-or-later
// The automation objects of the store: folders, collections, contacts and appointments.
#pragma once

#include "outlook/Automation.h"
#include "outlook/ItemStore.h"

namespace wfw {

// The "MAPI" namespace: Folders (the store's top folders), GetDefaultFolder and GetItemFromID
// (a contact by its EntryID).
ObjectRef MakeNamespaceObject(StoreRef store);
// A folder: Name, Folders, Items, DefaultItemType, Class.
ObjectRef MakeFolderObject(StoreRef store, QString folder);

} // namespace wfw
