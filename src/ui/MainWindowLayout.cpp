// The configuration window's controls at their 96-dpi places, and its window events.
#include "ui/MainWindow.h"

#include "outlook/Outlook.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "ui/TRichEdit.h"
#include "ui/controls/TCheckBox.h"
#include "ui/controls/TRadioGroup.h"
#include "ui/controls/TUpDown.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

namespace wfw {

FormEnvironment SystemFormEnvironment(RunOptions &options, Dialogs &dialogs, Sound &sound) {
    return {ProgramDirectory(),
            OutlookAvailable,
            [] { return QDate::currentDate(); },
            options,
            dialogs,
            sound};
}

namespace {

// The desktop's sans-serif font at a pixel height.
QFont SansFont(int pixelHeight, bool bold = false) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

template <typename T> T *Named(T *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame *NewPanel(QWidget *parent, const char *name) {
    auto *panel = Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QToolButton *NewToolButton(QWidget *parent, const char *name, const QIcon &icon,
                           const QString &hint) {
    auto *button = Named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

QIcon ThemeIcon(const char *themeName, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(themeName),
                            QApplication::style()->standardIcon(fallback));
}

} // namespace

TForm1::TForm1(FormEnvironment environment, QWidget *parent)
    : QWidget(parent), environment_(std::move(environment)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kApplicationTitle);
    setWindowIcon(QIcon(QStringLiteral(":/ICON/MAINICON")));
    setFont(SansFont(10));
    CreateControls();
    FitTexts();
    ConnectHandlers();
    resize(1413, 854);
    PlaceAlignedControls();
    FormResize();
    // Centred on the desktop when shown.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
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
    Panel1 = NewPanel(this, "Panel1");
    RichEdit1 = Named(new TRichEdit(Panel1), "RichEdit1");
    RichEdit1->setFont(SansFont(11));
    Panel4 = NewPanel(Panel1, "Panel4");
    Panel4->hide();
    Splitter1 = Named(new QSplitter(this), "Splitter1");
    Splitter1->setHandleWidth(0);
    Splitter1->setEnabled(false);
    Panel2 = NewPanel(this, "Panel2");
    Panel2->setMinimumWidth(228);
    PageControl1 = Named(new QTabWidget(Panel2), "PageControl1");

    TabSheet1 = Named(new QWidget, "TabSheet1");
    PageControl1->addTab(TabSheet1, QStringLiteral("Test und Installation"));
    GroupBox2 =
        Named(new QGroupBox(QStringLiteral("Erinnerungsfunktion testen"), TabSheet1), "GroupBox2");
    CheckBox1 = Named(new TCheckBox(QStringLiteral("Outlook einbeziehen"), GroupBox2), "CheckBox1");
    CheckBox1->setGeometry(21, 20, 124, 19);
    CheckBox1->SetChecked(true);
    CheckBox2 =
        Named(new TCheckBox(QStringLiteral("Geburtstagsliste verwenden"), GroupBox2), "CheckBox2");
    CheckBox2->setGeometry(21, 45, 157, 14);
    CheckBox2->SetChecked(true);
    CheckBox3 =
        Named(new TCheckBox(QStringLiteral("Terminliste verwenden"), GroupBox2), "CheckBox3");
    CheckBox3->setGeometry(21, 70, 137, 18);
    CheckBox3->SetChecked(true);
    Button1 = Named(new QPushButton(QStringLiteral("Test"), GroupBox2), "Button1");
    Button1->setFont(SansFont(15, true));
    Button1->setGeometry(463, 18, 59, 23);
    CheckBox4 = Named(new TCheckBox(QStringLiteral("ICS-Datei verwenden"), GroupBox2), "CheckBox4");
    CheckBox4->setGeometry(21, 95, 132, 17);
    edICS = Named(new QLineEdit(GroupBox2), "edICS");
    edICS->setGeometry(21, 120, 279, 21);
    CheckBox5 =
        Named(new TCheckBox(QStringLiteral("nicht für Geburtstage"), GroupBox2), "CheckBox5");
    CheckBox5->setGeometry(152, 95, 121, 17);
    CheckBox5->SetChecked(true);
    CheckBox5->hide();
    CheckBox6 =
        Named(new TCheckBox(QStringLiteral("Signalton abschalten"), GroupBox2), "CheckBox6");
    CheckBox6->setGeometry(24, 150, 129, 20);
    CheckBox7 = Named(new TCheckBox(QStringLiteral("Ankündigung runder Geburtstage"), GroupBox2),
                      "CheckBox7");
    CheckBox7->setGeometry(24, 175, 265, 17);
    CheckBox7->SetChecked(true);
    Label3 = Named(new QLabel(QStringLiteral(" 2 Monate vorher aller"), GroupBox2), "Label3");
    Label3->setGeometry(40, 200, 103, 13);
    Edit1 = Named(new QLineEdit(QStringLiteral("3"), GroupBox2), "Edit1");
    Edit1->setGeometry(150, 195, 20, 21);
    UpDown1 = Named(new TUpDown(Edit1, 0, 9, 3, GroupBox2), "UpDown1");
    UpDown1->setGeometry(170, 195, 17, 21);
    Label4 = Named(new QLabel(QStringLiteral("Tage"), GroupBox2), "Label4");
    Label4->setGeometry(190, 200, 25, 13);
    Label2 = Named(new QLabel(GroupBox2), "Label2");
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(24, 270, 393, 63);
    Label2->hide();

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Installation"), TabSheet1), "GroupBox1");
    Button2 =
        Named(new QPushButton(QStringLiteral("Verknüpfung in Autostartgruppe anlegen"), GroupBox1),
              "Button2");
    Button2->setFont(SansFont(12, true));
    Button2->setGeometry(20, 24, 273, 41);
    Label1 = Named(new QLabel(QStringLiteral("verwendet werden die Einstellungen, die oben im "
                                             "Testblock eingestellt sind."),
                              GroupBox1),
                   "Label1");
    Label1->setFont(SansFont(12));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(32, 72, 261, 33);
    Button7 =
        Named(new QPushButton(QStringLiteral("Verknüpfung in Autostartgruppe löschen"), GroupBox1),
              "Button7");
    Button7->setFont(SansFont(12, true));
    Button7->setGeometry(20, 109, 273, 41);
    Button7->hide();
    Button3 = Named(new QPushButton(QStringLiteral("Desktop-Icon anlegen"), GroupBox1), "Button3");
    Button3->setGeometry(21, 189, 212, 20);
    Button4 = Named(new QPushButton(QStringLiteral("Geburtstagsliste neu anlegen"), GroupBox1),
                    "Button4");
    Button4->setGeometry(21, 213, 212, 20);
    Button5 =
        Named(new QPushButton(QStringLiteral("Terminliste neu anlegen"), GroupBox1), "Button5");
    Button5->setGeometry(21, 237, 212, 20);
    Button6 =
        Named(new QPushButton(QStringLiteral("Outlook - Geschlechtsdaten bearbeiten"), GroupBox1),
              "Button6");
    Button6->setGeometry(21, 261, 212, 20);
    Button8 = Named(new QPushButton(QStringLiteral("Programm beenden"), GroupBox1), "Button8");
    Button8->setGeometry(411, 304, 113, 21);

    TabSheet2 = Named(new QWidget, "TabSheet2");
    PageControl1->addTab(TabSheet2, QStringLiteral("Daten und Listen"));
    Panel3 = NewPanel(TabSheet2, "Panel3");
    RadioGroup1 = Named(new TRadioGroup(QStringLiteral("Daten"),
                                        {QStringLiteral("Hilfe-Datei ansehen"),
                                         QStringLiteral("Geburtstagsdaten editieren"),
                                         QStringLiteral("Termine editieren")},
                                        1, Panel3),
                        "RadioGroup1");
    RadioGroup1->setGeometry(9, 1, 175, 121);
    RadioGroup1->SetItemIndexQuietly(HelpItem);
    SpeedButton2 = NewToolButton(Panel3, "SpeedButton2",
                                 ThemeIcon("edit-copy", QStyle::SP_FileDialogContentsView),
                                 QStringLiteral("Datei in die Zwischenablage"));
    SpeedButton2->setGeometry(687, 15, 25, 25);
    SpeedButton3 = NewToolButton(Panel3, "SpeedButton3",
                                 ThemeIcon("document-print", QStyle::SP_FileDialogDetailedView),
                                 QStringLiteral("Drucke Datei"));
    SpeedButton3->setGeometry(687, 50, 25, 25);
    SpeedButton1 = NewToolButton(Panel3, "SpeedButton1",
                                 ThemeIcon("document-save", QStyle::SP_DialogSaveButton),
                                 QStringLiteral("Speichere Änderung"));
    SpeedButton1->setGeometry(687, 88, 25, 25);
    SpeedButton1->hide();

    GroupBox3 =
        Named(new QGroupBox(QStringLiteral("druckbare Listen anlegen"), TabSheet2), "GroupBox3");
    RadioGroup3 = Named(new TRadioGroup(QStringLiteral("Art der Liste"),
                                        {kGebListCaption, kTelListCaption}, 1, GroupBox3),
                        "RadioGroup3");
    RadioGroup3->setGeometry(21, 19, 124, 52);
    cbEMail = Named(new TCheckBox(QStringLiteral("E-Mail-Adressen berücksichtigen"), GroupBox3),
                    "cbEMail");
    cbEMail->setGeometry(20, 83, 195, 14);
    cbEMail->hide();
    RadioGroup2 =
        Named(new TRadioGroup(QStringLiteral("Format"),
                              {QStringLiteral("txt"), QStringLiteral("rtf"), QStringLiteral("tex")},
                              3, GroupBox3),
              "RadioGroup2");
    RadioGroup2->setGeometry(21, 111, 144, 33);
    RadioGroup2->SetItemIndexQuietly(0);
    RadioGroup4 =
        Named(new TRadioGroup(QStringLiteral("Spalten"),
                              {QStringLiteral("einspaltig"), QStringLiteral("zweispaltig")}, 2,
                              GroupBox3),
              "RadioGroup4");
    RadioGroup4->setGeometry(21, 158, 172, 32);
    RadioGroup4->SetItemIndexQuietly(0);
    RadioGroup4->hide();
    SpeedButton4 = Named(new QToolButton(GroupBox3), "SpeedButton4");
    SpeedButton4->setText(QStringLiteral("anlegen"));
    SpeedButton4->setGeometry(642, 26, 65, 46);
    PageControl1->setCurrentIndex(0);
}

void TForm1::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, Handler(&TForm1::Button1Click));
    connect(Button6, &QPushButton::clicked, this, Handler(&TForm1::Button6Click));
    connect(Button8, &QPushButton::clicked, this, Handler(&TForm1::Button8Click));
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
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { Guarded([this] { SpeedButton3Click(SpeedButton2); }); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { Guarded([this] { SpeedButton3Click(SpeedButton3); }); });
}

void TForm1::FitTexts() {
    // The desktop's sans-serif font runs wider than the window's fixed places allow for; a
    // text that would be cut off gets a smaller font instead of a bigger control.
    auto fit = [](QWidget *widget, const QString &text, int extra) {
        QFont font = widget->font();
        while (QFontMetrics(font).horizontalAdvance(text) + extra > widget->width() &&
               font.pixelSize() > 7) {
            font.setPixelSize(font.pixelSize() - 1);
            widget->setFont(font);
        }
    };
    const int boxExtra = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
    for (QCheckBox *box : findChildren<QCheckBox *>())
        fit(box, box->text(), boxExtra);
    for (QPushButton *button : findChildren<QPushButton *>())
        fit(button, button->text(), 8);
    for (QLabel *label : findChildren<QLabel *>()) {
        if (!label->wordWrap())
            fit(label, label->text(), 0);
    }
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

void TForm1::PlaceAlignedControls() {
    // The panels fill the left, the top and the rest.
    const int clientWidth = width();
    const int clientHeight = height();
    const int leftWidth = Panel1->width();
    Panel1->setGeometry(0, 0, leftWidth, clientHeight);
    RichEdit1->setGeometry(0, 0, leftWidth, clientHeight);
    Panel4->setGeometry(0, 0, leftWidth, clientHeight);
    Splitter1->setGeometry(leftWidth, 0, 0, clientHeight);
    Panel2->setGeometry(leftWidth, 0, clientWidth - leftWidth, clientHeight);
    PageControl1->setGeometry(0, 0, Panel2->width(), Panel2->height());
    // The pages' size follows the page control at once, not only when it is laid out.
    const QRect pageRect =
        PageControl1->currentWidget() ? PageControl1->currentWidget()->geometry() : QRect();
    int pageWidth = pageRect.width();
    int pageHeight = pageRect.height();
    if (pageWidth <= 0 || !PageControl1->isVisible()) {
        // Before the first show: the tab bar and frame take about 30 and 10 pixels.
        pageWidth = qMax(0, Panel2->width() - 10);
        pageHeight = qMax(0, Panel2->height() - 30);
    }
    for (QWidget *page : {TabSheet1, TabSheet2})
        page->resize(pageWidth, pageHeight);
    GroupBox2->setGeometry(0, 0, pageWidth, 353);
    GroupBox1->setGeometry(0, 353, pageWidth, qMax(0, pageHeight - 353));
    Panel3->setGeometry(0, 0, pageWidth, 201);
    GroupBox3->setGeometry(0, 201, pageWidth, 209);
    // Anchored to the right edge of its group, 127 pixels from it.
    Button8->move(GroupBox1->width() - (538 - 411), Button8->y());
}

void TForm1::FormResize() {
    const int outerWidth = frameGeometry().width();
    Panel1->resize(LeftPanelWidth(outerWidth, width()), Panel1->height());
    PlaceAlignedControls();
    for (QToolButton *button : {SpeedButton1, SpeedButton2, SpeedButton3})
        button->move(Panel3->width() - button->width() - 10, button->y());
    Button1->move(GroupBox2->width() - Button1->width() - 10, Button1->y());
    SpeedButton4->move(GroupBox3->width() - SpeedButton4->width() - 10, SpeedButton4->y());
}

void TForm1::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Guarded([this] { FormResize(); });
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
        // Qt's own dialogs are the message boxes and the file and print dialogs.
        const bool systemDialog = qobject_cast<QDialog *>(widget) &&
                                  QByteArray(widget->metaObject()->className()).startsWith('Q');
        return !systemDialog;
    }
    return false;
}

} // namespace wfw
