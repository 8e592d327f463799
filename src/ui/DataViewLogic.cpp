// SPDX-License-Identifier: GPL-3.0-or-later
// The decisions of the "Daten" view that need no widgets: texts, file names, save target.
#include "ui/DataViewLogic.h"

#include "sources/ListFiles.h"

#include <algorithm>

namespace wfw {

namespace {
// Turns the item numbers, captions and format indexes of the "Daten" view into message texts, file
// names and the file a save may write, keeping no state of its own. An empty result means that
// nothing applies: MainWindow then skips the question or the write. The question at closing and
// the save check both rely on ListFileOfItem for the names of the two list files.
const QString kCrLf = QStringLiteral("\r\n");
}

QString ListFileOfItem(int item) {
    if (item == BirthdayFileItem)
        return kBirthdayFileName;
    if (item == AppointmentFileItem)
        return kAppointmentFileName;
    return {};
}

QString SaveQuestion(int oldItem, const QString &oldItemCaption) {
    if (oldItem == BirthdayFileItem || oldItem == AppointmentFileItem)
        return CloseQuestion(oldItem);
    if (IsListItem(oldItem)) {
        // The caption decides, because the lists are numbered in the order they were built.
        if (oldItemCaption == kBirthdayListName)
            return window_messages::kSaveBirthdayListQuestion;
        if (oldItemCaption == kPhoneListName)
            return window_messages::kSavePhoneListQuestion;
    }
    return {};
}

QString CloseQuestion(int oldItem) {
    const QString file = ListFileOfItem(oldItem);
    if (file.isEmpty())
        return {};
    return window_messages::kSaveChangesQuestion.arg(file);
}

QString CreateQuestion(const QString &fileName, const QString &folder) {
    // Each value fills its own line before joining, so a "%1" in a file name cannot catch the
    // folder.
    return window_messages::kFileMissingLine.arg(fileName) + kCrLf +
           window_messages::kFolderLine.arg(folder) + kCrLf + window_messages::kCreateFileQuestion;
}

QString AlreadyExistsNote(const QString &fileName, const QString &folder) {
    return window_messages::kFileExistsLine.arg(fileName) + kCrLf +
           window_messages::kFolderLine.arg(folder) + kCrLf + window_messages::kEditFileQuestion;
}

QString CreatedNote(const QString &fileName, const QString &folder) {
    return window_messages::kFileCreatedLine.arg(fileName) + kCrLf +
           window_messages::kFolderLine.arg(folder) + kCrLf + window_messages::kEditFileQuestion;
}

PrintableList PrintableListFile(int item, int gebListIndex, int formatIndex) {
    const QString name = item == gebListIndex ? kBirthdayListName : kPhoneListName;
    // An index other than 1 or 2, also -1 for no selection, gives the text format.
    const ListFormat format = formatIndex == 1   ? ListFormat::Rtf
                              : formatIndex == 2 ? ListFormat::Tex
                                                 : ListFormat::Txt;
    return {ListFileName(name, format), format == ListFormat::Rtf};
}

QString MissingListNote(const QString &fileName) {
    return window_messages::kListMissingNote.arg(fileName);
}

QString SaveTargetFile(int item, const EditorSource &source, const QString &loadedFile,
                       bool editorRtf) {
    // MainWindow resets the source to item -1 before loading, so after a failed load nothing
    // matches here and no file is overwritten.
    if (item != source.item || source.fileName.isEmpty() || editorRtf != source.rtf)
        return {};
    if (item == BirthdayFileItem || item == AppointmentFileItem)
        return source.fileName == ListFileOfItem(item) ? source.fileName : QString();
    if (IsListItem(item))
        return !loadedFile.isEmpty() && loadedFile == source.fileName ? loadedFile : QString();
    return {};
}

int LeftPanelWidth(int outerWidth, int clientWidth) {
    int width = outerWidth * 2 / 3;
    // With outer 900 and client 884, 600 would leave 284, so the width becomes 900 - 395 = 505.
    if (clientWidth - width < 390)
        width = outerWidth - kPagesOuterWidth;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    return std::clamp(width, 0, std::max(0, clientWidth - 228));
}

QString IcsFileFilter() {
    return QStringLiteral("Kalenderdateien (*.ics) (*.[iI][cC][sS])");
}

} // namespace wfw
