// The gender window: the contacts of the default contacts folder with their gender, set one
// at a time or for all from the salutations in their full names.
#include "ui/GenderWindow.h"

#include "outlook/Outlook.h"
#include "outlook/OutlookConstants.h"
#include "platform/Dialogs.h"
#include "ui/GenderWindowLogic.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTableWidget>

namespace wfw {

GenderEnvironment SystemGenderEnvironment(Dialogs &dialogs) {
    return {
        OutlookAvailable,
        [] { return CreateOleObject(QStringLiteral("Outlook.Application"), QDate::currentDate()); },
        dialogs};
}

namespace {

// The size the window opens at when the screen has room for it.
constexpr QSize kFullSize(767, 602);

enum Column : int { NameColumn, FirstNameColumn, GenderColumn, FullNameColumn, TitleColumn };

const QString kGoneText = QStringLiteral("nicht mehr vorhanden");

template <typename T> T *Named(T *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A push button that is never the window's default: Enter in the grid must not set a
// gender. Enter presses the focused button (the window's keyPressEvent).
QPushButton *NewButton(QWidget *parent, const char *name, const QString &caption) {
    auto *button = Named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false);
    return button;
}

// A raised panel that is pressed as a whole, by mouse, Space or Enter, and shows a label.
// As a button it is reached by Tab and named to a screen reader by its text; its size is
// its label's.
class PanelButton : public QAbstractButton {
  public:
    using QAbstractButton::QAbstractButton;

  protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

} // namespace

TForm2::TForm2(GenderEnvironment environment, QWidget *parent)
    : QDialog(parent), environment_(std::move(environment)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Geschlechterkorrektur bei den Outlook-Daten"));
    setModal(true);
    CreateControls();
    FitColumns();
    // The full size where the screen's free area holds it (with room for the window's frame);
    // shown, it stands centred over the main window.
    resize(kFullSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize frame(16, 40); // borders and title bar, before the desktop tells their size
        resize(kFullSize.boundedTo(screen->availableGeometry().size() - frame)
                   .expandedTo(minimumSizeHint()));
    }
    connect(Button1, &QPushButton::clicked, this,
            [this] { Guarded([this] { Button1Click(Button1); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { Guarded([this] { Button1Click(Button2); }); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { Guarded([this] { Button1Click(Button3); }); });
    connect(Panel1, &QAbstractButton::clicked, this,
            [this] { Guarded([this] { Label1Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { Guarded([this] { Button4Click(); }); });
}

TForm2::~TForm2() = default;

void TForm2::CreateControls() {
    auto *windowLayout = new QHBoxLayout(this);

    StringGrid1 = Named(new QTableWidget(0, 5, this), "StringGrid1");
    StringGrid1->setAccessibleName(QStringLiteral("Kontakte"));
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Geschlecht"),
         QStringLiteral("Voller Name"), QStringLiteral("Suffix")});
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->verticalHeader()->hide(); // no fixed column
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setShowGrid(true);
    StringGrid1->setWordWrap(false);
    StringGrid1->setTabKeyNavigation(false); // Tab goes on to the buttons
    windowLayout->addWidget(StringGrid1, 1);

    // The buttons stand in a column at the right. The texts break where the narrow column
    // of old broke them, so that the column is as wide as its longest line in any font.
    auto *column = new QVBoxLayout;
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Setze Geschlecht"), this), "GroupBox1");
    auto *group = new QVBoxLayout(GroupBox1);
    Label2 = Named(new QLabel(QStringLiteral("des ausgewählten\nKontaktes"), GroupBox1), "Label2");
    Label2->setAccessibleName(QStringLiteral("des ausgewählten Kontaktes"));
    group->addWidget(Label2);
    Button3 = NewButton(GroupBox1, "Button3", QStringLiteral("&ohne"));
    Button2 = NewButton(GroupBox1, "Button2", QStringLiteral("&weiblich"));
    Button1 = NewButton(GroupBox1, "Button1", QStringLiteral("&männlich"));
    for (QPushButton *button : {Button3, Button2, Button1})
        group->addWidget(button);
    column->addWidget(GroupBox1);

    const QString automatic =
        QStringLiteral("Automatisches Setzen nach der Anrede für alle Kontakte");
    Panel1 = Named(new PanelButton(this), "Panel1");
    Panel1->setText(automatic); // the name a screen reader reads; Label1 shows it
    Panel1->setFocusPolicy(Qt::StrongFocus);
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(10, 10, 10, 10);
    Label1 = Named(new QLabel(QStringLiteral("Automatisches Setzen\nnach der Anrede\nfür alle "
                                             "Kontakte"),
                              Panel1),
                   "Label1");
    Label1->setAccessibleName(automatic);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setForegroundRole(QPalette::ButtonText);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents); // a click on it presses the panel
    panel->addWidget(Label1);
    column->addWidget(Panel1);
    column->addStretch();

    Button4 = NewButton(this, "Button4", QStringLiteral("&zurück"));
    column->addWidget(Button4, 0, Qt::AlignHCenter);
    windowLayout->addLayout(column);
    const QList<QWidget *> order = {StringGrid1, Button3, Button2, Button1, Panel1, Button4};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void TForm2::ShowModal() {
    exec();
}

void TForm2::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TForm2::done(int result) {
    Guarded([this] { FormClose(); });
    QDialog::done(result);
}

void TForm2::keyPressEvent(QKeyEvent *event) {
    // Enter presses the focused button as Space does; elsewhere it does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QAbstractButton *>(focusWidget()))
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::Guarded(const std::function<void()> &handler) {
    // An error that a handler does not catch ends it and is shown; the window stays open.
    try {
        handler();
    } catch (const std::exception &error) {
        environment_.dialogs.ShowMessage(QString::fromStdString(error.what()), MessageKind::Error);
    }
}

void TForm2::FormShow() {
    // Each showing opens its own connection and reads the contacts as they are now.
    FormClose();
    StringGrid1->setRowCount(0);
    StringGrid1->horizontalHeader()->hide();
    if (!environment_.outlookAvailable())
        return; // the grid stays empty, without headings
    StringGrid1->horizontalHeader()->show();
    outlook = environment_.createOutlook();
    NameSpace = outlook->Call(QStringLiteral("GetNameSpace"), {"MAPI"}).ToObject();
    Contacts = NameSpace->Call(QStringLiteral("GetDefaultFolder"), {olFolderContacts}).ToObject();
    const int count =
        Contacts->Get(QStringLiteral("Items")).ToObject()->Get(QStringLiteral("Count")).ToInt();
    StringGrid1->setRowCount(count);
    rowContacts_.assign(size_t(count), nullptr);
    for (int r = 1; r <= count; ++r) {
        Contact = Contacts->Get(QStringLiteral("Items"))
                      .ToObject()
                      ->Call(QStringLiteral("Item"), {r})
                      .ToObject();
        if (Contact->Get(QStringLiteral("Class")).ToInt() != olContact)
            continue; // a distribution list keeps an empty row
        rowContacts_[size_t(r - 1)] = Contact;
        ShowNames(r - 1, Contact);
        ShowGender(r - 1, Contact);
    }
    if (count > 0)
        StringGrid1->selectRow(0);
    FitColumns();
}

void TForm2::FitColumns() {
    // Each column as wide as its heading and texts; the window keeps room for the names and
    // the gender as far as the screen allows, the rest scrolls.
    StringGrid1->resizeColumnsToContents();
    auto *header = StringGrid1->horizontalHeader();
    const int padding = 2 * fontMetrics().averageCharWidth();
    for (int column = NameColumn; column < TitleColumn; ++column)
        header->resizeSection(column, header->sectionSize(column) + padding);
    header->setStretchLastSection(false); // sized to its texts above; fills the rest again
    header->setStretchLastSection(true);
    int needed =
        StringGrid1->verticalScrollBar()->sizeHint().width() + 2 * StringGrid1->frameWidth();
    for (int column = NameColumn; column <= GenderColumn; ++column)
        needed += header->sectionSize(column);
    if (const QScreen *screen = this->screen()) {
        const QMargins margins = layout()->contentsMargins();
        const int besides = qMax(GroupBox1->minimumSizeHint().width(),
                                 Panel1->minimumSizeHint().width()) +
                            margins.left() + margins.right() + layout()->spacing() +
                            16; // the window's frame
        needed = qMin(needed, screen->availableGeometry().width() - besides);
    }
    StringGrid1->setMinimumWidth(needed);
}

void TForm2::Button1Click(QObject *sender) {
    const int row = SelectedRow();
    if (!RowContact(row))
        return;
    const QString gender = sender == Button1   ? QStringLiteral("2")
                           : sender == Button2 ? QStringLiteral("1")
                                               : QStringLiteral("0");
    Contact = rowContacts_[size_t(row)];
    Contact->Set(QStringLiteral("Gender"), gender);
    SaveContact(row);
}

void TForm2::Label1Click() {
    QStringList gone;
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        if (!RowContact(row))
            continue;
        const QString shownName = Cell(row, FullNameColumn)->text();
        // The salutation is read from the card as it is now.
        if (!Reread(row)) {
            gone << shownName;
            continue;
        }
        Contact = rowContacts_[size_t(row)];
        const QString gender = Contact->Get(QStringLiteral("Gender")).ToText().trimmed();
        const QString fullName = Contact->Get(QStringLiteral("Fullname")).ToText();
        const QString wanted = SalutationGender(gender, fullName);
        if (!wanted.isEmpty())
            Contact->Set(QStringLiteral("Gender"), wanted);
        SaveContact(row);
    }
    if (!gone.isEmpty())
        environment_.dialogs.ShowMessage(
            QStringLiteral("Diese Kontakte sind nicht mehr im Adressbuch:\r\n") +
            gone.join(QStringLiteral("\r\n")));
}

void TForm2::Button4Click() {
    close();
}

void TForm2::FormClose() {
    rowContacts_.clear();
    Contact.reset();
    Contacts.reset();
    NameSpace.reset();
    outlook.reset();
}

ObjectRef TForm2::RowContact(int row) const {
    return row >= 0 && size_t(row) < rowContacts_.size() ? rowContacts_[size_t(row)] : nullptr;
}

int TForm2::SelectedRow() const {
    const QModelIndexList rows = StringGrid1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QTableWidgetItem *TForm2::Cell(int row, int column) {
    QTableWidgetItem *item = StringGrid1->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        StringGrid1->setItem(row, column, item);
    }
    return item;
}

void TForm2::SetCell(int row, int column, const QString &text) {
    Cell(row, column)->setText(text);
}

void TForm2::ShowNames(int row, const ObjectRef &contact) {
    SetCell(row, NameColumn, contact->Get(QStringLiteral("LastName")).ToText().trimmed());
    SetCell(row, FirstNameColumn, contact->Get(QStringLiteral("FirstName")).ToText().trimmed());
    SetCell(row, FullNameColumn, contact->Get(QStringLiteral("Fullname")).ToText());
    SetCell(row, TitleColumn, contact->Get(QStringLiteral("Title")).ToText().trimmed());
}

void TForm2::ShowGender(int row, const ObjectRef &contact) {
    SetCell(row, GenderColumn, GenderText(contact->Get(QStringLiteral("Gender")).ToText()));
}

void TForm2::SaveContact(int row) {
    try {
        Contact->Call(QStringLiteral("Save"));
    } catch (const std::exception &) {
        // The row shows the card as it is now (changed by a sync, or gone) while the error
        // is reported.
        Reread(row);
        throw;
    }
    ShowGender(row, Contact);
}

bool TForm2::Reread(int row) {
    try {
        const QString id = rowContacts_[size_t(row)]->Get(QStringLiteral("EntryID")).ToText();
        rowContacts_[size_t(row)] =
            NameSpace->Call(QStringLiteral("GetItemFromID"), {id}).ToObject();
    } catch (const std::exception &) {
        MarkGone(row);
        return false;
    }
    ShowNames(row, rowContacts_[size_t(row)]);
    ShowGender(row, rowContacts_[size_t(row)]);
    return true;
}

void TForm2::MarkGone(int row) {
    // The row stays where it was, greyed, and no button acts on it any more.
    rowContacts_[size_t(row)].reset();
    SetCell(row, GenderColumn, kGoneText);
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int column = 0; column < StringGrid1->columnCount(); ++column) {
        QTableWidgetItem *item = Cell(row, column);
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
        item->setForeground(grey);
    }
}

} // namespace wfw
