// SPDX-License-Identifier: GPL-3.0-or-later
// The "Daten" view: help, list files and printable lists in the shared editor; save,
// print, clipboard and the template buttons.
#include "ui/MainWindow.h"

#include "Resources.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "lists/PrintableList.h"
#include "platform/Dialogs.h"
#include "platform/ProgramParts.h"
#include "platform/ShellFolders.h"
#include "sources/ListFiles.h"
#include "ui/RichTextEditor.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/RadioGroup.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>

namespace wfw {
namespace {

// The data folder as the messages on its list files name it: the installed program keeps it
// hidden in the home folder.
QString ShownDataFolder(const QString &dataDir) {
    return FolderForMessage(dataDir, QDir::homePath());
}

} // namespace

void MainWindow::BringEditorToFront() {
    helpPanel->hide();
    dataEditor->show();
    dataEditor->raise();
}

void MainWindow::BringHelpToFront() {
    dataEditor->hide();
    helpPanel->show();
    helpPanel->raise();
}

bool MainWindow::AskToSave(int oldItem) {
    if (!editsUnsaved)
        return true;
    const QString question = SaveQuestion(oldItem, dataItemGroup->Item(oldItem));
    if (question.isEmpty())
        return true;
    switch (environment_.dialogs.Ask(question)) {
    case Answer::Yes:
        SaveItem(oldItem);
        return true;
    case Answer::No:
        editsUnsaved = false;
        saveButton->hide();
        return true;
    case Answer::Cancel:
        break;
    }
    return false; // dismissed: the edits stay where they are
}

void MainWindow::SaveItem(int item) {
    const QString target =
        SaveTargetFile(item, editorSource_, shownListFile, !dataEditor->PlainText());
    if (!target.isEmpty())
        dataEditor->SaveToFile(ProgramFile(target));
    dataEditor->MarkSaved();
    editsUnsaved = false;
    saveButton->hide();
}

void MainWindow::onDataItemClicked() {
    // A list that does not exist in the chosen format is named, and the item shown before
    // stays selected with its text, so that the item, the editor and a save belong to one
    // file; nothing is asked, nothing is lost.
    const int chosen = dataItemGroup->ItemIndex();
    // The focus leaving the group for the editor or another control leaves the item shown
    // where it is: its unsaved edits stay, nothing is asked, nothing is read over them.
    if (chosen == shownItem && editsUnsaved)
        return;
    if (IsListItem(chosen) && chosen != shownItem && !PrintableListExists(chosen)) {
        dataItemGroup->SetItemIndexQuietly(shownItem);
        environment_.dialogs.ShowMessage(MissingListNote(
            PrintableListFile(chosen, birthdayListItem, listFormatGroup->ItemIndex()).fileName));
        return;
    }
    bool leave = false;
    try {
        leave = AskToSave(shownItem);
    } catch (...) {
        // The edits could not be saved: stay on the item that holds them.
        dataItemGroup->SetItemIndexQuietly(shownItem);
        throw;
    }
    if (!leave) {
        dataItemGroup->SetItemIndexQuietly(shownItem);
        return;
    }
    const int item = dataItemGroup->ItemIndex();
    shownItem = item;
    copyButton->show();
    printButton->show();
    if (item == HelpItem)
        ShowHelp();
    else if (item == BirthdayFileItem || item == AppointmentFileItem)
        ShowListFile(item);
    else if (IsListItem(item))
        ShowPrintableList(item);
}

void MainWindow::ShowHelp() {
    // The help belongs to the program, beside it also when the lists are elsewhere. Where the
    // PDF is missing or cannot be opened, the built-in text is the help.
    const QString pdf = environment_.programDir + kHelpPdfName;
    if (QFileInfo(pdf).isFile() && ShowPdfInHelpPanel(pdf)) {
        BringHelpToFront();
        editorSource_ = {};
        dataEditor->Clear();
        copyButton->hide();
        printButton->hide();
        return;
    }
    BringEditorToFront();
    dataEditor->SetPlainText(true);
    editorSource_ = {};
    dataEditor->LoadLines(ResourceTextLines(QStringLiteral("TEXT"), QStringLiteral("HILFETXT")));
}

bool MainWindow::ShowPdfInHelpPanel(const QString &pdf) {
    if (!helpView_) {
        // Without its part the help is the built-in text, as without the PDF.
        QString reason;
        const auto makeView =
            reinterpret_cast<HelpPartEntry>(OpenProgramPart(kHelpPartFile, kHelpPartEntry, reason));
        if (!makeView)
            return false;
        helpView_ = makeView(helpPanel);
        auto *layout = new QVBoxLayout(helpPanel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(helpView_);
        // In the Tab order where the editor is: the two share the place.
        QWidget::setTabOrder(dataEditor, helpView_);
    }
    bool shown = false;
    QMetaObject::invokeMethod(helpView_, "Show", Q_RETURN_ARG(bool, shown), Q_ARG(QString, pdf));
    return shown;
}

void MainWindow::CreateListFromTemplate(int item, const QString &templateName) {
    BringEditorToFront();
    dataEditor->SetPlainText(true);
    editorSource_ = {};
    dataEditor->LoadLines(ResourceTextLines(QStringLiteral("TEXT"), templateName));
    // The template goes into its own list file only.
    const QString file = ListFileOfItem(item);
    dataEditor->SaveToFile(ProgramFile(file));
    editorSource_ = {item, file, false};
}

void MainWindow::ShowListFile(int item) {
    const QString file = ListFileOfItem(item);
    if (!QFileInfo(ProgramFile(file)).isFile()) {
        if (!environment_.dialogs.Confirm(CreateQuestion(file, ShownDataFolder(root)))) {
            dataItemGroup->SetItemIndex(HelpItem);
            return;
        }
        CreateListFromTemplate(item, item == BirthdayFileItem ? QStringLiteral("GEBDATA")
                                                              : QStringLiteral("TERMDATA"));
    }
    BringEditorToFront();
    dataEditor->SetPlainText(true);
    editorSource_ = {};
    dataEditor->LoadFromFile(ProgramFile(file));
    editorSource_ = {item, file, false};
    saveButton->hide();
    editsUnsaved = false;
}

bool MainWindow::PrintableListExists(int item) const {
    const PrintableList list =
        PrintableListFile(item, birthdayListItem, listFormatGroup->ItemIndex());
    return QFileInfo(ProgramFile(list.fileName)).isFile();
}

void MainWindow::ShowPrintableList(int item) {
    const PrintableList list =
        PrintableListFile(item, birthdayListItem, listFormatGroup->ItemIndex());
    BringEditorToFront();
    if (!QFileInfo(ProgramFile(list.fileName)).isFile()) {
        // The editor keeps the file it shows, in its own mode, and a save writes that file.
        environment_.dialogs.ShowMessage(MissingListNote(list.fileName));
        return;
    }
    dataEditor->SetPlainText(!list.rtf);
    editorSource_ = {};
    dataEditor->LoadFromFile(ProgramFile(list.fileName));
    editorSource_ = {item, list.fileName, list.rtf};
    shownListFile = list.fileName;
}

void MainWindow::onEditorChanged() {
    // Loading, reloading and viewing a file leave it unmodified: only the user's edits
    // count, so that a file is written back only when the user changed it. Edits undone
    // back to the text as loaded or saved are no edits either.
    if (!dataEditor->Edited()) {
        editsUnsaved = false;
        saveButton->hide();
        return;
    }
    editsUnsaved = true;
    const int item = dataItemGroup->ItemIndex();
    if (item == BirthdayFileItem || item == AppointmentFileItem)
        saveButton->show();
}

void MainWindow::onSaveClicked() {
    SaveItem(dataItemGroup->ItemIndex());
}

void MainWindow::onSaveKeyPressed() {
    // Ctrl+S saves the edits of the file shown, a list file or a printable list.
    if (editsUnsaved && shownItem > HelpItem)
        SaveItem(shownItem);
}

void MainWindow::onCopyClicked() {
    if (dataItemGroup->ItemIndex() <= HelpItem)
        return;
    QGuiApplication::clipboard()->setText(dataEditor->Lines().join(QLatin1Char('\n')));
}

void MainWindow::onPrintClicked() {
    const int item = dataItemGroup->ItemIndex();
    if (item <= HelpItem)
        return;
    const bool listFile = item == BirthdayFileItem || item == AppointmentFileItem;
    QPrinter printer;
    printer.setPageMargins(
        QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
        QPageLayout::Millimeter);
    // The print dialog offers the document's own name as the PDF file's name, in the
    // folder that is current while it is open: the documents folder.
    printer.setDocName(listFile ? ListFileOfItem(item) : shownListFile);
    const QString documents = ReadShellFolder(QStringLiteral("Personal")).folder;
    const QString current = QDir::currentPath();
    QDir::setCurrent(documents.isEmpty() || !QFileInfo(documents).isDir() ? QDir::homePath()
                                                                          : documents);
    const bool confirmed = environment_.dialogs.PrintSetup(printer);
    QDir::setCurrent(current);
    if (!confirmed)
        return;
    if (listFile)
        dataEditor->PrintLines(printer);
    else
        dataEditor->PrintDocument(printer, shownListFile);
}

void MainWindow::onNewBirthdayFileClicked() {
    const QString file = kBirthdayFileName;
    if (QFileInfo(ProgramFile(file)).isFile()) {
        environment_.dialogs.ShowMessage(AlreadyExistsNote(file, ShownDataFolder(root)));
    } else {
        // Unsaved edits of the item shown are offered for saving before the template
        // takes the editor.
        if (!AskToSave(shownItem))
            return;
        CreateListFromTemplate(BirthdayFileItem, QStringLiteral("GEBDATA"));
        editsUnsaved = false;
        saveButton->hide();
        environment_.dialogs.ShowMessage(CreatedNote(file, ShownDataFolder(root)));
    }
    dataItemGroup->SetItemIndex(BirthdayFileItem);
    pages->setCurrentIndex(1);
    // The keyboard goes on in the new file, not on a button of the page.
    dataEditor->setFocus();
}

void MainWindow::onNewAppointmentFileClicked() {
    const QString file = kAppointmentFileName;
    if (QFileInfo(ProgramFile(file)).isFile()) {
        environment_.dialogs.ShowMessage(AlreadyExistsNote(file, ShownDataFolder(root)));
    } else {
        if (!AskToSave(shownItem))
            return;
        CreateListFromTemplate(AppointmentFileItem, QStringLiteral("TERMDATA"));
        editsUnsaved = false;
        saveButton->hide();
        environment_.dialogs.ShowMessage(CreatedNote(file, ShownDataFolder(root)));
    }
    dataItemGroup->SetItemIndex(AppointmentFileItem);
    pages->setCurrentIndex(1);
    dataEditor->setFocus();
}

void MainWindow::onCreateListClicked() {
    // One list at a time: the button comes back when the list is built or has failed.
    createListButton->setEnabled(false);
    const auto again = qScopeGuard([this] { createListButton->setEnabled(true); });
    PrintableListRequest request;
    request.kind = static_cast<ListKind>(listKindGroup->ItemIndex());
    request.format = static_cast<ListFormat>(qBound(0, listFormatGroup->ItemIndex(), 2));
    request.twoColumns = columnsGroup->ItemIndex() == 1;
    request.withEmail = withEmailBox->Checked();
    request.useOutlook = useOutlookBox->Checked();
    request.useBirthdayFile = useBirthdayFileBox->Checked();
    request.programDir = root;
    request.homeDir = QDir::homePath();
    request.today = environment_.today();
    for (int i = 0; i < dataItemGroup->Count(); ++i)
        request.dataItems << dataItemGroup->Item(i);
    const PrintableListResult result = CreatePrintableList(request, environment_.outlookAvailable);
    environment_.dialogs.ShowMessage(result.message,
                                     result.error ? MessageKind::Error : MessageKind::Info);
    if (result.fileName.isEmpty())
        return; // nothing written: "Daten" stays as it is
    if (result.appendDataItem)
        dataItemGroup->AddItem(result.dataCaption);
    (result.kind == ListKind::BirthdayList ? birthdayListItem : phoneListItem) = result.dataItem;
    pages->setCurrentIndex(1);
    // The list shows in the viewer, also when its item was selected already.
    if (dataItemGroup->ItemIndex() == result.dataItem)
        ShowPrintableList(result.dataItem);
    else
        dataItemGroup->SetItemIndex(result.dataItem);
    editsUnsaved = false;
}

} // namespace wfw
