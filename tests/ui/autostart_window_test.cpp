// The window's autostart entry and desktop launcher: the buttons, their captions and the
// label follow the entry on disk, and the entry carries the ticked options.
#include "form1_fixture.h"

#include "systemctl_standin.h"
#include "ui/AutostartLogic.h"

#include <QLabel>
#include <QLineEdit>

namespace wfw {
namespace {

class AutostartWindowTest : public Form1Test {
  protected:
    void SetUp() override {
        Form1Test::SetUp();
        // A new account: no autostart folder, no desktop folder yet.
        qputenv("HOME", folder.path().toUtf8());
        qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toUtf8());
        entry = folder.path() + QStringLiteral("/config/autostart/Wiegenfestwacht.desktop");
    }
    QString Caption(const char *button) {
        return Control<QAbstractButton>(button)->text().remove(QLatin1Char('&'));
    }
    QString Exec() {
        QFile file(entry);
        if (!file.open(QIODevice::ReadOnly))
            return {};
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
    EXPECT_EQ(Caption("Button2"), kAutostartCreateCaption);
    EXPECT_FALSE(Shown("Button7"));
    EXPECT_FALSE(Shown("Label2"));

    Click("Button2");
    EXPECT_EQ(Messages(), QStringList{kLinkCreatedText});
    ASSERT_TRUE(QFile::exists(entry));
    EXPECT_EQ(Exec(), QStringLiteral("\"%1wiegenfestwacht\" /g /t /r3").arg(root));
    EXPECT_EQ(Caption("Button2"), kAutostartChangeCaption);
    EXPECT_TRUE(Shown("Button7"));
    EXPECT_TRUE(Shown("Label2"));
    EXPECT_EQ(Control<QLabel>("Label2")->text(),
              QStringLiteral("Es gibt bereits einen Link in der Autostartgruppe\n"
                             "mit den Optionen\n /g /t /r3\n"
                             "ohne tägliche Erinnerung"));

    // Changed options: "ändern" writes them.
    Tick("CheckBox3", false);
    Tick("CheckBox6", true);
    Click("Button2");
    EXPECT_EQ(Exec(), QStringLiteral("\"%1wiegenfestwacht\" /g /n /r3").arg(root));
    EXPECT_TRUE(Control<QLabel>("Label2")->text().contains(QStringLiteral(" /g /n /r3\n")));

    dialogs.messages.clear();
    Click("Button7");
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Caption("Button2"), kAutostartCreateCaption);
    EXPECT_FALSE(Shown("Button7"));
    EXPECT_FALSE(Shown("Label2"));
}

TEST_F(AutostartWindowTest, NextStartReadsTheOptionsBack) {
    const QString calendar = root + QStringLiteral("Familie Müller.ics");
    WriteFile(QStringLiteral("Familie Müller.ics"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    ASSERT_TRUE(CreateAutostartEntry(
        root + QStringLiteral("wiegenfestwacht"), root,
        {QStringLiteral("/g"), QStringLiteral("/r5"), QStringLiteral("/i+:") + calendar}));
    Open();
    EXPECT_FALSE(Control<QAbstractButton>("CheckBox3")->isChecked());
    EXPECT_TRUE(Control<QAbstractButton>("CheckBox2")->isChecked());
    EXPECT_TRUE(Control<QAbstractButton>("CheckBox7")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("Edit1")->text(), QStringLiteral("5"));
    EXPECT_TRUE(Control<QAbstractButton>("CheckBox4")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("edICS")->text(), calendar); // its case kept
    EXPECT_EQ(options.IcsFileName, calendar);
    EXPECT_TRUE(Shown("CheckBox5"));
    EXPECT_FALSE(Control<QAbstractButton>("CheckBox5")->isChecked()); // "+": for birthdays too
    EXPECT_TRUE(dialogs.fileDialogFolders.isEmpty());
    EXPECT_EQ(Caption("Button2"), kAutostartChangeCaption);
}

TEST_F(AutostartWindowTest, DesktopLauncherNeedsTheDesktopFolder) {
    Open();
    Click("Button3");
    EXPECT_EQ(Messages(), QStringList{kLinkFailedText});
    ASSERT_TRUE(QDir().mkpath(folder.path() + QStringLiteral("/Desktop")));
    Click("Button3");
    EXPECT_EQ(Messages().last(), kLinkCreatedText);
    const QFileInfo launcher(folder.path() + QStringLiteral("/Desktop/Wiegenfestwacht.desktop"));
    EXPECT_TRUE(launcher.isExecutable());
}

} // namespace
} // namespace wfw
