// "anlegen" on the page "Daten und Listen": the list is written into the program folder,
// published in "Daten" and shown; the messages; the button is back after an error.
#include "form1_fixture.h"

#include "full_disk.h"
#include "lists/PrintableList.h"

namespace wfw {
namespace {

class PrintableListWindowTest : public Form1Test {
  protected:
    void SetUp() override {
        Form1Test::SetUp();
        WriteFile(QStringLiteral("Wiegenfestwacht.dat"),
                  "14.12.1980 Herr Max Mustermann\r\n03.05.1985 Frau Erika Fleißig\r\n");
        outlook = false; // no contacts store: the birthday list comes from the list file
    }
};

TEST_F(PrintableListWindowTest, NothingChosenOrNothingThereSaysSo) {
    Open();
    Click("SpeedButton4");
    EXPECT_EQ(Messages(), QStringList{kNoListChosen});
    Select("RadioGroup3", 1); // the phone list needs the contacts store
    Click("SpeedButton4");
    EXPECT_EQ(Messages().last(), kOutlookMissing);
    Select("RadioGroup3", 0);
    Tick("CheckBox2", false); // no source for birthdays at all
    Click("SpeedButton4");
    EXPECT_EQ(Messages().last(), kNoDataFound);
    EXPECT_EQ(Control<TRadioGroup>("RadioGroup1")->Count(), 3);
    EXPECT_TRUE(Control("SpeedButton4")->isEnabled());
}

TEST_F(PrintableListWindowTest, BuiltListIsPublishedInDatenAndShown) {
    Open();
    Select("RadioGroup3", 0);
    Click("SpeedButton4");
    EXPECT_EQ(Messages(),
              QStringList{BirthdayListSavedMessage(QStringLiteral("Geburtstagsliste.txt"))});
    ASSERT_TRUE(QFile::exists(root + QStringLiteral("Geburtstagsliste.txt")));
    auto *data = Control<TRadioGroup>("RadioGroup1");
    ASSERT_EQ(data->Count(), 4);
    EXPECT_EQ(data->Item(3), kBirthdayListName);
    EXPECT_EQ(form->GebListIndex, 3);
    EXPECT_EQ(Selected("RadioGroup1"), 3);
    EXPECT_TRUE(EditorText().contains(QStringLiteral("Max Mustermann")));
    EXPECT_FALSE(form->MemoHasChanged);

    // Built again as rtf while its entry is selected: the viewer shows the new list.
    Select("RadioGroup2", 1);
    Click("SpeedButton4");
    EXPECT_EQ(data->Count(), 4);
    EXPECT_FALSE(Editor()->PlainText());
    EXPECT_TRUE(EditorText().contains(QStringLiteral("Erika Fleißig")));
    EXPECT_FALSE(EditorText().contains(QStringLiteral("\\rtf")));
}

TEST_F(PrintableListWindowTest, FailedWriteLeavesTheOldListAndTheButtonUsable) {
    WriteFile(QStringLiteral("Geburtstagsliste.txt"), "alte Liste\r\n");
    Open();
    Select("RadioGroup3", 0);
    {
        const FullDisk full;
        Click("SpeedButton4");
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Geburtstagsliste.txt")));
    EXPECT_EQ(ReadFile(QStringLiteral("Geburtstagsliste.txt")), "alte Liste\r\n");
    EXPECT_EQ(Control<TRadioGroup>("RadioGroup1")->Count(), 3);
    EXPECT_TRUE(Control("SpeedButton4")->isEnabled());
    Click("SpeedButton4");
    EXPECT_EQ(Messages().last(), BirthdayListSavedMessage(QStringLiteral("Geburtstagsliste.txt")));
}

} // namespace
} // namespace wfw
