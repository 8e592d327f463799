// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration window: options and test run, the data view and editor, installation.
#pragma once

#include "ui/DataViewLogic.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QGroupBox;
class QFrame;

namespace wfw {

class Dialogs;
class Sound;
struct RunOptions;
class CheckBox;
class RadioGroup;
class RichTextEditor;
class UpDownCounter;

// What the window asks of the system and works with; tests pass their own.
struct MainWindowEnvironment {
    QString programDir;  // the program's own parts and help, with trailing separator
    QString programFile; // what the autostart entry and the desktop launcher start
    std::function<bool()> outlookAvailable;
    std::function<QDate()> today;
    RunOptions &options; // the run options of the process, which the test run fills
    Dialogs &dialogs;
    Sound &sound;
    // The list files and printable lists, with trailing separator; empty: programDir.
    QString dataDir = {};
};
// The program and data folders, the PIM store and the clock of this process.
MainWindowEnvironment SystemMainWindowEnvironment(RunOptions &options, Dialogs &dialogs,
                                                  Sound &sound);

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(MainWindowEnvironment environment, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Fields of the window.
    bool editsUnsaved = false;
    int shownItem = 0;
    int birthdayListItem = 0;
    int phoneListItem = 0;
    QString shownListFile;
    QString root;

    // The gender window, shown modally by genderButton (installed by the entry point).
    std::function<void()> ShowGenderWindow;

  protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    // The controls; each has its name as its objectName, by which tests find it.
    QSplitter *splitter; // holds viewPanel and pagesPanel
    QFrame *viewPanel;
    RichTextEditor *dataEditor;
    QFrame *helpPanel;
    QFrame *pagesPanel;
    QTabWidget *pages;
    QWidget *testPage;
    QGroupBox *testGroup;
    CheckBox *useOutlookBox;
    CheckBox *useBirthdayFileBox;
    CheckBox *useAppointmentFileBox;
    QPushButton *testButton;
    CheckBox *useIcsFileBox;
    QLineEdit *icsFileEdit;
    CheckBox *icsNotForBirthdaysBox;
    CheckBox *soundOffBox;
    CheckBox *roundBirthdaysBox;
    QLabel *roundBirthdaysLabel;
    UpDownCounter *roundBirthdaysCounter; // with its edit field roundBirthdaysEdit
    QLabel *daysLabel;
    QLabel *autostartSettingsLabel;
    QGroupBox *installationGroup;
    QPushButton *autostartButton;
    QLabel *autostartNoteLabel;
    CheckBox *dailyReminderBox; // the daily timer beside the autostart entry
    QLabel *dailyReminderHint;  // why the box is off without a systemd user manager
    QPushButton *deleteAutostartButton;
    QPushButton *desktopIconButton;
    QPushButton *newBirthdayFileButton;
    QPushButton *newAppointmentFileButton;
    QPushButton *genderButton;
    QPushButton *quitButton;
    QWidget *dataPage;
    QFrame *dataPanel;
    RadioGroup *dataItemGroup;
    QPushButton *checkListsButton;  // "Listen prüfen"
    QListWidget *checkFindingsList; // one finding a line; activating one opens its list there
    QToolButton *copyButton;
    QToolButton *printButton;
    QToolButton *saveButton;
    QGroupBox *listsGroup;
    RadioGroup *listKindGroup;
    CheckBox *withEmailBox;
    RadioGroup *listFormatGroup;
    RadioGroup *columnsGroup;
    QToolButton *createListButton;

    // Handlers of the options, the test and the window.
    void onCreated();
    void onActivated();
    // The daily timer's and the autostart entry's state, read at the first activation.
    void ReadDesktopState();
    void onResized();
    void onClosing();
    void onTestClicked();
    void onGenderClicked();
    void onQuitClicked();

    // Handlers of the autostart entry and the desktop launcher.
    bool FindAutostartLink();
    void onAutostartClicked();
    void onDeleteAutostartClicked();
    void onDesktopIconClicked();
    void onUseIcsFileClicked();
    void onIcsFileEdited(const QString &text);
    void onRoundBirthdaysClicked();
    void onRoundBirthdaysCounterChanging(qint16 newValue, bool &allowChange);
    void onListFormatClicked();
    void onListKindClicked();

    // Handlers of the data view.
    void onDataItemClicked();
    void onEditorChanged();
    void onSaveClicked();
    void onSaveKeyPressed();
    void onCopyClicked();
    void onPrintClicked();
    void onNewBirthdayFileClicked();
    void onNewAppointmentFileClicked();

    // Handlers of the check of the lists.
    void onCheckListsClicked();
    void onFindingActivated(int row);
    void CopyFindings();
    // Shows the list file of the item (as choosing it does) with the cursor on the line.
    void OpenListAtLine(int item, int line);

    // Handler of the printable lists.
    void onCreateListClicked();

    // The save operation for the item whose text the editor holds.
    void SaveItem(int item);

    void CreateControls();
    void CreateTestPage();
    void CreateDataPage();
    void ConnectHandlers();
    void PlaceOnScreen();
    // Runs a handler; an error it does not catch is shown and ends it, the window stays.
    void Guarded(const std::function<void()> &handler);
    std::function<void()> Handler(void (MainWindow::*handler)());

    // A file in the folder of the list files and printable lists.
    QString ProgramFile(const QString &name) const { return root + name; }
    void BringEditorToFront();
    void BringHelpToFront();
    // Offers unsaved edits of the item for saving; false when the user dismissed the question.
    bool AskToSave(int oldItem);
    void ShowListFile(int item);
    void CreateListFromTemplate(int item, const QString &templateName);
    void ShowPrintableList(int item);
    bool PrintableListExists(int item) const;
    void ShowHelp();
    // Shows the help PDF in helpPanel itself; false when it cannot be opened.
    bool ShowPdfInHelpPanel(const QString &pdf);
    bool ActivationCounts(QWindow *previous);

    // The list item and line of each finding in checkFindingsList; item -1: no list file.
    std::vector<std::pair<int, int>> findingPlaces_;
    QWidget *helpView_ = nullptr; // from the help part, made when the help is first shown
    MainWindowEnvironment environment_;
    EditorSource editorSource_;
    QPointer<QWindow> previousFocus_;
    int handlerDepth_ = 0;
    bool closeRefused_ = false;
    bool activatedOnce_ = false;
    bool desktopStateRead_ = false;
    bool userManager_ = false; // a systemd user manager answers: the daily timer is possible
};

} // namespace wfw
