// SPDX-License-Identifier: GPL-3.0-or-later
// The window's daily reminder box: ticked where a systemd user manager answers, read back
// from the timer on disk, written and removed with the autostart entry, and off with a hint
// where there is no user manager. systemctl is a stand-in that writes down what it was asked.
#include "main_window_fixture.h"

#include "platform/SystemdUnits.h"
#include "systemctl_standin.h"
#include "ui/AutostartLogic.h"
#include "ui/DailyReminderLogic.h"

#include <QLabel>

namespace wfw {
namespace {

class DailyReminderWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        qputenv("HOME", folder.path().toUtf8());
        qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toUtf8());
        outlook = false;
        // The ticked list files are there: creating the entry warns of nothing.
        WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "");
        WriteFile(QStringLiteral("Termine.dat"), "");
    }
    QAbstractButton *Box() { return Control<QAbstractButton>("dailyReminderBox"); }
    QString SettingsLabel() { return Control<QLabel>("autostartSettingsLabel")->text(); }
    bool EntryExists() { return QFile::exists(AutostartEntryFile()); }
    bool ServiceExists() { return QFile::exists(DailyServiceFile()); }
    QStringList ServiceParameters() {
        const std::optional<DailyCommand> service = ReadDailyService();
        // The marker keeps a missing service apart from a service that has no parameters.
        return service ? service->parameters : QStringList{QStringLiteral("<none>")};
    }
};

TEST_F(DailyReminderWindowTest, TimerWrittenAndRemovedWithTheEntry) {
    SystemctlStandIn systemctl;
    Open();
    EXPECT_TRUE(Box()->isEnabled());
    EXPECT_TRUE(Box()->isChecked()) << "ticked where a user manager answers";
    EXPECT_FALSE(Shown("dailyReminderHint"));
    // The visible text carries the shortcut ampersand, so the accessible name is checked
    // separately.
    EXPECT_EQ(Box()->text(), QStringLiteral("täglich &erinnern, auch ohne neue Anmeldung"));
    EXPECT_EQ(Box()->accessibleName(), kDailyReminderCaption);

    Click("autostartButton");
    EXPECT_EQ(Messages(), QStringList{kLinkCreatedText});
    EXPECT_TRUE(EntryExists());
    EXPECT_TRUE(DailyTimerExists());
    // The service gets the entry's options plus /e at the end; the label further down shows them
    // without /e.
    EXPECT_EQ(ServiceParameters(), (QStringList{"/g", "/t", "/r3", "/e"}));
    EXPECT_EQ(ReadDailyService()->programFile, root + QStringLiteral("wiegenfestwacht"));
    // With --now systemd starts the timer at once instead of waiting for the next login.
    EXPECT_TRUE(systemctl.Calls().contains("--user enable --now wiegenfestwacht.timer"));
    EXPECT_EQ(SettingsLabel(),
              QStringLiteral("Es gibt bereits einen Link in der Autostartgruppe\n"
                             "mit den Optionen\n /g /t /r3\n"
                             "und eine tägliche Erinnerung um 7 Uhr (systemd-Timer)"));

    // "ändern" without the box: the entry stays, the timer goes.
    Tick("dailyReminderBox", false);
    Click("autostartButton");
    EXPECT_TRUE(EntryExists());
    // Unticking the box does nothing to the files until the click; then the timer and service go
    // and the entry is written again.
    EXPECT_FALSE(DailyTimerExists());
    EXPECT_FALSE(ServiceExists());
    EXPECT_TRUE(systemctl.Calls().contains("--user disable --now wiegenfestwacht.timer"));
    EXPECT_TRUE(SettingsLabel().endsWith(QStringLiteral("\nohne tägliche Erinnerung")));

    // Changed options reach both; "löschen" removes both and says so.
    Tick("dailyReminderBox", true);
    Tick("useAppointmentFileBox", false);
    Click("autostartButton");
    // The appointment box is off, so /t is gone from the service as well; it must not keep the
    // options of the earlier timer.
    EXPECT_EQ(ServiceParameters(), (QStringList{"/g", "/r3", "/e"}));
    dialogs.messages.clear();
    Click("deleteAutostartButton");
    EXPECT_FALSE(EntryExists());
    EXPECT_FALSE(DailyTimerExists());
    EXPECT_FALSE(ServiceExists());
    // One message for both removals, with the timer's line directly below the entry's note.
    EXPECT_EQ(Messages(),
              QStringList{kAutostartDeletedNote + QStringLiteral("\r\n") + kDailyTimerDeletedLine});
    EXPECT_FALSE(Shown("deleteAutostartButton"));
    EXPECT_FALSE(Shown("autostartSettingsLabel"));
}

TEST_F(DailyReminderWindowTest, BoxReflectsTheTimerOnDisk) {
    SystemctlStandIn systemctl;
    const QString program = root + QStringLiteral("wiegenfestwacht");
    // An entry without a timer: unticked, although a user manager answers.
    ASSERT_TRUE(CreateAutostartEntry(program, root, {"/g", "/r5"}));
    Open();
    EXPECT_FALSE(Box()->isChecked());
    // Closes the window; the next Open builds a new one that has to read the disk again.
    form.reset();

    // The entry with its timer: ticked.
    ASSERT_EQ(InstallDailyTimer({program, root, {"/g", "/r5", "/e"}}), "");
    Open();
    EXPECT_TRUE(Box()->isChecked());
    EXPECT_TRUE(
        SettingsLabel().endsWith(QStringLiteral(" /g /r5\nund eine tägliche Erinnerung um 7 Uhr "
                                                "(systemd-Timer)")))
        << SettingsLabel().toStdString();
    form.reset();

    // A timer left without its entry: shown, so that "löschen" removes it.
    DeleteAutostartEntry();
    Open();
    EXPECT_TRUE(Box()->isChecked());
    // With no entry left, the options shown come from the service, again without its /e.
    EXPECT_EQ(SettingsLabel(),
              QStringLiteral("Es gibt eine tägliche Erinnerung um 7 Uhr (systemd-Timer)\n"
                             "mit den Optionen\n /g /r5"));
    ASSERT_TRUE(Shown("deleteAutostartButton"));
    Click("deleteAutostartButton");
    // Only the timer is reported, since there was no entry to delete.
    EXPECT_EQ(Messages(), QStringList{kDailyTimerDeletedLine});
    EXPECT_FALSE(DailyTimerExists());
    EXPECT_FALSE(Shown("autostartSettingsLabel"));
}

TEST_F(DailyReminderWindowTest, WithoutUserManagerOnlyTheEntryWithAHint) {
    SystemctlStandIn systemctl({"*"});
    Open();
    EXPECT_FALSE(Box()->isEnabled());
    EXPECT_FALSE(Box()->isChecked());
    ASSERT_TRUE(Shown("dailyReminderHint"));
    EXPECT_EQ(Control<QLabel>("dailyReminderHint")->text(), kNoUserManagerShortHint);
    // The window shows the short hint; the long one is in the tooltip and, for screen readers, in
    // the description.
    EXPECT_EQ(Box()->toolTip(), kNoUserManagerHint);
    EXPECT_EQ(Box()->accessibleDescription(), kNoUserManagerHint);

    Click("autostartButton");
    EXPECT_EQ(Messages(), QStringList{kLinkCreatedText});
    EXPECT_TRUE(EntryExists());
    EXPECT_FALSE(DailyTimerExists());
    EXPECT_FALSE(ServiceExists());
    // The whole list: one question whether a manager is there. The click neither enables nor
    // disables anything, and does not ask again.
    EXPECT_EQ(systemctl.Calls(), QStringList{"--user show-environment"});
    EXPECT_TRUE(SettingsLabel().endsWith(QStringLiteral("\nohne tägliche Erinnerung")));
}

TEST_F(DailyReminderWindowTest, TimerThatSystemdRefusesIsReported) {
    // Only enabling fails. The first question is still answered, so the box starts out ticked and
    // the click does try to install the timer.
    SystemctlStandIn systemctl({"enable"});
    Open();
    ASSERT_TRUE(Box()->isChecked());
    Click("autostartButton");
    // Stops the test here if there is no message, because first() must not be called on an empty
    // list.
    ASSERT_EQ(Messages().size(), 1);
    const QString message = Messages().first();
    EXPECT_TRUE(message.startsWith(kLinkCreatedText + QStringLiteral("\r\n\r\n") +
                                   kDailyNotInstalledText + QStringLiteral("\r\n")))
        << message.toStdString();
    // The reason given by systemctl has to reach the user, not just the general text.
    EXPECT_TRUE(message.contains(QStringLiteral("Failed to connect to bus")));
    EXPECT_TRUE(EntryExists());
    // A refused timer leaves no timer file behind, while the entry created by the same click
    // stays.
    EXPECT_FALSE(DailyTimerExists());
    EXPECT_FALSE(Box()->isChecked()) << "the box shows what is installed";
}

} // namespace
} // namespace wfw
