// The decisions of the "Daten" view that need no widgets: texts, file names, save target.
#include "ui/DataViewLogic.h"

#include "sources/ListFiles.h"

#include <algorithm>

namespace wfw {

namespace {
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
        if (oldItemCaption == kBirthdayListName)
            return QStringLiteral("Möchten Sie die Geburtstagsliste speichern?");
        if (oldItemCaption == kPhoneListName)
            return QStringLiteral("Möchten Sie die Telefonliste speichern?");
    }
    return {};
}

QString CloseQuestion(int oldItem) {
    const QString file = ListFileOfItem(oldItem);
    if (file.isEmpty())
        return {};
    return QStringLiteral("Möchten Sie die Änderungen an %1 speichern?").arg(file);
}

QString CreateQuestion(const QString &fileName) {
    return QStringLiteral("Die Datei %1 existiert nicht!").arg(fileName) + kCrLf +
           QStringLiteral("Soll sie angelegt werden?");
}

QString AlreadyExistsNote(const QString &fileName) {
    return QStringLiteral("Die Datei %1 existiert bereis!").arg(fileName) + kCrLf +
           QStringLiteral("Editieren Sie sie gegebenenfalls?");
}

QString CreatedNote(const QString &fileName) {
    return QStringLiteral("Die Datei %1 wurde neu angelegt.").arg(fileName) + kCrLf +
           QStringLiteral("Editieren Sie sie gegebenenfalls?");
}

PrintableList PrintableListFile(int item, int gebListIndex, int formatIndex) {
    const QString name = item == gebListIndex ? kBirthdayListName : kPhoneListName;
    const ListFormat format = formatIndex == 1   ? ListFormat::Rtf
                              : formatIndex == 2 ? ListFormat::Tex
                                                 : ListFormat::Txt;
    return {ListFileName(name, format), format == ListFormat::Rtf};
}

QString MissingListNote(const QString &fileName) {
    return QLatin1Char('"') + fileName + QStringLiteral("\" existiert noch nicht");
}

QString SaveTargetFile(int item, const EditorSource &source, const QString &loadedFile,
                       bool editorRtf) {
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
    if (clientWidth - width < 390)
        width = outerWidth - 395;
    return std::clamp(width, 0, std::max(0, clientWidth - 228));
}

QString IcsFileFilter() {
    return QStringLiteral("Kalenderdateien (*.ics) (*.[iI][cC][sS])");
}

QString HelpViewerParameters(quintptr windowId, const QString &pdfPath) {
    return QStringLiteral("-reuse-instance -plugin ") + QString::number(windowId) +
           QStringLiteral(" \"") + pdfPath + QLatin1Char('"');
}

} // namespace wfw
