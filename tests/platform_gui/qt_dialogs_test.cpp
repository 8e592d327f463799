// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's dialogs: German whatever the system language, message boxes that keep their
// lines and scroll, save questions that can be dismissed, a plain ICS file filter.
#include "platform/GermanLocale.h"
#include "platform_gui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace wfw;

namespace {

// Each test runs in a process of its own: its own application, made as the program makes it.
class QtDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("LANG", "C");
        qunsetenv("LC_ALL");
        UseGermanLocale();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        ASSERT_TRUE(InstallGermanTranslation(*app_)) << "qt6-translations-l10n missing";
    }
    // Runs inspect on the modal dialog once it is shown, then presses key (if any) on it.
    static void WhenShown(std::function<void(QWidget *)> inspect, Qt::Key key = Qt::Key(0)) {
        QTimer::singleShot(0, [inspect, key] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog) {
                ADD_FAILURE() << "no dialog shown";
                return;
            }
            inspect(dialog);
            if (key != Qt::Key(0))
                QTest::keyClick(dialog, key);
        });
    }

    int argc_ = 1;
    char name_[16] = "wiegenfestwacht";
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

TEST_F(QtDialogsTest, ProgramIconIsReadWithoutTheImageFormatPlugins) {
    // The icon is read before the first window shows: no plugin is loaded to ask about it.
    const QIcon icon = ProgramIcon();
    EXPECT_EQ(icon.pixmap(64, 64).size(), QSize(64, 64));
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("/imageformats/")) << mapped.constData();
}

TEST_F(QtDialogsTest, SecondStartKeepsAMaximisedWindowMaximised) {
    // A second start brought the window forward with showNormal: a maximised window came
    // back at its normal size (and no longer fitted a small screen).
    QWidget window;
    window.showMaximized();
    BringToFront(window);
    EXPECT_TRUE(window.isMaximized());
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    BringToFront(window);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

TEST(DesktopEntryName, IsTheInstalledEntrysName) {
    // The app id and the window class must name the entry the package installs.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(WFW_SOURCE_DIR "/resources/linux/") +
                                  QString::fromLatin1(kDesktopEntryName) +
                                  QStringLiteral(".desktop")));
}

TEST_F(QtDialogsTest, QtSpeaksGermanWhateverLangSays) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    // What the file dialog shows of a file.
    EXPECT_EQ(QLocale::system().formattedDataSize(261), "261 Bytes");
    EXPECT_EQ(QLocale::system().toString(QDate(2025, 12, 14), QLocale::ShortFormat), "14.12.25");
}

TEST(MessageBoxText, ShowsControlCharactersAsSignsAsTheTerminalDoes) {
    EXPECT_EQ(MessageBoxText(QStringLiteral(
                  "Max\x1b[?1049h\x07\tMuster\u0085\r\nZeile\rEnde\x7f \u202Ekcah\u2066")),
              QStringLiteral("Max␛[?1049h␇\tMuster\uFFFD\nZeile\nEnde␡ \uFFFDkcah\uFFFD"));
}

TEST_F(QtDialogsTest, MessageBoxKeepsItsLinesAndScrollsWhenTall) {
    const QString sentence = QStringLiteral(
        "Übermorgen, am 16.12.2025, hat Frau Dr. Mathilde Ivonne Ahnungslos-Eingebildet "
        "ihren 35. Geburtstag !");
    QtDialogs dialogs;
    WhenShown(
        [&](QWidget *box) {
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->wordWrap());
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(sentence));
        },
        Qt::Key_Return);
    dialogs.ShowMessage(sentence);

    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << sentence;
    WhenShown(
        [&](QWidget *box) {
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_LE(box->frameGeometry().height(), screen.height());
            auto *scroll = box->findChild<QScrollArea *>();
            ASSERT_NE(scroll, nullptr);
            EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
        },
        Qt::Key_Return);
    dialogs.ShowMessage(many.join(QStringLiteral("\r\n")));
}

TEST_F(QtDialogsTest, SaveQuestionDismissedIsCancelNotNo) {
    QtDialogs dialogs;
    WhenShown([](QWidget *) {}, Qt::Key_Escape);
    EXPECT_EQ(dialogs.Ask(QStringLiteral("Möchten Sie die Änderungen an Termine.dat speichern?")),
              Answer::Cancel);
    WhenShown([](QWidget *box) {
        auto *question = qobject_cast<QMessageBox *>(box);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->button(QMessageBox::No)->text().remove('&'), "Nein");
        question->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.Ask(QStringLiteral("Speichern?")), Answer::No);
    // A plain Yes/No question dismissed counts as No.
    WhenShown([](QWidget *) {}, Qt::Key_Escape);
    EXPECT_FALSE(dialogs.Confirm(QStringLiteral("Soll sie angelegt werden?")));
}

TEST_F(QtDialogsTest, FileDialogShowsTheFilterPlainlyAndInGerman) {
    QtDialogs dialogs;
    WhenShown(
        [](QWidget *dialog) {
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            EXPECT_EQ(types->currentText(), "Kalenderdateien (*.ics)");
            EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("fileTypeLabel"))->text(),
                      QStringLiteral("Dateien des Typs:"));
        },
        Qt::Key_Escape);
    EXPECT_TRUE(dialogs
                    .OpenFileName(QString(), QDir::tempPath(),
                                  QStringLiteral("Kalenderdateien (*.ics) (*.[iI][cC][sS])"))
                    .isEmpty());
}

} // namespace

TEST_F(QtDialogsTest, PrintToFileOffersAFileNamedAfterTheDocument) {
    // Off X11 Qt offers only the folder; the offscreen platform behaves as Wayland does.
    QtDialogs dialogs;
    QPrinter printer;
    printer.setDocName(QStringLiteral("Telefonliste.txt"));
    WhenShown(
        [](QWidget *dialog) {
            auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            ASSERT_NE(fileName, nullptr);
            if (fileName->isEnabled())
                EXPECT_TRUE(fileName->text().endsWith(QStringLiteral("/Telefonliste.pdf")))
                    << fileName->text().toStdString();
            else
                ADD_FAILURE() << "printing to a file is not offered";
        },
        Qt::Key_Escape);
    EXPECT_FALSE(dialogs.PrintSetup(printer));
}
