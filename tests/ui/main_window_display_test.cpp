// The configuration window on a real X display (run under Xvfb): size, screenshot,
// printing, clipboard and the help viewer inside helpPanel.
#include "main_window_fixture.h"

#include "ui/DataViewLogic.h"

#include "platform_gui/QtDialogs.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <csignal>

namespace wfw {
namespace {

QString Output(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

class DisplayTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
            << "runs under xvfb-run with QT_QPA_PLATFORM=xcb";
    }
};

TEST_F(DisplayTest, OpensAtItsFullSizeAndCanBePhotographed) {
    outlook = false;
    Open();
    const QString id = QString::number(form->winId());
    const QString info = Output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    EXPECT_TRUE(info.contains(QStringLiteral("Width: 1413"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Height: 854"))) << info.toStdString();
    const QString shot = QStringLiteral(WFW_BUILD_DIR "/window_screenshot.png");
    QFile::remove(shot);
    QTest::qWait(200);
    Output(QStringLiteral("import"), {QStringLiteral("-window"), id, shot});
    EXPECT_EQ(Output(QStringLiteral("identify"),
                     {QStringLiteral("-format"), QStringLiteral("%wx%h"), shot}),
              QStringLiteral("1413x854"));
}

TEST_F(DisplayTest, ShowingActivatesEvenWithoutAWindowManager) {
    // Xvfb runs no window manager: nobody hands the window the focus.
    form = std::make_unique<MainWindow>(
        MainWindowEnvironment{root, root + QStringLiteral("wiegenfestwacht"), [] { return false; },
                              [] { return QDate(2025, 12, 14); }, options, dialogs, silent});
    form->show();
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
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (auto *name =
                    dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("filename")) : nullptr)
                offered = name->text();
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
    const QString text = Output(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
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
    ASSERT_TRUE(form->editsUnsaved);

    // A real message box comes and goes: no activation.
    QtDialogs real;
    QTimer::singleShot(300, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    real.ShowMessage(QStringLiteral("Hallo"));
    form->activateWindow();
    QTest::qWait(300);
    EXPECT_TRUE(form->editsUnsaved);
    EXPECT_EQ(Selected("dataItemGroup"), 2);

    // Another window of the program (as the gender window) takes over and closes: the
    // window activates again and drops the edits.
    QWidget other;
    other.setWindowTitle(QStringLiteral("anderes Fenster"));
    other.show();
    other.activateWindow();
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

TEST_F(DisplayTest, PdfHelpStartsTheViewerInsideTheHelpPanel) {
    // A stand-in viewer that writes down its arguments, one per line.
    const QString record = root + QStringLiteral("arguments.txt");
    WriteFile(kHelpViewerName,
              QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(record).toUtf8());
    QFile::setPermissions(root + kHelpViewerName,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(kHelpPdfName, "%PDF-1.4\n");
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "01.06.1980 Herr Max Mustermann\r\n");
    Open();
    EXPECT_FALSE(Shown("copyButton"));
    EXPECT_FALSE(Shown("printButton"));
    EXPECT_TRUE(Shown("helpPanel"));
    EXPECT_FALSE(Shown("dataEditor"));
    // The viewer is not waited for: wait for its record.
    QStringList arguments;
    for (int i = 0; i < 500 && arguments.size() < 4; ++i) {
        QTest::qWait(10);
        QFile file(record);
        if (file.open(QIODevice::ReadOnly))
            arguments =
                QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    EXPECT_EQ(arguments,
              (QStringList{QStringLiteral("-reuse-instance"), QStringLiteral("-plugin"),
                           QString::number(Control("helpPanel")->winId()), root + kHelpPdfName}));
    EXPECT_TRUE(dialogs.messages.empty());

    Select("dataItemGroup", 1);
    EXPECT_TRUE(Shown("copyButton"));
    EXPECT_TRUE(Shown("printButton"));
    EXPECT_TRUE(Shown("dataEditor"));
}

TEST_F(DisplayTest, PdfHelpWithoutViewerReportsTheError) {
    WriteFile(kHelpPdfName, "%PDF-1.4\n");
    Open();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("2 ")));
    EXPECT_FALSE(Shown("copyButton"));
    EXPECT_TRUE(Shown("helpPanel"));
}

TEST_F(DisplayTest, HelpViewerShowsInsideTheHelpPanel) {
    const QString bin = QStringLiteral(WFW_BIN_DIR "/");
    for (const QString &name : {kHelpViewerName, kHelpPdfName})
        ASSERT_TRUE(QFile::copy(bin + name, root + name));
    // A channel of this test's own, so that no other running viewer takes the request.
    qputenv("WIEGENFESTWACHT_HILFE_KANAL",
            QByteArray("wiegenfestwacht-fenstertest-") +
                QByteArray::number(QCoreApplication::applicationPid()));
    Open();
    ASSERT_TRUE(dialogs.messages.empty());
    const QString panel = QString::number(Control("helpPanel")->winId());
    QString children;
    for (int i = 0; i < 100 && !children.contains(QStringLiteral("1 child")); ++i) {
        QTest::qWait(100);
        children = Output(QStringLiteral("xwininfo"),
                          {QStringLiteral("-children"), QStringLiteral("-id"), panel});
    }
    EXPECT_TRUE(children.contains(QStringLiteral("1 child"))) << children.toStdString();
    // End the viewer this test started.
    const QString child =
        children.section(QStringLiteral("child:"), 1).trimmed().section(QLatin1Char(' '), 0, 0);
    const QString pid = Output(QStringLiteral("xprop"),
                               {QStringLiteral("-id"), child, QStringLiteral("_NET_WM_PID")})
                            .section(QStringLiteral("= "), 1)
                            .trimmed();
    form.reset();
    if (pid.toInt() > 0)
        ::kill(pid.toInt(), SIGTERM);
}

} // namespace
} // namespace wfw
