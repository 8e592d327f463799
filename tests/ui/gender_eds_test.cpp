// SPDX-License-Identifier: GPL-3.0-or-later
// The gender window over the desktop's address book service, as the program opens it: on a
// private session bus of its own (tests/support/on_eds_bus.sh) with the service started there.
#include "eds_support.h"
#include "gender_window_fixture.h"
#include "outlook/OutlookConstants.h"

namespace wfw {
namespace {

class GenderEds : public GenderWindowTest {
  protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "runs on a bus of its own: tests/support/on_eds_bus.sh";
        SetUpFolders();
        // No folder store: the desktop's address book stands in.
        qputenv("WIEGENFESTWACHT_PIM_DIR", "");
        const QString cards = dir.path() + QStringLiteral("/karten.vcf");
        WriteBytes(cards, "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:anna-schmidt\r\nFN:Anna Schmidt\r\n"
                          "N:Schmidt;Anna;;;\r\nBDAY:1980-12-15\r\nORG:Muster GmbH\r\n"
                          "TEL;TYPE=CELL:0171 555666\r\nNOTE:Eine Notiz\\, lang genug\\, dass "
                          "sie gefaltet wird\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:max-mustermann\r\n"
                          "FN:Herr Max Mustermann\r\nN:Mustermann;Max;;;\r\nBDAY:1980-12-14\r\n"
                          "END:VCARD\r\n");
        EdsFill({QStringLiteral("contacts"), cards});
    }
    void OpenOverTheDesktop() {
        form = std::make_unique<GenderWindow>(SystemGenderEnvironment(dialogs));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
};

TEST_F(GenderEds, ButtonsWriteTheGenderIntoTheContactAndNothingElse) {
    OpenOverTheDesktop();
    const QString anna = QStringLiteral("Anna Schmidt");
    EXPECT_EQ(Grid()->rowCount(), 2);
    EXPECT_EQ(GenderShown(anna), QStringLiteral("-"));
    const QStringList before = EdsCardLines(QStringLiteral("anna-schmidt"));
    const QStringList max = EdsCardLines(QStringLiteral("max-mustermann"));
    const struct {
        const char *button;
        const char *shown;
        const char *line; // empty: none
    } steps[] = {
        {"femaleButton", "weiblich", "X-GENDER:Female"},
        {"maleButton", "männlich", "X-GENDER:Male"},
        {"noGenderButton", "-", ""},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.button);
        Choose(anna);
        Click(step.button);
        EXPECT_EQ(GenderShown(anna), QString::fromUtf8(step.shown));
        QStringList expected = before;
        if (*step.line)
            expected.insert(expected.indexOf(QStringLiteral("END:VCARD")),
                            QString::fromLatin1(step.line));
        EXPECT_EQ(EdsCardLines(QStringLiteral("anna-schmidt")), expected);
    }
    EXPECT_EQ(EdsCardLines(QStringLiteral("max-mustermann")), max);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();

    // A new showing reads the contacts afresh.
    Choose(anna);
    Click("femaleButton");
    form.reset();
    OpenOverTheDesktop();
    EXPECT_EQ(GenderShown(anna), QStringLiteral("weiblich"));
}

// An address book whose service was stopped gave an empty window without a word: the
// window names it, and the service is asked no longer than the reminder asks it.
TEST_F(GenderEds, StoppedAddressBookServiceIsNamed) {
    const QString book = CreateOutlookObject(QDate(2025, 12, 14))
                             ->Call(QStringLiteral("GetNameSpace"), {"MAPI"})
                             .ToObject()
                             ->Call(QStringLiteral("GetDefaultFolder"), {olFolderContacts})
                             .ToObject()
                             ->Get(QStringLiteral("Name"))
                             .ToText();
    const std::vector<pid_t> factories =
        ServiceProcesses(QStringLiteral("evolution-addressbook-factory"));
    ASSERT_FALSE(factories.empty());
    {
        const StoppedProcesses stopped(factories);
        OpenOverTheDesktop();
    }
    EXPECT_EQ(Grid()->rowCount(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Das Adressbuch \u201E%1\u201C kann nicht geöffnet werden: Keine "
                             "Antwort des Adressbuchdienstes; es wurde übersprungen.")
                  .arg(book));
}

} // namespace
} // namespace wfw
