// Real modal dialogs of the desktop.
#include "platform/QtDialogs.h"

#include "platform/TerminalDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTranslator>

namespace wfw {

// Shows the program's messages and questions as modal Qt dialogs and loads Qt's German texts for
// them. Each dialog takes the active window as its parent and returns once the user has closed it.
// Message and question texts pass through MessageBoxText first.
bool InstallGermanTranslation(QCoreApplication &app) {
    // app owns the translator, because installTranslator does not take ownership and the object
    // must outlive this call.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString MessageBoxText(const QString &text) {
    return TerminalText(text);
}

void QtDialogs::ShowMessage(const QString &text, MessageKind kind) {
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Warning : QMessageBox::NoIcon,
                    kApplicationTitle, MessageBoxText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Without this Qt guesses the format, and a text that looks like HTML would lose its tags.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtDialogs::Confirm(const QString &text) {
    QMessageBox box(QMessageBox::Question, kApplicationTitle, MessageBoxText(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the window counts as No, the box's only button with the No role.
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::OpenFileName(const QString &title, const QString &folder,
                                const QString &filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

bool QtDialogs::PrintSetup(QPrinter &printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace wfw
