// SPDX-License-Identifier: GPL-3.0-or-later
// The gender window over a store that khard wrote: the grid, the three buttons, the
// automatic setting from salutations, and what happens when the cards change under it.
#include "../sources/outlook_fakes.h"
#include "gender_window_fixture.h"
#include "program_run.h"

#include <QTimer>
#include <map>

namespace wfw {
namespace {

TEST_F(GenderWindowTest, GridShowsEveryContactOfTheFolder) {
    Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Geschlechterkorrektur bei den Outlook-Daten"));
    QStringList headings;
    for (int column = 0; column < Grid()->columnCount(); ++column)
        headings << Grid()->horizontalHeaderItem(column)->text();
    EXPECT_EQ(headings, QStringList({"Name", "Vorname", "Geschlecht", "Voller Name", "Suffix"}));
    EXPECT_TRUE(Grid()->horizontalHeader()->isVisible());
    QStringList rows = Rows();
    rows.sort(); // khard names its files at random
    EXPECT_EQ(rows,
              QStringList({"Fleißig|Erika|männlich|Frau Erika Fleißig|", "HerrMann||-|HerrMann|",
                           "Liebe|Oma|-|Oma Liebe|", "Meier||-|Herr und Frau Meier|",
                           "Mustermann|Max|-|Herr Max Mustermann|Dr.",
                           "Schmidt|Anna|-|Anna Schmidt|", "|Oma|-|Liebe Oma|",
                           "|Opa|-|Lieber Opa|", "|Paul|weiblich|Lieber Onkel Paul|"}));

    // Whole rows are chosen, one at a time, and nothing is edited in place.
    Choose(QStringLiteral("Anna Schmidt"));
    EXPECT_EQ(Grid()->selectionModel()->selectedIndexes().size(), 5);
    const QString cell = Grid()->item(0, 0)->text();
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Grid()->visualRect(Grid()->model()->index(0, 0)).center());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Xyz"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Grid()->item(0, 0)->text(), cell);
}

TEST_F(GenderWindowTest, EachButtonWritesOnlyTheGenderOfTheChosenCard) {
    Open();
    const QString anna = QStringLiteral("Anna Schmidt");
    const QString file = FileOf(anna);
    const QByteArray before = StateOf(file).bytes;
    const QMap<QString, FileState> others = [&] {
        QMap<QString, FileState> files = Folder();
        files.remove(QFileInfo(file).fileName());
        return files;
    }();
    const struct {
        const char *button;
        const char *shown;
        const char *code;
        QByteArray line;
        const char *khard; // what khard shows of the gender
    } steps[] = {
        {"maleButton", "männlich", "2", "X-GENDER:Male", "Gender: Male"},
        {"femaleButton", "weiblich", "1", "X-GENDER:Female", "Gender: Female"},
        {"noGenderButton", "-", "0", "", "Gender:\n"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.button);
        Choose(anna);
        Click(step.button);
        EXPECT_EQ(GenderShown(anna), QString::fromUtf8(step.shown));
        EXPECT_EQ(StateOf(file).bytes, WithGenderLine(before, step.line));
        EXPECT_EQ(StoredGender(anna), QLatin1String(step.code));
        const QString shown = Khard(anna);
        EXPECT_TRUE(shown.contains(QLatin1String(step.khard))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String("0171 555666"))) << shown.toStdString();
    }
    EXPECT_EQ(StateOf(file).bytes, before); // "ohne" takes the line away again
    QMap<QString, FileState> after = Folder();
    after.remove(QFileInfo(file).fileName());
    EXPECT_EQ(after, others);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}

TEST_F(GenderWindowTest, AutomaticSettingFollowsTheSalutations) {
    Open();
    const struct {
        const char *fullName;
        const char *shown;
        QByteArray line; // the gender line afterwards; nullptr: the card is not written
    } cases[] = {
        {"Herr Max Mustermann", "männlich", "X-GENDER:Male"},
        {"Frau Erika Fleißig", "weiblich", "X-GENDER:Female"}, // was male
        {"Herr und Frau Meier", "weiblich", "X-GENDER:Female"},
        {"Lieber Opa", "männlich", "X-GENDER:Male"},
        {"Liebe Oma", "weiblich", "X-GENDER:Female"},
        {"Oma Liebe", "-", nullptr},                // no blank after "Liebe"
        {"HerrMann", "-", nullptr},                 // no blank after "Herr"
        {"Lieber Onkel Paul", "weiblich", nullptr}, // "Lieber" only for contacts without gender
        {"Anna Schmidt", "-", nullptr},             // no salutation at all
    };
    std::map<std::string, std::pair<QString, FileState>> before;
    for (const auto &c : cases) {
        const QString file = FileOf(QString::fromUtf8(c.fullName));
        before[c.fullName] = {file, StateOf(file)};
    }
    Click("fromSalutationsButton");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fullName);
        const auto &[file, old] = before[c.fullName];
        EXPECT_EQ(GenderShown(QString::fromUtf8(c.fullName)), QString::fromUtf8(c.shown));
        if (c.line.isNull())
            EXPECT_EQ(StateOf(file), old) << "not written at all";
        else
            EXPECT_EQ(StateOf(file).bytes, WithGenderLine(old.bytes, c.line));
    }
    EXPECT_TRUE(Khard(QStringLiteral("Meier")).contains(QLatin1String("Gender: Female")));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
    // A click on the label in the panel sets them too; all is set now, nothing is written.
    const QMap<QString, FileState> set = Folder();
    QTest::mouseClick(Control("fromSalutationsLabel"), Qt::LeftButton);
    EXPECT_EQ(Folder(), set);
}

// A contact with no name but its company, or none at all, had a row of blank names; it shows
// the name it is filed under where the full name stands.
TEST_F(GenderWindowTest, ContactWithoutNamesShowsItsCompanyOrItsFile) {
    WriteBytes(folder + QStringLiteral("/firma.vcf"),
               "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Bäckerei Süß\r\nEND:VCARD\r\n");
    WriteBytes(folder + QStringLiteral("/Notfall.vcf"),
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nEND:VCARD\r\n");
    Open();
    const QStringList rows = Rows();
    EXPECT_TRUE(rows.contains(QStringLiteral("||-|Bäckerei Süß|")))
        << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("||-|Notfall|"))) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("|Opa|-|Lieber Opa|")));
}

TEST_F(GenderWindowTest, WithoutStoreTheGridStaysEmptyWithoutHeadings) {
    outlook = false;
    Open();
    EXPECT_EQ(Grid()->rowCount(), 0);
    EXPECT_FALSE(Grid()->horizontalHeader()->isVisible());
    for (const char *button :
         {"maleButton", "femaleButton", "noGenderButton", "fromSalutationsButton"})
        Click(button);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(form->outlook, nullptr);
}

TEST_F(GenderWindowTest, ConnectionIsOpenedAfreshAtEveryShowing) {
    Open();
    EXPECT_NE(form->NameSpace, nullptr);
    Click("backButton");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->outlook, nullptr);
    EXPECT_EQ(form->NameSpace, nullptr);
    EXPECT_EQ(form->Contacts, nullptr);

    // A contact synced in while the window was closed is there at the next showing, and
    // its buttons act.
    WriteBytes(folder + QStringLiteral("/neu.vcf"),
               "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:neu\r\nFN:Berta Neu\r\nN:Neu;Berta;;;\r\n"
               "END:VCARD\r\n");
    form->show();
    EXPECT_EQ(Grid()->rowCount(), kKhardContacts.size() + 1);
    Choose(QStringLiteral("Berta Neu"));
    Click("femaleButton");
    EXPECT_EQ(StoredGender(QStringLiteral("Berta Neu")), QStringLiteral("1"));
    // Escape closes the window as "zurück" does.
    QTest::keyClick(Grid(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->outlook, nullptr);
}

TEST_F(GenderWindowTest, RowsKeepTheirContactWhenTheFolderChanges) {
    Open();
    const QMap<QString, FileState> filled = Folder();
    // A card that sorts first comes in, Max's card goes: every row below moves in the folder.
    const QByteArray first =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:0\r\nFN:Aaron Erster\r\nEND:VCARD\r\n";
    WriteBytes(folder + QStringLiteral("/0000.vcf"), first);
    const QString maxFile = FileOf(QStringLiteral("Herr Max Mustermann"));
    QFile::remove(maxFile);

    const QString anna = QStringLiteral("Anna Schmidt");
    const QString annaFile = FileOf(anna);
    Choose(anna);
    Click("femaleButton");
    EXPECT_EQ(StateOf(annaFile).bytes,
              WithGenderLine(filled[QFileInfo(annaFile).fileName()].bytes, "X-GENDER:Female"));
    EXPECT_EQ(StateOf(folder + QStringLiteral("/0000.vcf")).bytes, first);

    // The gone contact: a message, the row marked, nothing written anywhere.
    const QMap<QString, FileState> beforeGone = Folder();
    const int maxRow = RowOf(QStringLiteral("Herr Max Mustermann"));
    Choose(QStringLiteral("Herr Max Mustermann"));
    Click("maleButton");
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().at(0).contains(QStringLiteral("Herr Max Mustermann")));
    EXPECT_TRUE(Messages().at(0).contains(QStringLiteral("nicht mehr im Adressbuch")));
    EXPECT_EQ(Grid()->item(maxRow, 2)->text(), QStringLiteral("nicht mehr vorhanden"));
    EXPECT_TRUE(Grid()->item(maxRow, 0)->font().italic());
    EXPECT_EQ(Folder(), beforeGone);
    // The marked row is no contact any more: the buttons do nothing for it.
    Click("noGenderButton");
    Click("femaleButton");
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(Folder(), beforeGone);

    // The automatic setting names the contacts gone meanwhile and sets the others.
    QFile::remove(FileOf(QStringLiteral("Liebe Oma")));
    Click("fromSalutationsButton");
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages().at(1),
              QStringLiteral("Diese Kontakte sind nicht mehr im Adressbuch:\r\nLiebe Oma"));
    EXPECT_EQ(GenderShown(QStringLiteral("Liebe Oma")), QStringLiteral("nicht mehr vorhanden"));
    EXPECT_EQ(StoredGender(QStringLiteral("Lieber Opa")), QStringLiteral("2"));
    EXPECT_EQ(GenderShown(anna), QStringLiteral("weiblich"));
    EXPECT_EQ(StateOf(folder + QStringLiteral("/0000.vcf")).bytes, first);
}

TEST_F(GenderWindowTest, ReadOnlyCardKeepsTheWindowOpenAndLosesNothing) {
    Open();
    const QString anna = QStringLiteral("Anna Schmidt");
    const QString file = FileOf(anna);
    const FileState before = StateOf(file);
    // No write bit at all: the store leaves the card alone, also for the administrator.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    Choose(anna);
    Click("maleButton");
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().at(0).contains(QStringLiteral("schreibgeschützt")))
        << Messages().at(0).toStdString();
    EXPECT_EQ(dialogs.messages.at(0).kind, MessageKind::Error);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(StateOf(file), before);
    EXPECT_EQ(GenderShown(anna), QStringLiteral("-"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), kKhardContacts.size())
        << "no temporary file is left behind";

    // Writable again, the same press goes through.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Click("maleButton");
    EXPECT_EQ(GenderShown(anna), QStringLiteral("männlich"));
    EXPECT_EQ(StateOf(file).bytes, WithGenderLine(before.bytes, "X-GENDER:Male"));
}

TEST_F(GenderWindowTest, CardChangedOnDiskIsReadAgainAndNotOverwritten) {
    Open();
    const QString anna = QStringLiteral("Anna Schmidt");
    const QString file = FileOf(anna);
    // A sync brings her new name, a new number and a gender set on another device.
    QByteArray changed = StateOf(file).bytes;
    changed.replace("FN:Anna Schmidt", "FN:Anna Schmidt-Berg");
    changed.replace("0171 555666", "0171 999");
    changed = WithGenderLine(changed, "X-GENDER:Female");
    Choose(anna);
    WriteBytes(file, changed);
    Click("maleButton");
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().at(0).contains(QStringLiteral("inzwischen geändert")))
        << Messages().at(0).toStdString();
    EXPECT_EQ(StateOf(file).bytes, changed);
    // The row shows the card as it is now.
    const int row = RowOf(QStringLiteral("Anna Schmidt-Berg"));
    EXPECT_EQ(Grid()->item(row, 2)->text(), QStringLiteral("weiblich"));
    EXPECT_EQ(Grid()->selectionModel()->selectedRows().value(0).row(), row);

    // Pressed again, the gender is set and the synced change stays.
    Click("maleButton");
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(Grid()->item(row, 2)->text(), QStringLiteral("männlich"));
    EXPECT_EQ(StateOf(file).bytes, WithGenderLine(changed, "X-GENDER:Male"));
    EXPECT_TRUE(Khard(QStringLiteral("Schmidt-Berg")).contains(QLatin1String("0171 999")));
}

TEST_F(GenderWindowTest, ButtonsDoNothingWithoutAChosenContact) {
    // A folder whose first item is a distribution list (no contact), the second a contact.
    QString gender = QStringLiteral("0");
    QString pending;
    int saves = 0;
    const fake::ObjectPtr otto =
        fake::Contact(QStringLiteral("Herr Otto Alt"), QStringLiteral("Otto"),
                      QStringLiteral("Alt"), gender, QDate());
    otto->With(QStringLiteral("Title"), QString())
        .With(QStringLiteral("EntryID"), QStringLiteral("otto"))
        .With(QStringLiteral("Gender"),
              [&](const VariantList &args) {
                  if (args.empty())
                      return Variant(gender);
                  pending = args.at(0).ToText();
                  return Variant();
              })
        .With(QStringLiteral("Save"), [&](const VariantList &) {
            gender = pending;
            ++saves;
            return Variant();
        });
    const fake::ObjectPtr list = fake::New();
    list->With(QStringLiteral("Class"), 69);
    const fake::ObjectPtr folder = fake::New();
    folder->With(QStringLiteral("Items"), ObjectRef(fake::Collection({list, otto})));
    const fake::ObjectPtr mapi = fake::New();
    mapi->With(QStringLiteral("GetDefaultFolder"), ObjectRef(folder))
        .With(QStringLiteral("GetItemFromID"), ObjectRef(otto));
    const fake::ObjectPtr application = fake::New();
    application->With(QStringLiteral("GetNameSpace"), ObjectRef(mapi));

    form = std::make_unique<GenderWindow>(
        GenderEnvironment{[] { return true; }, [&] { return ObjectRef(application); }, dialogs});
    form->show();
    EXPECT_EQ(Rows(), QStringList({"||||", "Alt|Otto|-|Herr Otto Alt|"}));
    // The list's row is chosen (the first row is, at opening): the buttons do nothing.
    ASSERT_EQ(Grid()->selectionModel()->selectedRows().value(0).row(), 0);
    for (const char *button : {"maleButton", "femaleButton", "noGenderButton"})
        Click(button);
    // No row chosen at all: nothing either.
    Grid()->clearSelection();
    for (const char *button : {"maleButton", "femaleButton", "noGenderButton"})
        Click(button);
    EXPECT_EQ(saves, 0);
    // The automatic setting passes the list by and sets the contact.
    Click("fromSalutationsButton");
    EXPECT_EQ(Rows(), QStringList({"||||", "Alt|Otto|männlich|Herr Otto Alt|"}));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}

TEST_F(GenderWindowTest, KeyboardChoosesTheRowAndPressesTheButtons) {
    Open();
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Home);
    const QString first = Grid()->item(0, 3)->text();
    const QString firstGender = StoredGender(first); // the rows come in the folder's order
    // Enter in the grid sets nothing: no button is the window's default.
    const QMap<QString, FileState> before = Folder();
    QTest::keyClick(Grid(), Qt::Key_Return);
    EXPECT_EQ(Folder(), before);
    QTest::keyClick(Grid(), Qt::Key_Down);
    const QString second = Grid()->item(1, 3)->text();
    EXPECT_EQ(Grid()->selectionModel()->selectedRows().value(0).row(), 1);
    // Tab leaves the grid for the buttons in their order; Enter presses the focused one.
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"noGenderButton", "femaleButton", "maleButton",
                                  "fromSalutationsButton", "backButton"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), Control("maleButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(StoredGender(second), QStringLiteral("2"));
    EXPECT_EQ(StoredGender(first), firstGender) << "the first row stays as it was";
    // The panel of the automatic setting by Tab and Space.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Control("fromSalutationsButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(StoredGender(QStringLiteral("Lieber Opa")), QStringLiteral("2"));
}

TEST_F(GenderWindowTest, ReminderAfterSettingWeiblichSaysIhren) {
    ProgramFolder program;
    const QMap<QString, QString> store{{QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), root}};
    const ProgramResult before =
        program.run({QStringLiteral("/o")}, QStringLiteral("2025-12-14"), store);
    EXPECT_TRUE(before.out.contains(QStringLiteral("Anna Schmidt den 45. Geburtstag !")))
        << before.out.toStdString() << before.err.toStdString();

    Open();
    Choose(QStringLiteral("Anna Schmidt"));
    Click("femaleButton");
    const ProgramResult after =
        program.run({QStringLiteral("/o")}, QStringLiteral("2025-12-14"), store);
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_TRUE(after.out.contains(
        QStringLiteral("Heute, am 14.12.2025, hat Frau Anna Schmidt ihren 45. Geburtstag !")))
        << after.out.toStdString();
    EXPECT_TRUE(after.out.contains(
        QStringLiteral("Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !")));
}

// The main window shows the gender window modally through genderButton; closing it activates
// the main window again, which shows the help and drops unsaved edits.
TEST_F(MainWindowTest, GenderWindowIsModalAndItsClosingActivatesTheMainWindow) {
    const QString store = folder.path() + QStringLiteral("/pim");
    WriteBytes(store + QStringLiteral("/kontakte/max.vcf"),
               "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:max\r\nFN:Herr Max Mustermann\r\nEND:VCARD\r\n");
    WriteFile(QStringLiteral("Termine.dat"), "01.05.0000 Kampftag\r\n");
    Open();
    GenderWindow *gender = new GenderWindow(
        GenderEnvironment{[] { return true; },
                          [store] { return CreateOutlookApplication(store, QDateTime()); },
                          dialogs},
        form.get());
    form->ShowGenderWindow = [gender] { gender->ShowModal(); };
    Select("dataItemGroup", AppointmentFileItem);
    Type(QStringLiteral("x"));
    ASSERT_TRUE(form->editsUnsaved);

    bool wasModal = false;
    bool genderActive = false;
    QStringList shownRows;
    QTimer::singleShot(0, gender, [&] {
        wasModal = QApplication::activeModalWidget() == gender;
        auto *grid = gender->findChild<QTableWidget *>(QStringLiteral("contactsGrid"));
        for (int row = 0; row < grid->rowCount(); ++row)
            shownRows << grid->item(row, 3)->text();
        // As a window manager does: the modal window takes the focus, and gives it back.
        gender->activateWindow();
        genderActive = QTest::qWaitForWindowActive(gender);
        Press(gender->findChild<QAbstractButton *>(QStringLiteral("backButton")));
    });
    Click("genderButton");
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(shownRows, QStringList{QStringLiteral("Herr Max Mustermann")});
    EXPECT_FALSE(gender->property(kPassingDialogProperty).isValid());
    ASSERT_TRUE(genderActive);
    // (The main window still counts as active through its hidden child window; the window
    // manager hands the focus back.)
    form->windowHandle()->requestActivate();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form->windowHandle(); }));
    EXPECT_EQ(Selected("dataItemGroup"), HelpItem);
    EXPECT_FALSE(Shown("saveButton"));
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), "01.05.0000 Kampftag\r\n");
}

} // namespace
} // namespace wfw
