// SPDX-License-Identifier: GPL-3.0-or-later
// The click on "anlegen": builds the chosen printable list into the program folder and
// says what the window shows and where the list is published in "Daten".
#include "lists/PrintableList.h"

#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "lists/BirthdayList.h"
#include "lists/ListEscapes.h"
#include "lists/ListTexts.h"
#include "lists/PhoneList.h"
#include "sources/ListFiles.h"
#include "sources/OutlookBirthdays.h"

#include <QFileInfo>

namespace wfw {
namespace {

// Turns a request from the window into a list file and a result that tells the window what to do
// next. CreatePrintableList picks the builder by kind; it gathers its contacts or birthday lines,
// renders them to bytes in memory, writes them under programDir and reports through Written, while
// Message serves the outcomes without a file. As the write comes after gathering and rendering, an
// exception from either of these reaches the catch before the list file is touched.
PrintableListResult Written(const PrintableListRequest &request, const QString &listName,
                            const QString &fileName, const QString &message) {
    PrintableListResult result;
    result.message = message;
    result.fileName = fileName;
    result.dataCaption = listName;
    result.dataItem = DataItemIndex(request.dataItems, listName);
    // DataItemIndex gives the count for a missing caption: with three items and no match dataItem
    // is 3, the index the caption has once it is appended.
    result.appendDataItem = result.dataItem == request.dataItems.size();
    result.kind = request.kind;
    return result;
}

// What the message adds when a LaTeX list shows characters it cannot set as replacements.
QString ReplacedNote(bool replaced) {
    if (!replaced)
        return {};
    return list_texts::kTexReplacedNote.arg(QChar(kTexReplacement));
}

PrintableListResult Message(const QString &message, bool error = false) {
    // The other fields keep their defaults, among them an empty fileName and dataItem -1, so the
    // caller can tell that no list was written.
    PrintableListResult result;
    result.message = message;
    result.error = error;
    return result;
}

QString ShownFolder(const PrintableListRequest &request) {
    return FolderForMessage(request.programDir, request.homeDir);
}

PrintableListResult CreateBirthdayList(const PrintableListRequest &request,
                                       const std::function<bool()> &outlookAvailable) {
    const QStringList entries = GatherBirthdayEntries(request, outlookAvailable);
    // Leaves before the write, so a list file from an earlier click stays as it was.
    if (entries.isEmpty())
        return Message(kNoDataFound);
    bool replaced = false;
    const QByteArray bytes =
        BuildBirthdayList(entries, request.format, request.twoColumns, request.today, &replaced);
    const QString fileName = ListFileName(kBirthdayListName, request.format);
    // The name is joined on directly, so programDir has to end in a separator.
    WriteFileAtomic(request.programDir + fileName, bytes);
    return Written(request, kBirthdayListName, fileName,
                   BirthdayListSavedMessage(fileName, ShownFolder(request)) +
                       ReplacedNote(replaced));
}

PrintableListResult CreatePhoneList(const PrintableListRequest &request,
                                    const std::function<bool()> &outlookAvailable) {
    // Outlook is the only source of this list; without it there is nothing to fall back on, unlike
    // the birthday list with its file.
    if (!outlookAvailable())
        return Message(kOutlookMissing);
    // Stays false for plain text and RTF, since BuildPhoneList hands the flag on only for LaTeX.
    bool replaced = false;
    const QByteArray bytes =
        BuildPhoneList(ReadPhoneContacts(request.withEmail, request.today), request.format,
                       request.withEmail, request.today, &replaced);
    const QString fileName = ListFileName(kPhoneListName, request.format);
    WriteFileAtomic(request.programDir + fileName, bytes);
    return Written(request, kPhoneListName, fileName,
                   PhoneListSavedMessage(fileName, ShownFolder(request), request.format) +
                       ReplacedNote(replaced));
}

} // namespace

QString BirthdayListSavedMessage(const QString &fileName, const QString &folder) {
    // Each template is filled before the two are joined, so a "%1" within the file name is not
    // taken for the folder's placeholder.
    return list_texts::kBirthdayListSaved.arg(fileName) + QStringLiteral("\r\n") +
           list_texts::kFolderLine.arg(folder);
}

QString PhoneListSavedMessage(const QString &fileName, const QString &folder, ListFormat format) {
    QString message = list_texts::kPhoneListSaved.arg(fileName) + QStringLiteral("\r\n") +
                      list_texts::kFolderLine.arg(folder);
    if (format == ListFormat::Rtf)
        message += list_texts::kRtfPhoneListNote;
    return message;
}

int DataItemIndex(const QStringList &items, const QString &caption) {
    // The search is exact and case-sensitive; of equal items the first one counts.
    const qsizetype index = items.indexOf(caption);
    return int(index >= 0 ? index : items.size());
}

QStringList GatherBirthdayEntries(const PrintableListRequest &request,
                                  const std::function<bool()> &outlookAvailable) {
    QStringList entries;
    // The probe comes first, whether Outlook's birthdays are wanted or not.
    if (outlookAvailable() && request.useOutlook)
        ReadOutlookBirthdays(entries, request.today);
    // A missing file, or a folder of that name, adds no entries and is not an error.
    if (request.useBirthdayFile && QFileInfo(request.programDir + kBirthdayFileName).isFile())
        ReadBirthdayFile(request.programDir, entries);
    return entries;
}

PrintableListResult CreatePrintableList(const PrintableListRequest &request,
                                        const std::function<bool()> &outlookAvailable) {
    try {
        switch (request.kind) {
        case ListKind::BirthdayList:
            return CreateBirthdayList(request, outlookAvailable);
        case ListKind::PhoneList:
            return CreatePhoneList(request, outlookAvailable);
        case ListKind::NoList:
            break;
        }
        return Message(kNoListChosen);
    } catch (const std::exception &error) {
        // fromStdString reads what() as UTF-8, the encoding AutomationError stores its message in,
        // so umlauts survive the trip through std::exception.
        return Message(QString::fromStdString(error.what()), true);
    }
}

} // namespace wfw
