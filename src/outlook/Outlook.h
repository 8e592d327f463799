// SPDX-License-Identifier: GPL-3.0-or-later
// "Outlook.Application" over the PIM store, and the availability probe.
#pragma once

#include "outlook/Automation.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

namespace wfw {

// The application object over the store at root; its GetNameSpace("MAPI") opens it.
// A recurring appointment reports its first occurrence that starts at or after notBefore.
ObjectRef CreateOutlookApplication(const QString &root, const QDateTime &notBefore);
// The same over PimStoreRoot(), with notBefore yesterday 00:00 of the caller's today.
ObjectRef CreateOutlookApplication(const QDate &today);

// What "Outlook.Application" creates for a caller's today. Tests put their own object model
// behind it for the time a ScopedOutlookFactory lives.
using OutlookFactory = std::function<ObjectRef(const QDate &today)>;
class ScopedOutlookFactory {
  public:
    explicit ScopedOutlookFactory(OutlookFactory factory);
    ~ScopedOutlookFactory();
    ScopedOutlookFactory(const ScopedOutlookFactory &) = delete;
    ScopedOutlookFactory &operator=(const ScopedOutlookFactory &) = delete;

  private:
    OutlookFactory previous_;
};
ObjectRef CreateOutlookObject(const QDate &today);

// The files the namespace's store skipped because they could not be read, each with its
// German reason; none for an object model that keeps no such list.
QStringList SkippedFilesOf(const ObjectRef &nameSpace);

// Opens a connection (application and "MAPI" namespace) and releases it; true when both
// steps succeed. Never throws, shows nothing, reads no item.
bool OutlookAvailable();

} // namespace wfw
