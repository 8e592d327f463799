// SPDX-License-Identifier: GPL-3.0-or-later
// A configuration window over a temporary program folder, with scripted dialogs; its
// controls are found by their object names and pressed as the user presses them.
#pragma once

#include "platform/ScriptedDialogs.h"
#include "platform/Sound.h"
#include "reminder/RunOptions.h"
#include "test_files.h"
#include "ui/MainWindow.h"
#include "ui/RichTextEditor.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/UpDownCounter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace wfw {

// Counts what would have sounded.
class SilentSound : public Sound {
  public:
    int WaveOutDeviceCount() override { return 0; }
    void PlayWave(const QByteArray &) override { ++waves; }
    void Beep() override { ++beeps; }
    int waves = 0;
    int beeps = 0;
};

// A print-dialog answer that prints into a PDF file.
inline std::function<bool(QPrinter &)> PrintIntoPdf(const QString &pdf) {
    return [pdf](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
}

inline QApplication &TestApplication() {
    // Offscreen unless a test asks for a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "main_window_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// Presses a button, a check box or a radio item as the user would: brings its page of the
// window to the front, then clicks on its indicator or in its middle.
inline void Press(QAbstractButton *button) {
    ASSERT_NE(button, nullptr);
    for (QWidget *widget = button; widget->parentWidget(); widget = widget->parentWidget()) {
        QWidget *stack = widget->parentWidget();
        if (auto *pages = qobject_cast<QTabWidget *>(stack->parentWidget());
            pages && qobject_cast<QStackedWidget *>(stack))
            pages->setCurrentWidget(widget);
    }
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
    const bool indicator =
        qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      indicator ? QPoint(6, button->height() / 2) : button->rect().center());
    // Some handlers run just after the click, as the event loop takes them.
    QCoreApplication::processEvents();
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApplication();
        ASSERT_TRUE(folder.isValid());
        // A program folder with a blank in its name, as under "Program Files".
        root = folder.path() + QStringLiteral("/Mein Programm/");
        ASSERT_TRUE(QDir().mkpath(root));
        qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toUtf8());
        // The program folder lies in the home folder: messages name it "~/Mein Programm".
        home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(folder.path()));
    }
    void TearDown() override {
        form.reset();
        qputenv("HOME", home);
        // The window makes its program folder the current one; it goes with the test.
        QDir::setCurrent(QDir::tempPath());
    }

    // Creates and shows the window; showing activates it.
    void Open() {
        MainWindowEnvironment environment{root,
                                          root + QStringLiteral("wiegenfestwacht"),
                                          [this] { return outlook; },
                                          [] { return QDate(2025, 12, 14); },
                                          options,
                                          dialogs,
                                          silent};
        form = std::make_unique<MainWindow>(environment);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents(); // the activation of the first showing
    }

    // A control of the window by its object name.
    template <typename T = QWidget> T *Control(const char *name) {
        T *control = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void Click(const char *name) { Press(Control<QAbstractButton>(name)); }
    // Ticks or unticks a check box by clicking it when it shows the other state.
    void Tick(const char *name, bool ticked) {
        auto *box = Control<QAbstractButton>(name);
        if (box && box->isChecked() != ticked)
            Press(box);
    }
    // Clicks an item of a radio group.
    void Select(const char *group, int item) { Press(Control<RadioGroup>(group)->Button(item)); }
    int Selected(const char *group) { return Control<RadioGroup>(group)->ItemIndex(); }
    bool Shown(const char *name) { return !Control(name)->isHidden(); }
    // The round-birthday counter's arrow keys.
    void StepCounter(int direction) {
        auto *counter = Control<UpDownCounter>("roundBirthdaysCounter");
        counter->setFocus();
        QTest::keyClick(counter, direction > 0 ? Qt::Key_Up : Qt::Key_Down);
    }

    RichTextEditor *Editor() { return Control<RichTextEditor>("dataEditor"); }
    // Types at the end of the editor, as the user does with Ctrl+End: behind the final line
    // break of a list file, on a fresh line.
    void Type(const QString &text) {
        Editor()->setFocus();
        Editor()->moveCursor(QTextCursor::End);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, Editor(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    QString EditorText() { return Editor()->Lines().join(QLatin1Char('\n')); }

    // The user's documents folder (made, and named in user-dirs.dirs) inside the test's folder.
    QString UseDocumentsFolder() {
        const QString documents = folder.path() + QStringLiteral("/Dokumente");
        QDir().mkpath(documents);
        QDir().mkpath(folder.path() + QStringLiteral("/config"));
        QFile dirs(folder.path() + QStringLiteral("/config/user-dirs.dirs"));
        EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
        return documents;
    }

    void WriteFile(const QString &name, const QByteArray &bytes) { WriteBytes(root + name, bytes); }
    QByteArray ReadFile(const QString &name) {
        QFile file(root + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList Messages() const { return dialogs.MessageTexts(); }

    QTemporaryDir folder;
    QString root;
    QByteArray home; // HOME before the test
    bool outlook = true;
    RunOptions options;
    SilentSound silent;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> form;
};

} // namespace wfw
