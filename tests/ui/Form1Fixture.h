// A configuration window over a temporary program folder, with scripted dialogs.
#pragma once

#include "platform/ScriptedDialogs.h"
#include "platform/Sound.h"
#include "reminder/RunOptions.h"
#include "ui/MainWindow.h"
#include "ui/TRichEdit.h"
#include "ui/controls/TCheckBox.h"
#include "ui/controls/TRadioGroup.h"
#include "ui/controls/TUpDown.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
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
    static char name[] = "form1_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

class Form1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApplication();
        ASSERT_TRUE(folder.isValid());
        // A program folder with a blank in its name, as under "Program Files".
        root = folder.path() + QStringLiteral("/Mein Programm/");
        ASSERT_TRUE(QDir().mkpath(root));
        qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toUtf8());
        GlobalRunOptions() = RunOptions{};
        SetSound(&silent);
    }
    void TearDown() override {
        form.reset();
        SetSound(nullptr);
    }

    // Creates and shows the window (which activates it).
    void Open() {
        FormEnvironment environment{root, [this] { return outlook; },
                                    [] { return QDate(2025, 12, 14); }};
        form = std::make_unique<TForm1>(environment);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->FormActivate();
    }

    void WriteFile(const QString &name, const QByteArray &bytes) {
        QFile file(root + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray ReadFile(const QString &name) {
        QFile file(root + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Types at the end of the editor, as the user does.
    void Type(const QString &text) {
        form->RichEdit1->setFocus();
        form->RichEdit1->moveCursor(QTextCursor::End);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, form->RichEdit1, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    QString EditorText() { return form->RichEdit1->Lines().join(QLatin1Char('\n')); }
    QStringList Messages() {
        QStringList texts;
        for (const auto &shown : dialogs.messages)
            texts << shown.text;
        return texts;
    }

    QTemporaryDir folder;
    QString root;
    bool outlook = true;
    SilentSound silent;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

} // namespace wfw
