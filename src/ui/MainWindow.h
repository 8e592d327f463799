// The configuration window: options and test run, the data view and editor, installation.
#pragma once

#include "ui/DataViewLogic.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>

class QLabel;
class QPdfDocument;
class QPdfView;
class QLineEdit;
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
class TCheckBox;
class TRadioGroup;
class TRichEdit;
class TUpDown;

// What the window asks of the system and works with; tests pass their own.
struct FormEnvironment {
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
FormEnvironment SystemFormEnvironment(RunOptions &options, Dialogs &dialogs, Sound &sound);

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(FormEnvironment environment, QWidget *parent = nullptr);
    ~TForm1() override;

    // Fields of the window.
    bool MemoHasChanged = false;
    bool first = false;
    int OldItemIndex = 0;
    int GebListIndex = 0;
    int TelListIndex = 0;
    QString LoadedFile;
    QString root;

    // The gender window, shown modally by Button6 (installed by the entry point).
    std::function<void()> ShowGenderWindow;

  protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    // The controls; each has its name as its objectName, by which tests find it.
    QSplitter *Splitter1; // holds Panel1 and Panel2
    QFrame *Panel1;
    TRichEdit *RichEdit1;
    QFrame *Panel4;
    QFrame *Panel2;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QGroupBox *GroupBox2;
    TCheckBox *CheckBox1;
    TCheckBox *CheckBox2;
    TCheckBox *CheckBox3;
    QPushButton *Button1;
    TCheckBox *CheckBox4;
    QLineEdit *edICS;
    TCheckBox *CheckBox5;
    TCheckBox *CheckBox6;
    TCheckBox *CheckBox7;
    QLabel *Label3;
    TUpDown *UpDown1; // with its edit field Edit1
    QLabel *Label4;
    QLabel *Label2;
    QGroupBox *GroupBox1;
    QPushButton *Button2;
    QLabel *Label1;
    QPushButton *Button7;
    QPushButton *Button3;
    QPushButton *Button4;
    QPushButton *Button5;
    QPushButton *Button6;
    QPushButton *Button8;
    QWidget *TabSheet2;
    QFrame *Panel3;
    TRadioGroup *RadioGroup1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton1;
    QGroupBox *GroupBox3;
    TRadioGroup *RadioGroup3;
    TCheckBox *cbEMail;
    TRadioGroup *RadioGroup2;
    TRadioGroup *RadioGroup4;
    QToolButton *SpeedButton4;

    // Handlers of the options, the test and the window.
    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormClose();
    void Button1Click();
    void Button6Click();
    void Button8Click();

    // Handlers of the autostart entry and the desktop launcher.
    bool FindAutostartLink();
    void Button2Click(QObject *sender);
    void Button3Click();
    void CheckBox4Click();
    void CheckBox7Click();
    void UpDown1ChangingEx(qint16 newValue, bool &allowChange);
    void RadioGroup2Click();
    void RadioGroup3Click();

    // Handlers of the data view.
    void RadioGroup1Click();
    void RichEdit1Change();
    void SpeedButton1Click();
    void SpeedButton3Click(QObject *sender);
    void Button4Click();
    void Button5Click();

    // Handler of the printable lists.
    void SpeedButton4Click();

    // The save operation for the item whose text the editor holds.
    void SaveItem(int item);

    void CreateControls();
    void CreateTestPage();
    void CreateDataPage();
    void ConnectHandlers();
    void PlaceOnScreen();
    // Runs a handler; an error it does not catch is shown and ends it, the window stays.
    void Guarded(const std::function<void()> &handler);
    std::function<void()> Handler(void (TForm1::*handler)());

    // A file in the folder of the list files and printable lists.
    QString ProgramFile(const QString &name) const { return root + name; }
    void BringEditorToFront();
    void BringPanel4ToFront();
    // Offers unsaved edits of the item for saving; false when the user dismissed the question.
    bool AskToSave(int oldItem);
    void ShowListFile(int item);
    void CreateListFromTemplate(int item, const QString &templateName);
    void ShowPrintableList(int item);
    void ShowHelp();
    // Shows the help PDF in Panel4 itself; false when it cannot be opened.
    bool ShowPdfInPanel4(const QString &pdf);
    bool ActivationCounts(QWindow *previous);

    QPdfDocument *helpDocument_ = nullptr;
    QPdfView *helpView_ = nullptr;
    QString helpFile_;
    FormEnvironment environment_;
    EditorSource editorSource_;
    QPointer<QWindow> previousFocus_;
    int handlerDepth_ = 0;
    bool closeRefused_ = false;
    bool activatedOnce_ = false;
};

} // namespace wfw
