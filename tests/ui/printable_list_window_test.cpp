// SPDX-License-Identifier: GPL-3.0-or-later
// "anlegen" on the page "Daten und Listen": the list is written into the program folder,
// published in "Daten" and shown; the messages; the button is back after an error.
#include "main_window_fixture.h"

#include "full_disk.h"
#include "lists/PrintableList.h"

namespace wfw {
namespace {

class PrintableListWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        WriteFile(QStringLiteral("Wiegenfestwacht.dat"),
                  "14.12.1980 Herr Max Mustermann\r\n03.05.1985 Frau Erika Fleißig\r\n");
        outlook = false; // no contacts store: the birthday list comes from the list file
    }
};

TEST_F(PrintableListWindowTest, NothingChosenOrNothingThereSaysSo) {
    Open();
    Click("createListButton");
    EXPECT_EQ(Messages(), QStringList{kNoListChosen});
    Select("listKindGroup", 1); // the phone list needs the contacts store
    Click("createListButton");
    EXPECT_EQ(Messages().last(), kOutlookMissing);
    Select("listKindGroup", 0);
    Tick("useBirthdayFileBox", false); // no source for birthdays at all
    Click("createListButton");
    EXPECT_EQ(Messages().last(), kNoDataFound);
    EXPECT_EQ(Control<RadioGroup>("dataItemGroup")->Count(), 3);
    EXPECT_TRUE(Control("createListButton")->isEnabled());
}

TEST_F(PrintableListWindowTest, BuiltListIsPublishedInDatenAndShown) {
    Open();
    Select("listKindGroup", 0);
    Click("createListButton");
    EXPECT_EQ(Messages(),
              QStringList{BirthdayListSavedMessage(QStringLiteral("Geburtstagsliste.txt"),
                                                   QStringLiteral("~/Mein Programm"))});
    ASSERT_TRUE(QFile::exists(root + QStringLiteral("Geburtstagsliste.txt")));
    auto *data = Control<RadioGroup>("dataItemGroup");
    ASSERT_EQ(data->Count(), 4);
    EXPECT_EQ(data->Item(3), kBirthdayListName);
    EXPECT_EQ(form->birthdayListItem, 3);
    EXPECT_EQ(Selected("dataItemGroup"), 3);
    EXPECT_TRUE(EditorText().contains(QStringLiteral("Max Mustermann")));
    EXPECT_FALSE(form->editsUnsaved);
    EXPECT_TRUE(QFontInfo(Editor()->font()).fixedPitch()) << "the columns line up";

    // Built again as rtf while its entry is selected: the viewer shows the new list.
    Select("listFormatGroup", 1);
    Click("createListButton");
    EXPECT_EQ(data->Count(), 4);
    EXPECT_FALSE(Editor()->PlainText());
    EXPECT_TRUE(EditorText().contains(QStringLiteral("Erika Fleißig")));
    EXPECT_FALSE(EditorText().contains(QStringLiteral("\\rtf")));
    EXPECT_FALSE(QFontInfo(Editor()->font()).fixedPitch()) << "the desktop's font";
}

TEST_F(PrintableListWindowTest, FailedWriteLeavesTheOldListAndTheButtonUsable) {
    WriteFile(QStringLiteral("Geburtstagsliste.txt"), "alte Liste\r\n");
    Open();
    Select("listKindGroup", 0);
    {
        const FullDisk full;
        Click("createListButton");
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Geburtstagsliste.txt")));
    EXPECT_EQ(ReadFile(QStringLiteral("Geburtstagsliste.txt")), "alte Liste\r\n");
    EXPECT_EQ(Control<RadioGroup>("dataItemGroup")->Count(), 3);
    EXPECT_TRUE(Control("createListButton")->isEnabled());
    Click("createListButton");
    EXPECT_EQ(Messages().last(), BirthdayListSavedMessage(QStringLiteral("Geburtstagsliste.txt"),
                                                          QStringLiteral("~/Mein Programm")));
}

} // namespace
} // namespace wfw
