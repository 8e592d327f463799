// SPDX-License-Identifier: GPL-3.0-or-later
// The window's autostart entry and desktop launcher: the buttons, their captions and the
// label follow the entry on disk, and the entry carries the ticked options.
#include "main_window_fixture.h"

#include "systemctl_standin.h"
#include "ui/AutostartLogic.h"

#include <QLabel>
#include <QLineEdit>

namespace wfw {
namespace {

class AutostartWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        // Runs first, so nothing the base does can overwrite the two variables set below.
        MainWindowTest::SetUp();
        // A new account: no autostart folder, no desktop folder yet.
        qputenv("HOME", folder.path().toUtf8());
        qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toUtf8());
        // Only the expected path: nothing is created here. The path is spelled out so that an
        // entry written anywhere else fails the checks.
        entry = folder.path() + QStringLiteral("/config/autostart/Wiegenfestwacht.desktop");
    }
    QString Caption(const char *button) {
        // The ampersand marks the keyboard shortcut in a Qt caption; without it the text can be
        // compared with the plain caption constants.
        return Control<QAbstractButton>(button)->text().remove(QLatin1Char('&'));
    }
    QString Exec() {
        QFile file(entry);
        // A missing entry gives an empty string, just like an entry without an Exec line.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Takes the first match and cuts off the five characters of "Exec=", so the quotes around
        // the program path stay in the result.
        for (const QByteArray &line : file.readAll().split('\n'))
            if (line.startsWith("Exec="))
                return QString::fromUtf8(line.mid(5));
        return {};
    }

    QString entry;
    SystemctlStandIn noUserManager{{"*"}}; // the entry alone, as on a desktop without systemd
};

TEST_F(AutostartWindowTest, CreateChangeAndDeleteTheEntry) {
    outlook = false;
    Open();
    EXPECT_EQ(Caption("autostartButton"), kAutostartCreateCaption);
    EXPECT_FALSE(Shown("deleteAutostartButton"));
    EXPECT_FALSE(Shown("autostartSettingsLabel"));

    // Made before the list files: the next login would miss them, which is said now.
    Click("autostartButton");
    // The list has one element: the success text and both warnings must arrive in a single
    // message, separated by blank lines. The file names are appended directly because root already
    // ends with a separator.
    EXPECT_EQ(
        Messages(),
        QStringList{kLinkCreatedText + QStringLiteral("\r\n\r\n") +
                    kListFileMissingWarning.arg(root + QStringLiteral("Wiegenfestwacht.dat")) +
                    QStringLiteral("\r\n\r\n") +
                    kListFileMissingWarning.arg(root + QStringLiteral("Termine.dat"))});
    ASSERT_TRUE(QFile::exists(entry));
    // The options come from the boxes as they stood after Open, and root fills %1 inside the
    // quotes.
    EXPECT_EQ(Exec(), QStringLiteral("\"%1wiegenfestwacht\" /g /t /r3").arg(root));
    EXPECT_EQ(Caption("autostartButton"), kAutostartChangeCaption);
    EXPECT_TRUE(Shown("deleteAutostartButton"));
    EXPECT_TRUE(Shown("autostartSettingsLabel"));
    EXPECT_EQ(Control<QLabel>("autostartSettingsLabel")->text(),
              QStringLiteral("Es gibt bereits einen Link in der Autostartgruppe\n"
                             "mit den Optionen\n /g /t /r3\n"
                             "ohne tägliche Erinnerung"));

    // Changed options: "ändern" writes them; the list file is there now.
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "");
    // Unticking this box takes /t away and ticking the next one adds /n, so "/g /t /r3" must turn
    // into "/g /n /r3".
    Tick("useAppointmentFileBox", false);
    Tick("soundOffBox", true);
    // Messages pile up over the whole test; emptying them leaves only the next click's message to
    // compare.
    dialogs.messages.clear();
    Click("autostartButton");
    // Termine.dat is still missing, but its box is no longer ticked, so no warning is due for it.
    EXPECT_EQ(Messages(), QStringList{kLinkCreatedText});
    EXPECT_EQ(Exec(), QStringLiteral("\"%1wiegenfestwacht\" /g /n /r3").arg(root));
    EXPECT_TRUE(
        Control<QLabel>("autostartSettingsLabel")->text().contains(QStringLiteral(" /g /n /r3\n")));

    dialogs.messages.clear();
    Click("deleteAutostartButton");
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(Messages(), QStringList{kAutostartDeletedNote});
    // After deletion the window must be back in the state checked right after Open.
    EXPECT_EQ(Caption("autostartButton"), kAutostartCreateCaption);
    EXPECT_FALSE(Shown("deleteAutostartButton"));
    EXPECT_FALSE(Shown("autostartSettingsLabel"));
}

TEST_F(AutostartWindowTest, NextStartReadsTheOptionsBack) {
    // The space, the umlaut and the capitals make sure that the path survives quoting, encoding
    // and reading back unchanged.
    const QString calendar = root + QStringLiteral("Familie Müller.ics");
    WriteFile(QStringLiteral("Familie Müller.ics"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    // Written before Open and without a click, so the window can know these options only from the
    // file.
    ASSERT_TRUE(CreateAutostartEntry(
        root + QStringLiteral("wiegenfestwacht"), root,
        {QStringLiteral("/g"), QStringLiteral("/r5"), QStringLiteral("/i+:") + calendar}));
    Open();
    // No /t in the entry, so this box is off, while /g ticks the birthday file and /r5 gives the
    // round birthdays with the value 5.
    EXPECT_FALSE(Control<QAbstractButton>("useAppointmentFileBox")->isChecked());
    EXPECT_TRUE(Control<QAbstractButton>("useBirthdayFileBox")->isChecked());
    EXPECT_TRUE(Control<QAbstractButton>("roundBirthdaysBox")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("roundBirthdaysEdit")->text(), QStringLiteral("5"));
    EXPECT_TRUE(Control<QAbstractButton>("useIcsFileBox")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("icsFileEdit")->text(), calendar); // its case kept
    EXPECT_EQ(options.IcsFileName, calendar);
    EXPECT_TRUE(Shown("icsNotForBirthdaysBox"));
    EXPECT_FALSE(
        Control<QAbstractButton>("icsNotForBirthdaysBox")->isChecked()); // "+": for birthdays too
    // Restoring the tick from the entry must not ask for a file, as the path is already known.
    EXPECT_TRUE(dialogs.fileDialogFolders.isEmpty());
    EXPECT_EQ(Caption("autostartButton"), kAutostartChangeCaption);
}

TEST_F(AutostartWindowTest, DesktopLauncherSaysWhereItWentOrWhyNot) {
    Open();
    Click("desktopIconButton");
    EXPECT_EQ(Messages(),
              QStringList{kLinkFailedText + QStringLiteral("\r\n\r\n") +
                          kNoDesktopFolderLine.arg(folder.path() + QStringLiteral("/Desktop"))});
    EXPECT_EQ(dialogs.messages.back().kind, MessageKind::Error);
    // The folder is made while the window stays open; the second click has to notice it without a
    // restart.
    ASSERT_TRUE(QDir().mkpath(folder.path() + QStringLiteral("/Desktop")));
    Click("desktopIconButton");
    const QString launcher = folder.path() + QStringLiteral("/Desktop/Wiegenfestwacht.desktop");
    // The failure from the first click is still in the list, hence last().
    EXPECT_EQ(Messages().last(),
              kLinkCreatedText + QStringLiteral("\r\n\r\n") + kLauncherPlacedLine.arg(launcher));
    EXPECT_TRUE(QFileInfo(launcher).isExecutable());
}

TEST_F(AutostartWindowTest, TypedIcsFileThatIsMissingIsNamedAndLeftOut) {
    // With both list files present, the missing calendar is the only thing left to warn about.
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "");
    WriteFile(QStringLiteral("Termine.dat"), "");
    WriteFile(QStringLiteral("k.ics"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    options.IcsFileName = root + QStringLiteral("k.ics");
    outlook = false;
    Open();
    Tick("useIcsFileBox", true); // the file exists: no dialog
    auto *field = Control<QLineEdit>("icsFileEdit");
    field->selectAll();
    // Typing replaces the selected path without going through a file dialog, so the name is still
    // unchecked when the button is clicked.
    QTest::keyClicks(field, QStringLiteral("/gibt/es/nicht.ics"));
    Click("autostartButton");
    EXPECT_EQ(Messages(), QStringList{kLinkCreatedText + QStringLiteral("\r\n\r\n") +
                                      kIcsFileMissingWarning.arg("/gibt/es/nicht.ics")});
    // The entry is made all the same, but without the calendar option.
    EXPECT_FALSE(Exec().contains(QStringLiteral("/i"))) << Exec().toStdString();
}

} // namespace
} // namespace wfw
