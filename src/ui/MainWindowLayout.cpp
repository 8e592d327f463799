// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration window's controls in their groups and order, laid out to fit any screen,
// and its window events.
#include "ui/MainWindow.h"

#include "outlook/Outlook.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "platform_gui/QtDialogs.h"
#include "ui/DailyReminderLogic.h"
#include "ui/RichTextEditor.h"
#include "ui/WindowFrame.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/UpDownCounter.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace wfw {

MainWindowEnvironment SystemMainWindowEnvironment(RunOptions &options, Dialogs &dialogs,
                                                  Sound &sound) {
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
constexpr QSize kMinimumSize(420, 340);

template <typename T> T *Named(T *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame *NewPanel(QWidget *parent, const char *name) {
    auto *panel = Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// A control that appears and disappears keeps its room, so that nothing else moves under
// the pointer.
void KeepRoomWhenHidden(QWidget *widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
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

// A tool button of a picture alone; its room is the picture's, also before it has one.
QToolButton *NewToolButton(QWidget *parent, const char *name, const QString &hint) {
    auto *button = Named(new QToolButton(parent), name);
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

// A check box or radio item of the window as a screen reader sees it. Its Toggle action
// answers at once and changes the tick just after, as Press on a push button does, so that
// a handler opening a dialog does not hold the screen reader's call until the dialog closes.
class ToggleLaterAccessible : public QAccessibleWidget {
  public:
    ToggleLaterAccessible(QAbstractButton *button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        QString text = widget()->accessibleName();
        if (text.isEmpty()) {
            // The caption without its mnemonic mark ("&&" is a plain "&").
            text = Button()->text();
            text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            text.remove(QLatin1Char('&'));
            text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        return text;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        return state;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        if (action != toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!widget()->isEnabled())
            return;
        QAbstractButton *button = Button();
        QTimer::singleShot(0, button, [button] { button->toggle(); });
    }

  private:
    QAbstractButton *Button() const { return static_cast<QAbstractButton *>(widget()); }
};

// The window is a frame for assistive technology, as an application's main window is (a
// plain widget would be reported as a filler); its check boxes and radio items toggle
// after their action has answered.
QAccessibleInterface *MainWindowAccessible(const QString &, QObject *object) {
    if (auto *window = qobject_cast<MainWindow *>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    auto *button = qobject_cast<QAbstractButton *>(object);
    if (!button || !qobject_cast<MainWindow *>(button->window()))
        return nullptr;
    if (qobject_cast<QCheckBox *>(button))
        return new ToggleLaterAccessible(button, QAccessible::CheckBox);
    if (qobject_cast<QRadioButton *>(button))
        return new ToggleLaterAccessible(button, QAccessible::RadioButton);
    return nullptr;
}

} // namespace

MainWindow::MainWindow(MainWindowEnvironment environment, QWidget *parent)
    : QWidget(parent), environment_(std::move(environment)) {
    static const bool accessibleAsWindow = [] {
        QAccessible::installFactory(MainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleAsWindow);
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(kApplicationTitle);
    setWindowIcon(ProgramIcon());
    CreateControls();
    ConnectHandlers();
    // The smallest window still holds the pages at their width beside the narrowest editor.
    setMinimumSize(kMinimumSize.expandedTo(
        QSize(viewPanel->minimumWidth() + splitter->handleWidth() + kPagesOuterWidth, 0)));
    PlaceOnScreen();
    Guarded([this] { onCreated(); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        if (!focus)
            return;
        const bool counts = focus == windowHandle() && ActivationCounts(previousFocus_);
        previousFocus_ = focus;
        if (counts)
            Guarded([this] { onActivated(); });
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
    auto *windowLayout = new QHBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    // The editor on the left, the pages on the right; the divider moves both ways, and
    // neither side gets too narrow to use.
    splitter = Named(new QSplitter(Qt::Horizontal, this), "splitter");
    splitter->setChildrenCollapsible(false);
    windowLayout->addWidget(splitter);

    viewPanel = NewPanel(splitter, "viewPanel");
    auto *stack = new QGridLayout(viewPanel);
    stack->setContentsMargins(0, 0, 0, 0);
    dataEditor = Named(new RichTextEditor(viewPanel), "dataEditor");
    dataEditor->setAccessibleName(QStringLiteral("Datenansicht"));
    // Tab leaves the editor, as in every other field of the window.
    dataEditor->setTabChangesFocus(true);
    stack->addWidget(dataEditor, 0, 0);
    // A dozen characters at the least; the divider gives the editor more.
    viewPanel->setMinimumWidth(dataEditor->fontMetrics().averageCharWidth() * 12);
    // The help PDF, shown when the help is first chosen.
    helpPanel = NewPanel(viewPanel, "helpPanel");
    helpPanel->setAccessibleName(QStringLiteral("Hilfe"));
    helpPanel->hide();
    stack->addWidget(helpPanel, 0, 0);
    splitter->addWidget(viewPanel);

    pagesPanel = NewPanel(splitter, "pagesPanel");
    pagesPanel->setMinimumWidth(228);
    auto *right = new QVBoxLayout(pagesPanel);
    right->setContentsMargins(0, 0, 0, 0);
    pages = Named(new QTabWidget(pagesPanel), "pages");
    pages->setUsesScrollButtons(true);
    pages->setAccessibleName(QStringLiteral("Seiten"));
    right->addWidget(pages);
    splitter->addWidget(pagesPanel);

    CreateTestPage();
    CreateDataPage();
    pages->setCurrentIndex(0);
}

void MainWindow::CreateTestPage() {
    QVBoxLayout *page = nullptr;
    testPage = NewPage(pages, "testPage", QStringLiteral("Test und Installation"), page);
    QWidget *inner = static_cast<QScrollArea *>(testPage)->widget();

    testGroup =
        Named(new QGroupBox(QStringLiteral("Erinnerungsfunktion testen"), inner), "testGroup");
    auto *test = new QGridLayout(testGroup);
    useOutlookBox =
        Named(new CheckBox(QStringLiteral("Outlook einbeziehen"), testGroup), "useOutlookBox");
    useOutlookBox->SetChecked(true);
    testButton = NewButton(testGroup, "testButton", QStringLiteral("&Test"));
    MakeBold(testButton);
    useBirthdayFileBox =
        Named(new CheckBox(QStringLiteral("Geburtstagsliste verwenden"), testGroup),
              "useBirthdayFileBox");
    useBirthdayFileBox->SetChecked(true);
    useAppointmentFileBox = Named(new CheckBox(QStringLiteral("Terminliste verwenden"), testGroup),
                                  "useAppointmentFileBox");
    useAppointmentFileBox->SetChecked(true);
    useIcsFileBox =
        Named(new CheckBox(QStringLiteral("ICS-Datei verwenden"), testGroup), "useIcsFileBox");
    icsNotForBirthdaysBox = Named(new CheckBox(QStringLiteral("nicht für Geburtstage"), testGroup),
                                  "icsNotForBirthdaysBox");
    icsNotForBirthdaysBox->SetChecked(true);
    icsNotForBirthdaysBox->hide();
    KeepRoomWhenHidden(icsNotForBirthdaysBox);
    icsFileEdit = Named(new QLineEdit(testGroup), "icsFileEdit");
    icsFileEdit->setAccessibleName(QStringLiteral("ICS-Datei"));
    soundOffBox =
        Named(new CheckBox(QStringLiteral("Signalton abschalten"), testGroup), "soundOffBox");
    roundBirthdaysBox =
        Named(new CheckBox(QStringLiteral("Ankündigung runder Geburtstage"), testGroup),
              "roundBirthdaysBox");
    roundBirthdaysBox->SetChecked(true);
    roundBirthdaysLabel = Named(new QLabel(QStringLiteral(" 2 Monate vorher aller"), testGroup),
                                "roundBirthdaysLabel");
    roundBirthdaysCounter =
        Named(new UpDownCounter(0, 9, 3, QStringLiteral("roundBirthdaysEdit"), testGroup),
              "roundBirthdaysCounter");
    roundBirthdaysCounter->SetAccessibleName(QStringLiteral("2 Monate vorher aller … Tage"));
    roundBirthdaysLabel->setBuddy(roundBirthdaysCounter);
    daysLabel = Named(new QLabel(QStringLiteral("Tage"), testGroup), "daysLabel");
    autostartSettingsLabel = Named(new QLabel(inner), "autostartSettingsLabel");
    autostartSettingsLabel->setWordWrap(true);
    autostartSettingsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    autostartSettingsLabel->hide();

    test->addWidget(useOutlookBox, 0, 0);
    test->addWidget(testButton, 0, 2, Qt::AlignRight | Qt::AlignTop);
    test->addWidget(useBirthdayFileBox, 1, 0);
    test->addWidget(useAppointmentFileBox, 2, 0);
    auto *ics = new QHBoxLayout;
    ics->addWidget(useIcsFileBox);
    ics->addWidget(icsNotForBirthdaysBox);
    ics->addStretch();
    test->addLayout(ics, 3, 0, 1, 3);
    test->addWidget(icsFileEdit, 4, 0, 1, 2);
    test->addWidget(soundOffBox, 5, 0);
    test->addWidget(roundBirthdaysBox, 6, 0, 1, 2);
    auto *counter = new QHBoxLayout;
    counter->setContentsMargins(16, 0, 0, 0);
    counter->addWidget(roundBirthdaysLabel);
    counter->addWidget(roundBirthdaysCounter);
    counter->addWidget(daysLabel);
    counter->addStretch();
    test->addLayout(counter, 7, 0, 1, 3);
    test->setColumnStretch(1, 1);
    page->addWidget(testGroup);

    installationGroup =
        Named(new QGroupBox(QStringLiteral("Installation"), inner), "installationGroup");
    auto *installation = new QVBoxLayout(installationGroup);
    auto *buttons = new QVBoxLayout;
    autostartButton = NewButton(installationGroup, "autostartButton",
                                QStringLiteral("Verknüpfung in &Autostartgruppe anlegen"));
    MakeBold(autostartButton);
    buttons->addWidget(autostartButton);
    autostartNoteLabel =
        Named(new QLabel(QStringLiteral("verwendet werden die Einstellungen, die oben im "
                                        "Testblock eingestellt sind."),
                         installationGroup),
              "autostartNoteLabel");
    autostartNoteLabel->setWordWrap(true);
    autostartNoteLabel->setContentsMargins(12, 0, 0, 0);
    buttons->addWidget(autostartNoteLabel);
    dailyReminderBox =
        Named(new CheckBox(QStringLiteral("täglich &erinnern, auch ohne neue Anmeldung"),
                           installationGroup),
              "dailyReminderBox");
    dailyReminderBox->setAccessibleName(kDailyReminderCaption);
    buttons->addWidget(dailyReminderBox);
    dailyReminderHint =
        Named(new QLabel(kNoUserManagerShortHint, installationGroup), "dailyReminderHint");
    dailyReminderHint->setToolTip(kNoUserManagerHint);
    dailyReminderHint->setContentsMargins(24, 0, 0, 0);
    dailyReminderHint->hide();
    KeepRoomWhenHidden(dailyReminderHint);
    buttons->addWidget(dailyReminderHint);
    deleteAutostartButton = NewButton(installationGroup, "deleteAutostartButton",
                                      QStringLiteral("Verknüpfung in Autostartgruppe &löschen"));
    MakeBold(deleteAutostartButton);
    deleteAutostartButton->hide();
    KeepRoomWhenHidden(deleteAutostartButton);
    // Its room, kept while it is hidden, sets the autostart block apart from the rest.
    buttons->addWidget(deleteAutostartButton);
    desktopIconButton =
        NewButton(installationGroup, "desktopIconButton", QStringLiteral("&Desktop-Icon anlegen"));
    newBirthdayFileButton = NewButton(installationGroup, "newBirthdayFileButton",
                                      QStringLiteral("&Geburtstagsliste neu anlegen"));
    newAppointmentFileButton = NewButton(installationGroup, "newAppointmentFileButton",
                                         QStringLiteral("Ter&minliste neu anlegen"));
    genderButton = NewButton(installationGroup, "genderButton",
                             QStringLiteral("&Outlook - Geschlechtsdaten bearbeiten"));
    for (QPushButton *button :
         {desktopIconButton, newBirthdayFileButton, newAppointmentFileButton, genderButton})
        buttons->addWidget(button);
    auto *column = new QHBoxLayout;
    column->addLayout(buttons);
    column->addStretch();
    installation->addLayout(column);
    auto *end = new QHBoxLayout;
    end->addStretch();
    quitButton = NewButton(installationGroup, "quitButton", QStringLiteral("Programm &beenden"));
    end->addWidget(quitButton);
    installation->addLayout(end);
    page->addWidget(installationGroup);
    // What the autostart entry holds, below every button: its lines come and go with the
    // entry and move nothing.
    page->addWidget(autostartSettingsLabel);
    page->addStretch();
}

void MainWindow::CreateDataPage() {
    QVBoxLayout *page = nullptr;
    dataPage = NewPage(pages, "dataPage", QStringLiteral("Daten und Listen"), page);
    QWidget *inner = static_cast<QScrollArea *>(dataPage)->widget();

    dataPanel = NewPanel(inner, "dataPanel");
    auto *view = new QHBoxLayout(dataPanel);
    view->setContentsMargins(0, 0, 0, 0);
    dataItemGroup = Named(new RadioGroup(QStringLiteral("Daten"),
                                         {QStringLiteral("Hilfe-Datei ansehen"),
                                          QStringLiteral("Geburtstagsdaten editieren"),
                                          QStringLiteral("Termine editieren")},
                                         1, dataPanel),
                          "dataItemGroup");
    dataItemGroup->SetItemIndexQuietly(HelpItem);
    view->addWidget(dataItemGroup, 0, Qt::AlignTop);
    checkListsButton = NewButton(dataPanel, "checkListsButton", QStringLiteral("Listen &prüfen"));
    view->addWidget(checkListsButton, 0, Qt::AlignTop);
    view->addStretch();
    auto *tools = new QVBoxLayout;
    copyButton =
        NewToolButton(dataPanel, "copyButton", QStringLiteral("Datei in die Zwischenablage"));
    printButton = NewToolButton(dataPanel, "printButton", QStringLiteral("Drucke Datei"));
    saveButton = NewToolButton(dataPanel, "saveButton", QStringLiteral("Speichere Änderung"));
    // The pictures come when the page is first shown: looking them up in the icon theme takes
    // longer than building the rest of the window, which is painted without waiting for them.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (pages->widget(index) != dataPage || !copyButton->icon().isNull())
            return;
        copyButton->setIcon(ActionIcon("edit-copy"));
        printButton->setIcon(ActionIcon("document-print"));
        saveButton->setIcon(ActionIcon("document-save"));
    });
    saveButton->hide();
    for (QToolButton *button : {copyButton, printButton, saveButton}) {
        KeepRoomWhenHidden(button);
        tools->addWidget(button);
    }
    tools->addStretch();
    view->addLayout(tools);
    page->addWidget(dataPanel);
    checkFindingsList = Named(new QListWidget(inner), "checkFindingsList");
    checkFindingsList->setAccessibleName(QStringLiteral("Ergebnis der Prüfung"));
    checkFindingsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    checkFindingsList->setContextMenuPolicy(Qt::ActionsContextMenu);
    checkFindingsList->setMaximumHeight(160);
    checkFindingsList->hide();
    auto *copyFindings = new QAction(QStringLiteral("Kopieren"), checkFindingsList);
    copyFindings->setShortcut(QKeySequence::Copy);
    copyFindings->setShortcutContext(Qt::WidgetShortcut);
    checkFindingsList->addAction(copyFindings);
    connect(copyFindings, &QAction::triggered, this, Handler(&MainWindow::CopyFindings));
    page->addWidget(checkFindingsList);

    listsGroup =
        Named(new QGroupBox(QStringLiteral("druckbare Listen anlegen"), inner), "listsGroup");
    auto *lists = new QHBoxLayout(listsGroup);
    auto *choices = new QVBoxLayout;
    listKindGroup = Named(new RadioGroup(QStringLiteral("Art der Liste"),
                                         {kBirthdayListName, kPhoneListName}, 1, listsGroup),
                          "listKindGroup");
    choices->addWidget(listKindGroup);
    withEmailBox =
        Named(new CheckBox(QStringLiteral("E-Mail-Adressen berücksichtigen"), listsGroup),
              "withEmailBox");
    withEmailBox->hide();
    KeepRoomWhenHidden(withEmailBox);
    choices->addWidget(withEmailBox);
    listFormatGroup =
        Named(new RadioGroup(QStringLiteral("Format"),
                             {QStringLiteral("txt"), QStringLiteral("rtf"), QStringLiteral("tex")},
                             3, listsGroup),
              "listFormatGroup");
    listFormatGroup->SetItemIndexQuietly(0);
    choices->addWidget(listFormatGroup);
    columnsGroup =
        Named(new RadioGroup(QStringLiteral("Spalten"),
                             {QStringLiteral("einspaltig"), QStringLiteral("zweispaltig")}, 2,
                             listsGroup),
              "columnsGroup");
    columnsGroup->SetItemIndexQuietly(0);
    columnsGroup->hide();
    KeepRoomWhenHidden(columnsGroup);
    choices->addWidget(columnsGroup);
    choices->addStretch();
    lists->addLayout(choices);
    lists->addStretch();
    createListButton = Named(new QToolButton(listsGroup), "createListButton");
    createListButton->setText(QStringLiteral("a&nlegen"));
    createListButton->setFocusPolicy(Qt::StrongFocus);
    createListButton->setMinimumSize(72, 46);
    lists->addWidget(createListButton, 0, Qt::AlignTop);
    page->addWidget(listsGroup);
    page->addStretch();
}

void MainWindow::ConnectHandlers() {
    // A screen reader's Press on a tool button clicks it at once and waits for the answer;
    // the dialogs these handlers may open come after that answer, as after a push button's
    // Press.
    constexpr Qt::ConnectionType kAfterTheAction = Qt::QueuedConnection;
    connect(testButton, &QPushButton::clicked, this, Handler(&MainWindow::onTestClicked));
    connect(genderButton, &QPushButton::clicked, this, Handler(&MainWindow::onGenderClicked));
    connect(quitButton, &QPushButton::clicked, this, Handler(&MainWindow::onQuitClicked));
    connect(autostartButton, &QPushButton::clicked, this, Handler(&MainWindow::onAutostartClicked));
    connect(deleteAutostartButton, &QPushButton::clicked, this,
            Handler(&MainWindow::onDeleteAutostartClicked));
    connect(desktopIconButton, &QPushButton::clicked, this,
            Handler(&MainWindow::onDesktopIconClicked));
    connect(newBirthdayFileButton, &QPushButton::clicked, this,
            Handler(&MainWindow::onNewBirthdayFileClicked));
    connect(newAppointmentFileButton, &QPushButton::clicked, this,
            Handler(&MainWindow::onNewAppointmentFileClicked));
    connect(useIcsFileBox, &CheckBox::Click, this, Handler(&MainWindow::onUseIcsFileClicked));
    // A typed name is the ICS file as much as a picked one: the test and the entry use it.
    connect(icsFileEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { onIcsFileEdited(text); });
    connect(roundBirthdaysBox, &CheckBox::Click, this,
            Handler(&MainWindow::onRoundBirthdaysClicked));
    roundBirthdaysCounter->OnChangingEx = [this](qint16 newValue, bool &allowChange) {
        Guarded([&] { onRoundBirthdaysCounterChanging(newValue, allowChange); });
    };
    connect(listFormatGroup, &RadioGroup::Click, this, Handler(&MainWindow::onListFormatClicked));
    connect(listKindGroup, &RadioGroup::Click, this, Handler(&MainWindow::onListKindClicked));
    connect(dataItemGroup, &RadioGroup::Click, this, Handler(&MainWindow::onDataItemClicked));
    connect(dataItemGroup, &RadioGroup::Exit, this, Handler(&MainWindow::onDataItemClicked));
    connect(checkListsButton, &QPushButton::clicked, this,
            Handler(&MainWindow::onCheckListsClicked));
    // A click opens a list-file finding as Enter does; the list's own activation follows the
    // desktop's choice of single or double click.
    const auto activated = [this](QListWidgetItem *item) {
        const int row = checkFindingsList->row(item);
        Guarded([this, row] { onFindingActivated(row); });
    };
    connect(checkFindingsList, &QListWidget::itemActivated, this, activated);
    connect(checkFindingsList, &QListWidget::itemClicked, this, activated);
    connect(dataEditor, &RichTextEditor::Change, this, Handler(&MainWindow::onEditorChanged));
    connect(saveButton, &QToolButton::clicked, this, Handler(&MainWindow::onSaveClicked),
            kAfterTheAction);
    auto *saveShortcut = new QShortcut(QKeySequence::Save, this);
    connect(saveShortcut, &QShortcut::activated, this, Handler(&MainWindow::onSaveKeyPressed));
    connect(createListButton, &QToolButton::clicked, this,
            Handler(&MainWindow::onCreateListClicked), kAfterTheAction);
    connect(copyButton, &QToolButton::clicked, this, Handler(&MainWindow::onCopyClicked));
    connect(printButton, &QToolButton::clicked, this, Handler(&MainWindow::onPrintClicked),
            kAfterTheAction);
}

void MainWindow::PlaceOnScreen() {
    // The full size where the screen's free area holds it (with room for the window's frame),
    // centred. Where it does not, the window opens maximised: the desktop then fits it to
    // the free area with its own frame and panels, which a window cannot know beforehand
    // (an X server beside a Wayland desktop reports neither). Restored, it takes as much of
    // the area as there is.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(kFullSize);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize room = area.size() - kFrameAllowance;
    resize(kFullSize.boundedTo(room).expandedTo(minimumSize()));
    QRect placed(QPoint(0, 0), size() + kFrameAllowance);
    placed.moveCenter(area.center());
    move(placed.topLeft());
    if (kFullSize.width() > room.width() || kFullSize.height() > room.height())
        setWindowState(windowState() | Qt::WindowMaximized);
}

std::function<void()> MainWindow::Handler(void (MainWindow::*handler)()) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
}

void MainWindow::Guarded(const std::function<void()> &handler) {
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

void MainWindow::onResized() {
    // The outer width counts the frame's borders; a desktop that draws a shadow around the
    // frame (weston) counts it too, which would leave the pages too narrow.
    const int outerWidth = qMin(frameGeometry().width(), width() + kFrameAllowance.width());
    const int left = LeftPanelWidth(outerWidth, width());
    splitter->setSizes({left, qMax(0, width() - left - splitter->handleWidth())});
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Guarded([this] { onResized(); });
}

void MainWindow::keyPressEvent(QKeyEvent *event) {
    // Enter presses the focused tool button as it presses a push button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QToolButton *>(focusWidget())) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool MainWindow::event(QEvent *event) {
    if (event->type() == QEvent::Show) {
        Guarded([this] { onResized(); });
        // The first showing activates the window even where no window manager hands it
        // the focus; the focus arriving later then does not count again.
        if (!activatedOnce_) {
            activatedOnce_ = true;
            QMetaObject::invokeMethod(
                this, [this] { Guarded([this] { onActivated(); }); }, Qt::QueuedConnection);
        }
    }
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    closeRefused_ = false;
    Guarded([this] { onClosing(); });
    // Closing is not cancelled, except when the edits the user wanted saved could not be.
    if (closeRefused_)
        event->ignore();
    else
        event->accept();
}

bool MainWindow::ActivationCounts(QWindow *previous) {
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
