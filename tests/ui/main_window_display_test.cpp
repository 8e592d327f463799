// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration window on a real X display (run under Xvfb): size, screenshot,
// printing, clipboard and the help PDF inside the window.
#include "fit_checks.h"
#include "main_window_fixture.h"

#include "ui/DataViewLogic.h"

#include "platform_gui/QtDialogs.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace wfw {
namespace {

// Exercises the window where a real X server matters: its size as other programs see it, the focus
// passing between windows, Qt's own print dialog and message box, and the PDF view. Results are
// read from outside where possible, through xwininfo, import, identify and pdftotext, so these
// tools have to be installed. Real dialogs block their caller, so the tests set a timer that
// closes them before they open. Focus changes arrive from the X server with a delay and are waited
// for.
class DisplayTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The base class comes first because it creates the QApplication, and the platform name is
        // known from then on. A failed assertion here keeps the test body from running on another
        // platform.
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
            << "runs under xvfb-run with QT_QPA_PLATFORM=xcb";
    }
};

TEST_F(DisplayTest, OpensAtItsFullSizeAndCanBePhotographed) {
    outlook = false;
    Open();
    const QString id = QString::number(form->winId());
    const QString info = CommandOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    EXPECT_TRUE(info.contains(QStringLiteral("Width: 1413"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Height: 854"))) << info.toStdString();
    const QString shot = QStringLiteral(WFW_BUILD_DIR "/window_screenshot.png");
    // A picture left by an earlier run would otherwise satisfy the size check even if taking the
    // new one failed.
    QFile::remove(shot);
    // Gives the window time to be painted before its picture is taken.
    QTest::qWait(200);
    CommandOutput(QStringLiteral("import"), {QStringLiteral("-window"), id, shot});
    EXPECT_EQ(CommandOutput(QStringLiteral("identify"),
                            {QStringLiteral("-format"), QStringLiteral("%wx%h"), shot}),
              QStringLiteral("1413x854"));
}

TEST_F(DisplayTest, ShowingActivatesEvenWithoutAWindowManager) {
    // Xvfb runs no window manager: nobody hands the window the focus.
    form = std::make_unique<MainWindow>(
        MainWindowEnvironment{root, root + QStringLiteral("wiegenfestwacht"), [] { return false; },
                              [] { return QDate(2025, 12, 14); }, options, dialogs, silent});
    form->show();
    // The test itself doesn't call activateWindow(), so the help text has to come from showing
    // alone. It lands in the editor because no help PDF lies in this test's program folder.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return EditorText().startsWith(QStringLiteral("Wiegenfestwacht")); }, 5000))
        << "the help is shown";
    EXPECT_FALSE(Control("useOutlookBox")->isEnabled());
}

TEST_F(DisplayTest, PrintDialogOffersTheFilesNameInTheDocumentsFolder) {
    qputenv("HOME", folder.path().toUtf8()); // the documents folder lies in the home folder
    const QString documents = UseDocumentsFolder();
    WriteFile(QStringLiteral("Termine.dat"), "01.05.0000 Kampftag\r\n");
    Open();
    Select("dataItemGroup", 2);
    // The real print dialog, as the user gets it.
    QString offered;
    dialogs.printAnswers.push_back([&](QPrinter &printer) {
        // PrintSetup blocks in the dialog's own event loop. The timer is set before that call and
        // fires inside the loop, when the dialog is the active modal widget. Capturing by
        // reference holds, as the click on the print button returns after the dialog has closed.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (auto *name =
                    dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("filename")) : nullptr)
                offered = name->text();
            // Closing ends the modal loop; without it PrintSetup would not return. If the name
            // field isn't found, the offered name stays empty and the comparison below fails.
            if (dialog)
                dialog->close();
        });
        return QtDialogs().PrintSetup(printer);
    });
    Click("printButton");
    EXPECT_EQ(offered, documents + QStringLiteral("/Termine.pdf"));
}

TEST_F(DisplayTest, PrintsTheLinesWithUmlautsAndCopiesThem) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"),
              QStringLiteral("03.05.1980 Frau Erika Fleißig\r\n29.02.1972 Herr Jörg Größer\r\n")
                  .toUtf8());
    Open();
    Select("dataItemGroup", 1);
    const QString pdf = folder.path() + QStringLiteral("/druck.pdf");
    dialogs.printAnswers.push_back(PrintIntoPdf(pdf));
    Click("printButton");
    // Composes letters that the PDF may yield in parts, such as o with a separate diaeresis, so
    // that the comparison doesn't depend on how the umlauts were stored.
    const QString text = CommandOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(
        text.contains(QStringLiteral("03.05.1980 Frau Erika Fleißig\n29.02.1972 Herr Jörg Größer")))
        << text.toStdString();

    Click("copyButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("03.05.1980 Frau Erika Fleißig\n29.02.1972 Herr Jörg Größer"));
}

TEST_F(DisplayTest, OnlyAnotherWindowOfTheProgramActivatesAgain) {
    WriteFile(QStringLiteral("Termine.dat"), "01.05.0000 Kampftag\r\n");
    Open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QGuiApplication::focusWindow() == form->windowHandle(); }, 5000));
    Select("dataItemGroup", 2);
    Type(QStringLiteral("x"));
    // Without unsaved edits, the checks below on keeping and dropping them would prove nothing.
    ASSERT_TRUE(form->editsUnsaved);

    // A real message box comes and goes: no activation.
    QtDialogs real;
    QTimer::singleShot(300, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    real.ShowMessage(QStringLiteral("Hallo"));
    form->activateWindow();
    // A reaction that must not come can't be waited for by condition, so a fixed time passes
    // before the edits are looked at.
    QTest::qWait(300);
    EXPECT_TRUE(form->editsUnsaved);
    EXPECT_EQ(Selected("dataItemGroup"), 2);

    // Another window of the program (as the gender window) takes over and closes: the
    // window activates again and drops the edits.
    QWidget other;
    other.setWindowTitle(QStringLiteral("anderes Fenster"));
    other.show();
    other.activateWindow();
    // The focus must really have gone to the other window before it closes; otherwise this window
    // would have nothing to take back.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QGuiApplication::focusWindow() == other.windowHandle(); }, 5000));
    other.close();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Selected("dataItemGroup") == 0; }, 5000))
        << "the help is selected again";
    EXPECT_TRUE(EditorText().startsWith(QStringLiteral("Wiegenfestwacht")));
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), "01.05.0000 Kampftag\r\n");
}

TEST_F(DisplayTest, PdfHelpIsReadByKeysAndScreenReader) {
    // The PDF has to lie in the program folder before the window opens, so that the first
    // activation finds it and shows the PDF view instead of the editor.
    ASSERT_TRUE(QFile::copy(QStringLiteral(WFW_BIN_DIR "/") + kHelpPdfName, root + kHelpPdfName));
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "01.06.1980 Herr Max Mustermann\r\n");
    Open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_FALSE(Shown("copyButton"));
    EXPECT_FALSE(Shown("printButton"));
    EXPECT_FALSE(Shown("dataEditor"));
    auto *view = form->findChild<QAbstractScrollArea *>(QStringLiteral("helpView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());

    // A screen reader finds the help's text, from the title to the appendix.
    QAccessibleInterface *help = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->role(), QAccessible::Document);
    EXPECT_EQ(help->text(QAccessible::Name), QStringLiteral("Hilfe"));
    QAccessibleTextInterface *text = help->textInterface();
    ASSERT_NE(text, nullptr);
    const QString all = text->text(0, text->characterCount());
    EXPECT_TRUE(all.contains(QStringLiteral("Sinn und Zweck"))) << all.left(200).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Die Terminliste Termine.dat")));
    EXPECT_EQ(text->cursorPosition(), 0);

    // Tab reaches the help from the control before it, and the keys scroll it.
    QWidget *before = view->previousInFocusChain();
    // Walks backwards past hidden widgets and those that Tab skips. The focus chain is a ring, so
    // arriving at the view again ends the search when no other widget qualifies.
    while (before != view && !(before->isVisible() && before->focusPolicy() & Qt::TabFocus))
        before = before->previousInFocusChain();
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 2000))
        << "Tab from " << before->objectName().toStdString();
    QScrollBar *scroll = view->verticalScrollBar();
    // The help must be taller than its view, or the scroll checks below would compare 0 with 0.
    ASSERT_GT(scroll->maximum(), 0);
    QTest::keyClick(view, Qt::Key_PageDown);
    const int afterPageDown = scroll->value();
    EXPECT_GT(afterPageDown, 0);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(scroll->value(), scroll->maximum());
    // Back to the top also prepares the cursor check below: from the end, the scroll value would
    // already exceed afterPageDown before the cursor moved.
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(scroll->value(), 0);

    // The reader's place moves the view: the appendix lies on a later page.
    const int appendix = int(all.lastIndexOf(QStringLiteral("Die Terminliste Termine.dat")));
    text->setCursorPosition(appendix);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->value() > afterPageDown; }, 2000));
    EXPECT_GT(text->cursorPosition(), 0);
    // The reported position may lie before the requested offset, but neither at the start nor
    // behind the offset.
    EXPECT_LE(text->cursorPosition(), appendix);

    Select("dataItemGroup", 1);
    EXPECT_TRUE(Shown("copyButton"));
    EXPECT_TRUE(Shown("dataEditor"));
    EXPECT_FALSE(view->isVisible());
}

} // namespace
} // namespace wfw
