// SPDX-License-Identifier: GPL-3.0-or-later
// Real modal dialogs of the desktop.
#include "platform_gui/QtDialogs.h"

#include "platform/TerminalDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTranslator>

namespace wfw {
namespace {

// A message box whose text keeps its lines: the box grows with the longest line, up to the
// screen's free width, and the text scrolls where the screen is too small for it.
class MessageBox : public QMessageBox {
  public:
    MessageBox(Icon icon, const QString &text, StandardButtons buttons)
        : QMessageBox(icon, kApplicationTitle, MessageBoxText(text), buttons,
                      QApplication::activeWindow()) {
        setProperty(kPassingDialogProperty, true);
        setTextFormat(Qt::PlainText);
        label_ = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        auto *grid = qobject_cast<QGridLayout *>(layout());
        if (!label_ || !grid)
            return;
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(grid->indexOf(label_), &row, &column, &rows, &columns);
        grid->removeWidget(label_);
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setWidget(label_);
        grid->addWidget(scroll_, row, column, rows, columns);
    }

  protected:
    void showEvent(QShowEvent *event) override {
        QMessageBox::showEvent(event); // sizes the box for wrapped lines
        if (!scroll_)
            return;
        label_->setWordWrap(false);
        const QRect area =
            (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
        const QSize text = label_->sizeHint();
        // What the box needs besides the text: its margins, the icon, the buttons.
        scroll_->setFixedSize(0, 0);
        layout()->activate();
        const QSize chrome = layout()->totalMinimumSize();
        const QSize room(qMax(200, area.width() - 40 - chrome.width()),
                         qMax(100, area.height() - 60 - chrome.height()));
        const int bar = scroll_->verticalScrollBar()->sizeHint().width();
        QSize shown = text.boundedTo(room);
        if (text.height() > room.height())
            shown.setWidth(qMin(text.width() + bar, room.width()));
        if (text.width() > room.width())
            shown.setHeight(qMin(text.height() + bar, room.height()));
        scroll_->setFixedSize(shown);
        layout()->activate();
        setFixedSize(layout()->totalMinimumSize().expandedTo(QSize(chrome.width(), 0)));
        QRect placed(QPoint(0, 0), frameGeometry().size());
        placed.moveCenter(parentWidget() ? parentWidget()->window()->frameGeometry().center()
                                         : area.center());
        move(placed.topLeft());
    }

  private:
    QLabel *label_ = nullptr;
    QScrollArea *scroll_ = nullptr;
};

} // namespace

bool InstallGermanTranslation(QCoreApplication &app) {
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void TellDesktopTheEntry() {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryName));
    // Qt's X11 platform takes the class's instance part from RESOURCE_NAME; a name the user
    // gave stays.
    if (qEnvironmentVariableIsEmpty("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", kDesktopEntryName);
}

void BringToFront(QWidget &window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

QIcon ProgramIcon() {
    // Read as the PNG it is, and only as that: otherwise every image format plugin is loaded
    // to ask whether it reads the file better (even with the format given), before the first
    // window is painted.
    QImageReader reader(QStringLiteral(":/ICON/MAINICON"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

QString MessageBoxText(const QString &text) {
    return TerminalText(text);
}

void QtDialogs::ShowMessage(const QString &text, MessageKind kind) {
    MessageBox box(kind == MessageKind::Error ? QMessageBox::Warning : QMessageBox::NoIcon, text,
                   QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::Confirm(const QString &text) {
    MessageBox box(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

Answer QtDialogs::Ask(const QString &text) {
    MessageBox box(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the close button cancel; only "Nein" answers No.
    QAbstractButton *cancel = box.addButton(QMessageBox::Cancel);
    cancel->hide();
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return Answer::Yes;
    if (box.clickedButton() == box.button(QMessageBox::No))
        return Answer::No;
    return Answer::Cancel;
}

QString QtDialogs::OpenFileName(const QString &title, const QString &folder,
                                const QString &filter) {
    // Qt's own dialog, in German; it shows the filter's name without the patterns behind it,
    // so that a filter can match every case of an extension and still read plainly.
    QFileDialog dialog(QApplication::activeWindow(), title, folder, filter);
    dialog.setProperty(kPassingDialogProperty, true);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool QtDialogs::PrintSetup(QPrinter &printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setProperty(kPassingDialogProperty, true);
    // Printing to a file, Qt names the file after the document only on X11; elsewhere it
    // offers the bare folder, which "Drucken" cannot write. The document's name completes
    // what Qt filled in, never what the user typed.
    if (auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("filename"))) {
        const QString name = QFileInfo(printer.docName()).completeBaseName();
        const auto complete = [fileName, name] {
            const QString text = fileName->text();
            if (!fileName->isModified() && text.endsWith(QLatin1Char('/')))
                fileName->setText(text + (name.isEmpty() ? QStringLiteral("print") : name) +
                                  QStringLiteral(".pdf"));
        };
        QObject::connect(fileName, &QLineEdit::textChanged, fileName, complete);
        complete();
    }
    return dialog.exec() == QDialog::Accepted;
}

} // namespace wfw
