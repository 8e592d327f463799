// The configuration window's controls in their groups and order, laid out to fit any screen,
// and its window events.
#include "ui/MainWindow.h"

#include "outlook/Outlook.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "platform/QtDialogs.h"
#include "ui/TRichEdit.h"
#include "ui/controls/TCheckBox.h"
#include "ui/controls/TRadioGroup.h"
#include "ui/controls/TUpDown.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

namespace wfw {

FormEnvironment SystemFormEnvironment(RunOptions &options, Dialogs &dialogs, Sound &sound) {
    return {ProgramDirectory(),
            LaunchCommand(),
            OutlookAvailable,
            [] { return QDate::currentDate(); },
            options,
            dialogs,
            sound,
            DataDirectory()};
}

namespace {

// The size the window opens at when the screen has room for it.
constexpr QSize kFullSize(1413, 854);
// Below this the window does not shrink; the pages scroll, the editor narrows.
constexpr QSize kMinimumSize(420, 320);

template <typename T> T *Named(T *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame *NewPanel(QWidget *parent, const char *name) {
    auto *panel = Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// Emphasis by weight, in the desktop's own font and size.
void MakeBold(QWidget *widget) {
    QFont font;
    font.setBold(true);
    widget->setFont(font);
}

// A push button that Enter presses too, as Space does.
QPushButton *NewButton(QWidget *parent, const char *name, const QString &caption) {
    auto *button = Named(new QPushButton(caption, parent), name);
    button->setAutoDefault(true);
    return button;
}

// A themed action icon, or the bundled picture of the same action.
QIcon ActionIcon(const char *themeName) {
    return QIcon::fromTheme(QString::fromLatin1(themeName),
                            QIcon(QStringLiteral(":/ICON/") + QString::fromLatin1(themeName)));
}

QToolButton *NewToolButton(QWidget *parent, const char *name, const char *themeIcon,
                           const QString &hint) {
    auto *button = Named(new QToolButton(parent), name);
    button->setIcon(ActionIcon(themeIcon));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A page of the page control: its groups scroll when the window is too small for them.
QScrollArea *NewPage(QTabWidget *pages, const char *name, const QString &caption,
                     QVBoxLayout *&content) {
    auto *page = Named(new QScrollArea, name);
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setFocusPolicy(Qt::NoFocus); // Tab goes from the page's tab to its first control
    auto *inner = new QWidget;
    content = new QVBoxLayout(inner);
    page->setWidget(inner);
    pages->addTab(page, caption);
    return page;
}

} // namespace

TForm1::TForm1(FormEnvironment environment, QWidget *parent)
    : QWidget(parent), environment_(std::move(environment)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kApplicationTitle);
    setWindowIcon(QIcon(QStringLiteral(":/ICON/MAINICON")));
    CreateControls();
    ConnectHandlers();
    setMinimumSize(kMinimumSize);
    PlaceOnScreen();
    Guarded([this] { FormCreate(); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        if (!focus)
            return;
        const bool counts = focus == windowHandle() && ActivationCounts(previousFocus_);
        previousFocus_ = focus;
        if (counts)
            Guarded([this] { FormActivate(); });
    });
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    auto *windowLayout = new QHBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    // The editor on the left, the pages on the right; the divider does not move.
    Splitter1 = Named(new QSplitter(Qt::Horizontal, this), "Splitter1");
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(0);
    windowLayout->addWidget(Splitter1);

    Panel1 = NewPanel(Splitter1, "Panel1");
    auto *stack = new QGridLayout(Panel1);
    stack->setContentsMargins(0, 0, 0, 0);
    RichEdit1 = Named(new TRichEdit(Panel1), "RichEdit1");
    RichEdit1->setAccessibleName(QStringLiteral("Datenansicht"));
    // Tab leaves the editor, as in every other field of the window.
    RichEdit1->setTabChangesFocus(true);
    stack->addWidget(RichEdit1, 0, 0);
    // The help: the viewer embeds itself in this panel, or the panel shows the PDF itself.
    Panel4 = NewPanel(Panel1, "Panel4");
    Panel4->setAccessibleName(QStringLiteral("Hilfe"));
    Panel4->hide();
    stack->addWidget(Panel4, 0, 0);
    Splitter1->addWidget(Panel1);

    Panel2 = NewPanel(Splitter1, "Panel2");
    Panel2->setMinimumWidth(228);
    auto *right = new QVBoxLayout(Panel2);
    right->setContentsMargins(0, 0, 0, 0);
    PageControl1 = Named(new QTabWidget(Panel2), "PageControl1");
    PageControl1->setUsesScrollButtons(true);
    right->addWidget(PageControl1);
    Splitter1->addWidget(Panel2);
    Splitter1->handle(1)->setEnabled(false);

    CreateTestPage();
    CreateDataPage();
    PageControl1->setCurrentIndex(0);
}

void TForm1::CreateTestPage() {
    QVBoxLayout *page = nullptr;
    TabSheet1 = NewPage(PageControl1, "TabSheet1", QStringLiteral("Test und Installation"), page);
    QWidget *inner = static_cast<QScrollArea *>(TabSheet1)->widget();

    GroupBox2 =
        Named(new QGroupBox(QStringLiteral("Erinnerungsfunktion testen"), inner), "GroupBox2");
    auto *test = new QGridLayout(GroupBox2);
    CheckBox1 = Named(new TCheckBox(QStringLiteral("Outlook einbeziehen"), GroupBox2), "CheckBox1");
    CheckBox1->SetChecked(true);
    Button1 = NewButton(GroupBox2, "Button1", QStringLiteral("&Test"));
    MakeBold(Button1);
    CheckBox2 =
        Named(new TCheckBox(QStringLiteral("Geburtstagsliste verwenden"), GroupBox2), "CheckBox2");
    CheckBox2->SetChecked(true);
    CheckBox3 =
        Named(new TCheckBox(QStringLiteral("Terminliste verwenden"), GroupBox2), "CheckBox3");
    CheckBox3->SetChecked(true);
    CheckBox4 = Named(new TCheckBox(QStringLiteral("ICS-Datei verwenden"), GroupBox2), "CheckBox4");
    CheckBox5 =
        Named(new TCheckBox(QStringLiteral("nicht für Geburtstage"), GroupBox2), "CheckBox5");
    CheckBox5->SetChecked(true);
    CheckBox5->hide();
    edICS = Named(new QLineEdit(GroupBox2), "edICS");
    edICS->setAccessibleName(QStringLiteral("ICS-Datei"));
    CheckBox6 =
        Named(new TCheckBox(QStringLiteral("Signalton abschalten"), GroupBox2), "CheckBox6");
    CheckBox7 = Named(new TCheckBox(QStringLiteral("Ankündigung runder Geburtstage"), GroupBox2),
                      "CheckBox7");
    CheckBox7->SetChecked(true);
    Label3 = Named(new QLabel(QStringLiteral(" 2 Monate vorher aller"), GroupBox2), "Label3");
    UpDown1 = Named(new TUpDown(0, 9, 3, QStringLiteral("Edit1"), GroupBox2), "UpDown1");
    UpDown1->SetAccessibleName(QStringLiteral("2 Monate vorher aller … Tage"));
    Label3->setBuddy(UpDown1);
    Label4 = Named(new QLabel(QStringLiteral("Tage"), GroupBox2), "Label4");
    Label2 = Named(new QLabel(GroupBox2), "Label2");
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->hide();

    test->addWidget(CheckBox1, 0, 0);
    test->addWidget(Button1, 0, 2, Qt::AlignRight | Qt::AlignTop);
    test->addWidget(CheckBox2, 1, 0);
    test->addWidget(CheckBox3, 2, 0);
    auto *ics = new QHBoxLayout;
    ics->addWidget(CheckBox4);
    ics->addWidget(CheckBox5);
    ics->addStretch();
    test->addLayout(ics, 3, 0, 1, 3);
    test->addWidget(edICS, 4, 0, 1, 2);
    test->addWidget(CheckBox6, 5, 0);
    test->addWidget(CheckBox7, 6, 0, 1, 2);
    auto *counter = new QHBoxLayout;
    counter->setContentsMargins(16, 0, 0, 0);
    counter->addWidget(Label3);
    counter->addWidget(UpDown1);
    counter->addWidget(Label4);
    counter->addStretch();
    test->addLayout(counter, 7, 0, 1, 3);
    test->addWidget(Label2, 8, 0, 1, 3);
    test->setColumnStretch(1, 1);
    page->addWidget(GroupBox2);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Installation"), inner), "GroupBox1");
    auto *installation = new QVBoxLayout(GroupBox1);
    auto *buttons = new QVBoxLayout;
    Button2 =
        NewButton(GroupBox1, "Button2", QStringLiteral("Verknüpfung in &Autostartgruppe anlegen"));
    MakeBold(Button2);
    buttons->addWidget(Button2);
    Label1 = Named(new QLabel(QStringLiteral("verwendet werden die Einstellungen, die oben im "
                                             "Testblock eingestellt sind."),
                              GroupBox1),
                   "Label1");
    Label1->setWordWrap(true);
    Label1->setContentsMargins(12, 0, 0, 0);
    buttons->addWidget(Label1);
    Button7 =
        NewButton(GroupBox1, "Button7", QStringLiteral("Verknüpfung in Autostartgruppe &löschen"));
    MakeBold(Button7);
    Button7->hide();
    buttons->addWidget(Button7);
    buttons->addSpacing(16);
    Button3 = NewButton(GroupBox1, "Button3", QStringLiteral("&Desktop-Icon anlegen"));
    Button4 = NewButton(GroupBox1, "Button4", QStringLiteral("&Geburtstagsliste neu anlegen"));
    Button5 = NewButton(GroupBox1, "Button5", QStringLiteral("Ter&minliste neu anlegen"));
    Button6 =
        NewButton(GroupBox1, "Button6", QStringLiteral("&Outlook - Geschlechtsdaten bearbeiten"));
    for (QPushButton *button : {Button3, Button4, Button5, Button6})
        buttons->addWidget(button);
    auto *column = new QHBoxLayout;
    column->addLayout(buttons);
    column->addStretch();
    installation->addLayout(column);
    auto *end = new QHBoxLayout;
    end->addStretch();
    Button8 = NewButton(GroupBox1, "Button8", QStringLiteral("Programm &beenden"));
    end->addWidget(Button8);
    installation->addLayout(end);
    page->addWidget(GroupBox1);
    page->addStretch();
}

void TForm1::CreateDataPage() {
    QVBoxLayout *page = nullptr;
    TabSheet2 = NewPage(PageControl1, "TabSheet2", QStringLiteral("Daten und Listen"), page);
    QWidget *inner = static_cast<QScrollArea *>(TabSheet2)->widget();

    Panel3 = NewPanel(inner, "Panel3");
    auto *view = new QHBoxLayout(Panel3);
    view->setContentsMargins(0, 0, 0, 0);
    RadioGroup1 = Named(new TRadioGroup(QStringLiteral("Daten"),
                                        {QStringLiteral("Hilfe-Datei ansehen"),
                                         QStringLiteral("Geburtstagsdaten editieren"),
                                         QStringLiteral("Termine editieren")},
                                        1, Panel3),
                        "RadioGroup1");
    RadioGroup1->SetItemIndexQuietly(HelpItem);
    view->addWidget(RadioGroup1, 0, Qt::AlignTop);
    view->addStretch();
    auto *tools = new QVBoxLayout;
    SpeedButton2 = NewToolButton(Panel3, "SpeedButton2", "edit-copy",
                                 QStringLiteral("Datei in die Zwischenablage"));
    SpeedButton3 =
        NewToolButton(Panel3, "SpeedButton3", "document-print", QStringLiteral("Drucke Datei"));
    SpeedButton1 = NewToolButton(Panel3, "SpeedButton1", "document-save",
                                 QStringLiteral("Speichere Änderung"));
    SpeedButton1->hide();
    for (QToolButton *button : {SpeedButton2, SpeedButton3, SpeedButton1})
        tools->addWidget(button);
    tools->addStretch();
    view->addLayout(tools);
    page->addWidget(Panel3);

    GroupBox3 =
        Named(new QGroupBox(QStringLiteral("druckbare Listen anlegen"), inner), "GroupBox3");
    auto *lists = new QHBoxLayout(GroupBox3);
    auto *choices = new QVBoxLayout;
    RadioGroup3 = Named(new TRadioGroup(QStringLiteral("Art der Liste"),
                                        {kBirthdayListName, kPhoneListName}, 1, GroupBox3),
                        "RadioGroup3");
    choices->addWidget(RadioGroup3);
    cbEMail = Named(new TCheckBox(QStringLiteral("E-Mail-Adressen berücksichtigen"), GroupBox3),
                    "cbEMail");
    cbEMail->hide();
    choices->addWidget(cbEMail);
    RadioGroup2 =
        Named(new TRadioGroup(QStringLiteral("Format"),
                              {QStringLiteral("txt"), QStringLiteral("rtf"), QStringLiteral("tex")},
                              3, GroupBox3),
              "RadioGroup2");
    RadioGroup2->SetItemIndexQuietly(0);
    choices->addWidget(RadioGroup2);
    RadioGroup4 =
        Named(new TRadioGroup(QStringLiteral("Spalten"),
                              {QStringLiteral("einspaltig"), QStringLiteral("zweispaltig")}, 2,
                              GroupBox3),
              "RadioGroup4");
    RadioGroup4->SetItemIndexQuietly(0);
    RadioGroup4->hide();
    choices->addWidget(RadioGroup4);
    choices->addStretch();
    lists->addLayout(choices);
    lists->addStretch();
    SpeedButton4 = Named(new QToolButton(GroupBox3), "SpeedButton4");
    SpeedButton4->setText(QStringLiteral("a&nlegen"));
    SpeedButton4->setFocusPolicy(Qt::StrongFocus);
    SpeedButton4->setMinimumSize(72, 46);
    lists->addWidget(SpeedButton4, 0, Qt::AlignTop);
    page->addWidget(GroupBox3);
    page->addStretch();
}

void TForm1::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, Handler(&TForm1::Button1Click));
    connect(Button6, &QPushButton::clicked, this, Handler(&TForm1::Button6Click));
    connect(Button8, &QPushButton::clicked, this, Handler(&TForm1::Button8Click));
    connect(Button2, &QPushButton::clicked, this,
            [this] { Guarded([this] { Button2Click(Button2); }); });
    connect(Button7, &QPushButton::clicked, this,
            [this] { Guarded([this] { Button2Click(Button7); }); });
    connect(Button3, &QPushButton::clicked, this, Handler(&TForm1::Button3Click));
    connect(Button4, &QPushButton::clicked, this, Handler(&TForm1::Button4Click));
    connect(Button5, &QPushButton::clicked, this, Handler(&TForm1::Button5Click));
    connect(CheckBox4, &TCheckBox::Click, this, Handler(&TForm1::CheckBox4Click));
    connect(CheckBox7, &TCheckBox::Click, this, Handler(&TForm1::CheckBox7Click));
    UpDown1->OnChangingEx = [this](qint16 newValue, bool &allowChange) {
        Guarded([&] { UpDown1ChangingEx(newValue, allowChange); });
    };
    connect(RadioGroup2, &TRadioGroup::Click, this, Handler(&TForm1::RadioGroup2Click));
    connect(RadioGroup3, &TRadioGroup::Click, this, Handler(&TForm1::RadioGroup3Click));
    connect(RadioGroup1, &TRadioGroup::Click, this, Handler(&TForm1::RadioGroup1Click));
    connect(RadioGroup1, &TRadioGroup::Exit, this, Handler(&TForm1::RadioGroup1Click));
    connect(RichEdit1, &TRichEdit::Change, this, Handler(&TForm1::RichEdit1Change));
    connect(SpeedButton1, &QToolButton::clicked, this, Handler(&TForm1::SpeedButton1Click));
    connect(SpeedButton4, &QToolButton::clicked, this, Handler(&TForm1::SpeedButton4Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { Guarded([this] { SpeedButton3Click(SpeedButton2); }); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { Guarded([this] { SpeedButton3Click(SpeedButton3); }); });
}

void TForm1::PlaceOnScreen() {
    // The full size where the screen's free area holds it (with room for the window's frame),
    // else as much of that area as there is; centred.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(kFullSize);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize frame(16, 40); // borders and title bar, before the desktop tells their size
    resize(kFullSize.boundedTo(area.size() - frame).expandedTo(kMinimumSize));
    QRect placed(QPoint(0, 0), size() + frame);
    placed.moveCenter(area.center());
    move(placed.topLeft());
}

std::function<void()> TForm1::Handler(void (TForm1::*handler)()) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
}

void TForm1::Guarded(const std::function<void()> &handler) {
    // A handler that runs nested inside another passes its error on, so that the outer
    // handler ends too; the outermost one shows it.
    if (handlerDepth_ > 0) {
        handler();
        return;
    }
    ++handlerDepth_;
    try {
        handler();
    } catch (const std::exception &error) {
        handlerDepth_ = 0;
        environment_.dialogs.ShowMessage(QString::fromStdString(error.what()), MessageKind::Error);
        return;
    }
    handlerDepth_ = 0;
}

void TForm1::FormResize() {
    const int outerWidth = frameGeometry().width();
    const int left = LeftPanelWidth(outerWidth, width());
    Splitter1->setSizes({left, qMax(0, width() - left)});
}

void TForm1::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Guarded([this] { FormResize(); });
}

void TForm1::keyPressEvent(QKeyEvent *event) {
    // Enter presses the focused tool button as it presses a push button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QToolButton *>(focusWidget())) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool TForm1::event(QEvent *event) {
    if (event->type() == QEvent::Show) {
        Guarded([this] { FormResize(); });
        // The first showing activates the window even where no window manager hands it
        // the focus; the focus arriving later then does not count again.
        if (!activatedOnce_) {
            activatedOnce_ = true;
            QMetaObject::invokeMethod(
                this, [this] { Guarded([this] { FormActivate(); }); }, Qt::QueuedConnection);
        }
    }
    return QWidget::event(event);
}

void TForm1::closeEvent(QCloseEvent *event) {
    closeRefused_ = false;
    Guarded([this] { FormClose(); });
    // Closing is not cancelled, except when the edits the user wanted saved could not be.
    if (closeRefused_)
        event->ignore();
    else
        event->accept();
}

bool TForm1::ActivationCounts(QWindow *previous) {
    // The window counts as activated when first shown and when it takes over from another
    // window of the program; not when a message box or a file or print dialog closes (they
    // are gone by then), and not when the desktop switches back from another program.
    const bool firstTime = !activatedOnce_;
    activatedOnce_ = true;
    if (firstTime)
        return true;
    if (!previous || previous == windowHandle())
        return false;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() != previous)
            continue;
        // Qt's own dialogs and the program's message boxes come and go without activating.
        const bool systemDialog = qobject_cast<QDialog *>(widget) &&
                                  (QByteArray(widget->metaObject()->className()).startsWith('Q') ||
                                   widget->property(kPassingDialogProperty).toBool());
        return !systemDialog;
    }
    return false;
}

} // namespace wfw
