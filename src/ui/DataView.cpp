// The "Daten" view: help, list files and printable lists in the shared editor; save,
// print, clipboard and the template buttons.
#include "ui/MainWindow.h"

#include "Resources.h"
#include "common/TextFile.h"
#include "lists/PrintableList.h"
#include "platform/Dialogs.h"
#include "platform/ShellFolders.h"
#include "platform/StartProgram.h"
#include "sources/ListFiles.h"
#include "ui/TRichEdit.h"
#include "ui/controls/TCheckBox.h"
#include "ui/controls/TRadioGroup.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrinter>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>

namespace wfw {

void TForm1::BringEditorToFront() {
    // The viewer's native window would stay above a sibling, so the hidden one is hidden.
    Panel4->hide();
    RichEdit1->show();
    RichEdit1->raise();
}

void TForm1::BringPanel4ToFront() {
    RichEdit1->hide();
    Panel4->show();
    Panel4->raise();
}

bool TForm1::AskToSave(int oldItem) {
    if (!MemoHasChanged)
        return true;
    const QString question = SaveQuestion(oldItem, RadioGroup1->Item(oldItem));
    if (question.isEmpty())
        return true;
    switch (environment_.dialogs.Ask(question)) {
    case Answer::Yes:
        SaveItem(oldItem);
        return true;
    case Answer::No:
        MemoHasChanged = false;
        SpeedButton1->hide();
        return true;
    case Answer::Cancel:
        break;
    }
    return false; // dismissed: the edits stay where they are
}

void TForm1::SaveItem(int item) {
    const QString target = SaveTargetFile(item, editorSource_, LoadedFile, !RichEdit1->PlainText());
    if (!target.isEmpty())
        RichEdit1->SaveToFile(ProgramFile(target));
    MemoHasChanged = false;
    SpeedButton1->hide();
}

void TForm1::RadioGroup1Click() {
    bool leave = false;
    try {
        leave = AskToSave(OldItemIndex);
    } catch (...) {
        // The edits could not be saved: stay on the item that holds them.
        RadioGroup1->SetItemIndexQuietly(OldItemIndex);
        throw;
    }
    if (!leave) {
        RadioGroup1->SetItemIndexQuietly(OldItemIndex);
        return;
    }
    const int item = RadioGroup1->ItemIndex();
    OldItemIndex = item;
    SpeedButton2->show();
    SpeedButton3->show();
    if (item == HelpItem)
        ShowHelp();
    else if (item == BirthdayFileItem || item == AppointmentFileItem)
        ShowListFile(item);
    else if (IsListItem(item))
        ShowPrintableList(item);
}

void TForm1::ShowHelp() {
    // The help belongs to the program, beside it also when the lists are elsewhere.
    const QString pdf = environment_.programDir + kHelpPdfName;
    // On X11 the help viewer embeds itself in Panel4 and reuses a running instance; where
    // the window is no X11 window (a Wayland desktop without an X server) the window shows
    // the PDF itself. Where neither can, the built-in text is the help.
    const bool embedded = QGuiApplication::platformName() == QLatin1String("xcb");
    if (QFileInfo(pdf).isFile() && (embedded || ShowPdfInPanel4(pdf))) {
        BringPanel4ToFront();
        if (embedded)
            StartProgram(environment_.programDir + kHelpViewerName,
                         HelpViewerParameters(static_cast<quintptr>(Panel4->winId()), pdf), root,
                         ShowCommand::Show, false, environment_.dialogs);
        editorSource_ = {};
        RichEdit1->Clear();
        SpeedButton2->hide();
        SpeedButton3->hide();
        return;
    }
    BringEditorToFront();
    RichEdit1->SetPlainText(true);
    editorSource_ = {};
    RichEdit1->LoadLines(ResourceTextLines(QStringLiteral("TEXT"), QStringLiteral("HILFETXT")));
}

bool TForm1::ShowPdfInPanel4(const QString &pdf) {
    if (!helpView_) {
        helpDocument_ = new QPdfDocument(this);
        helpView_ = new QPdfView(Panel4);
        helpView_->setObjectName(QStringLiteral("HelpView"));
        helpView_->setAccessibleName(QStringLiteral("Hilfe"));
        helpView_->setDocument(helpDocument_);
        helpView_->setPageMode(QPdfView::PageMode::MultiPage);
        helpView_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        auto *layout = new QVBoxLayout(Panel4);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(helpView_);
    }
    if (helpDocument_->status() == QPdfDocument::Status::Ready && helpFile_ == pdf)
        return true; // the reader's place stays
    helpFile_.clear();
    if (helpDocument_->load(pdf) != QPdfDocument::Error::None)
        return false;
    helpFile_ = pdf;
    return true;
}

void TForm1::CreateListFromTemplate(int item, const QString &templateName) {
    BringEditorToFront();
    RichEdit1->SetPlainText(true);
    editorSource_ = {};
    RichEdit1->LoadLines(ResourceTextLines(QStringLiteral("TEXT"), templateName));
    // The template goes into its own list file only.
    const QString file = ListFileOfItem(item);
    RichEdit1->SaveToFile(ProgramFile(file));
    editorSource_ = {item, file, false};
}

void TForm1::ShowListFile(int item) {
    const QString file = ListFileOfItem(item);
    if (!QFileInfo(ProgramFile(file)).isFile()) {
        if (!environment_.dialogs.Confirm(CreateQuestion(file))) {
            RadioGroup1->SetItemIndex(HelpItem);
            return;
        }
        CreateListFromTemplate(item, item == BirthdayFileItem ? QStringLiteral("GEBDATA")
                                                              : QStringLiteral("TERMDATA"));
    }
    BringEditorToFront();
    RichEdit1->SetPlainText(true);
    editorSource_ = {};
    RichEdit1->LoadFromFile(ProgramFile(file));
    editorSource_ = {item, file, false};
    SpeedButton1->hide();
    MemoHasChanged = false;
}

void TForm1::ShowPrintableList(int item) {
    const PrintableList list = PrintableListFile(item, GebListIndex, RadioGroup2->ItemIndex());
    BringEditorToFront();
    RichEdit1->SetPlainText(!list.rtf);
    if (QFileInfo(ProgramFile(list.fileName)).isFile()) {
        editorSource_ = {};
        RichEdit1->LoadFromFile(ProgramFile(list.fileName));
        editorSource_ = {item, list.fileName, list.rtf};
        LoadedFile = list.fileName;
    } else {
        environment_.dialogs.ShowMessage(MissingListNote(list.fileName));
    }
    BringEditorToFront();
}

void TForm1::RichEdit1Change() {
    if (!first) {
        MemoHasChanged = true;
        const int item = RadioGroup1->ItemIndex();
        if (item == BirthdayFileItem || item == AppointmentFileItem)
            SpeedButton1->show();
    }
    first = false;
}

void TForm1::SpeedButton1Click() {
    SaveItem(RadioGroup1->ItemIndex());
}

void TForm1::SpeedButton3Click(QObject *sender) {
    const int item = RadioGroup1->ItemIndex();
    if (item <= HelpItem)
        return;
    if (sender == SpeedButton2) {
        QGuiApplication::clipboard()->setText(RichEdit1->Lines().join(QLatin1Char('\n')));
        return;
    }
    const bool listFile = item == BirthdayFileItem || item == AppointmentFileItem;
    QPrinter printer;
    printer.setPageMargins(
        QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
        QPageLayout::Millimeter);
    // The print dialog offers the document's own name as the PDF file's name, in the
    // folder that is current while it is open: the documents folder.
    printer.setDocName(listFile ? ListFileOfItem(item) : LoadedFile);
    const QString documents = ReadShellFolder(QStringLiteral("Personal")).folder;
    const QString current = QDir::currentPath();
    QDir::setCurrent(documents.isEmpty() || !QFileInfo(documents).isDir() ? QDir::homePath()
                                                                          : documents);
    const bool confirmed = environment_.dialogs.PrintSetup(printer);
    QDir::setCurrent(current);
    if (!confirmed)
        return;
    if (listFile)
        RichEdit1->PrintLines(printer);
    else
        RichEdit1->PrintDocument(printer, LoadedFile);
}

void TForm1::Button4Click() {
    const QString file = kBirthdayFileName;
    if (QFileInfo(ProgramFile(file)).isFile()) {
        environment_.dialogs.ShowMessage(AlreadyExistsNote(file));
    } else {
        // Unsaved edits of the item shown are offered for saving before the template
        // takes the editor.
        if (!AskToSave(OldItemIndex))
            return;
        CreateListFromTemplate(BirthdayFileItem, QStringLiteral("GEBDATA"));
        MemoHasChanged = false;
        SpeedButton1->hide();
        environment_.dialogs.ShowMessage(CreatedNote(file));
    }
    RadioGroup1->SetItemIndex(BirthdayFileItem);
    PageControl1->setCurrentIndex(1);
}

void TForm1::Button5Click() {
    const QString file = kAppointmentFileName;
    if (QFileInfo(ProgramFile(file)).isFile()) {
        environment_.dialogs.ShowMessage(AlreadyExistsNote(file));
    } else {
        if (!AskToSave(OldItemIndex))
            return;
        CreateListFromTemplate(AppointmentFileItem, QStringLiteral("TERMDATA"));
        MemoHasChanged = false;
        SpeedButton1->hide();
        environment_.dialogs.ShowMessage(CreatedNote(file));
    }
    RadioGroup1->SetItemIndex(AppointmentFileItem);
    PageControl1->setCurrentIndex(1);
}

void TForm1::SpeedButton4Click() {
    // One list at a time: the button comes back when the list is built or has failed.
    SpeedButton4->setEnabled(false);
    const auto again = qScopeGuard([this] { SpeedButton4->setEnabled(true); });
    PrintableListRequest request;
    request.kind = static_cast<ListKind>(RadioGroup3->ItemIndex());
    request.format = static_cast<ListFormat>(qBound(0, RadioGroup2->ItemIndex(), 2));
    request.twoColumns = RadioGroup4->ItemIndex() == 1;
    request.withEmail = cbEMail->Checked();
    request.useOutlook = CheckBox1->Checked();
    request.useBirthdayFile = CheckBox2->Checked();
    request.programDir = root;
    request.today = environment_.today();
    for (int i = 0; i < RadioGroup1->Count(); ++i)
        request.dataItems << RadioGroup1->Item(i);
    const PrintableListResult result = CreatePrintableList(request, environment_.outlookAvailable);
    environment_.dialogs.ShowMessage(result.message,
                                     result.error ? MessageKind::Error : MessageKind::Info);
    if (result.fileName.isEmpty())
        return; // nothing written: "Daten" stays as it is
    if (result.appendDataItem)
        RadioGroup1->AddItem(result.dataCaption);
    (result.kind == ListKind::BirthdayList ? GebListIndex : TelListIndex) = result.dataItem;
    PageControl1->setCurrentIndex(1);
    // The list shows in the viewer, also when its item was selected already.
    if (RadioGroup1->ItemIndex() == result.dataItem)
        ShowPrintableList(result.dataItem);
    else
        RadioGroup1->SetItemIndex(result.dataItem);
    MemoHasChanged = false;
}

} // namespace wfw
