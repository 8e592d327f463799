// SPDX-License-Identifier: GPL-3.0-or-later
// The gender window: the contacts of the default contacts folder with their gender, set one
// at a time or for all from the salutations in their full names.
#include "ui/GenderWindow.h"

#include "outlook/Outlook.h"
#include "outlook/OutlookConstants.h"
#include "platform/Dialogs.h"
#include "ui/GenderWindowLogic.h"
#include "ui/WindowFrame.h"
#include "ui/WindowMessages.h"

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

GenderWindow::GenderWindow(GenderEnvironment environment, QWidget *parent)
    : QDialog(parent), environment_(std::move(environment)) {
    setObjectName(QStringLiteral("GenderWindow"));
    setWindowTitle(QStringLiteral("Geschlechterkorrektur bei den Outlook-Daten"));
    setModal(true);
    CreateControls();
    FitColumns();
    // The full size where the screen's free area holds it (with room for the window's frame);
    // shown, it stands centred over the main window.
    resize(kFullSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        resize(kFullSize.boundedTo(screen->availableGeometry().size() - kFrameAllowance)
                   .expandedTo(minimumSizeHint()));
    }
    connect(maleButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { onGenderClicked(QStringLiteral("2")); }); });
    connect(femaleButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { onGenderClicked(QStringLiteral("1")); }); });
    connect(noGenderButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { onGenderClicked(QStringLiteral("0")); }); });
    connect(fromSalutationsButton, &QAbstractButton::clicked, this,
            [this] { Guarded([this] { onFromSalutationsClicked(); }); });
    connect(backButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { onBackClicked(); }); });
}

GenderWindow::~GenderWindow() = default;

void GenderWindow::CreateControls() {
    auto *windowLayout = new QHBoxLayout(this);

    contactsGrid = Named(new QTableWidget(0, 5, this), "contactsGrid");
    contactsGrid->setAccessibleName(QStringLiteral("Kontakte"));
    contactsGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Geschlecht"),
         QStringLiteral("Voller Name"), QStringLiteral("Suffix")});
    contactsGrid->horizontalHeader()->setStretchLastSection(true);
    contactsGrid->verticalHeader()->hide(); // no fixed column
    contactsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    contactsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    contactsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    contactsGrid->setShowGrid(true);
    contactsGrid->setWordWrap(false);
    contactsGrid->setTabKeyNavigation(false); // Tab goes on to the buttons
    windowLayout->addWidget(contactsGrid, 1);

    // The buttons stand in a column at the right. The texts break where the narrow column
    // of old broke them, so that the column is as wide as its longest line in any font.
    auto *column = new QVBoxLayout;
    setGenderGroup =
        Named(new QGroupBox(QStringLiteral("Setze Geschlecht"), this), "setGenderGroup");
    auto *group = new QVBoxLayout(setGenderGroup);
    selectedContactLabel =
        Named(new QLabel(QStringLiteral("des ausgewählten\nKontaktes"), setGenderGroup),
              "selectedContactLabel");
    selectedContactLabel->setAccessibleName(QStringLiteral("des ausgewählten Kontaktes"));
    group->addWidget(selectedContactLabel);
    noGenderButton = NewButton(setGenderGroup, "noGenderButton", QStringLiteral("&ohne"));
    femaleButton = NewButton(setGenderGroup, "femaleButton", QStringLiteral("&weiblich"));
    maleButton = NewButton(setGenderGroup, "maleButton", QStringLiteral("&männlich"));
    for (QPushButton *button : {noGenderButton, femaleButton, maleButton})
        group->addWidget(button);
    column->addWidget(setGenderGroup);

    const QString automatic =
        QStringLiteral("Automatisches Setzen nach der Anrede für alle Kontakte");
    fromSalutationsButton = Named(new PanelButton(this), "fromSalutationsButton");
    fromSalutationsButton->setText(
        automatic); // the name a screen reader reads; fromSalutationsLabel shows it
    fromSalutationsButton->setFocusPolicy(Qt::StrongFocus);
    auto *panel = new QVBoxLayout(fromSalutationsButton);
    panel->setContentsMargins(10, 10, 10, 10);
    fromSalutationsLabel =
        Named(new QLabel(QStringLiteral("Automatisches Setzen\nnach der Anrede\nfür alle "
                                        "Kontakte"),
                         fromSalutationsButton),
              "fromSalutationsLabel");
    fromSalutationsLabel->setAccessibleName(automatic);
    fromSalutationsLabel->setAlignment(Qt::AlignCenter);
    fromSalutationsLabel->setForegroundRole(QPalette::ButtonText);
    fromSalutationsLabel->setAttribute(
        Qt::WA_TransparentForMouseEvents); // a click on it presses the panel
    panel->addWidget(fromSalutationsLabel);
    column->addWidget(fromSalutationsButton);
    column->addStretch();

    backButton = NewButton(this, "backButton", QStringLiteral("&zurück"));
    column->addWidget(backButton, 0, Qt::AlignHCenter);
    windowLayout->addLayout(column);
    const QList<QWidget *> order = {contactsGrid, noGenderButton,        femaleButton,
                                    maleButton,   fromSalutationsButton, backButton};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void GenderWindow::ShowModal() {
    exec();
}

void GenderWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { onShown(); });
}

void GenderWindow::done(int result) {
    Guarded([this] { CloseConnection(); });
    QDialog::done(result);
}

void GenderWindow::keyPressEvent(QKeyEvent *event) {
    // Enter presses the focused button as Space does; elsewhere it does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QAbstractButton *>(focusWidget()))
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void GenderWindow::Guarded(const std::function<void()> &handler) {
    // An error that a handler does not catch ends it and is shown; the window stays open.
    try {
        handler();
    } catch (const std::exception &error) {
        environment_.dialogs.ShowMessage(QString::fromStdString(error.what()), MessageKind::Error);
    }
}

void GenderWindow::onShown() {
    // Each showing opens its own connection and reads the contacts as they are now.
    CloseConnection();
    contactsGrid->setRowCount(0);
    contactsGrid->horizontalHeader()->hide();
    if (!environment_.outlookAvailable())
        return; // the grid stays empty, without headings
    contactsGrid->horizontalHeader()->show();
    outlook = environment_.createOutlook();
    NameSpace = outlook->Call(QStringLiteral("GetNameSpace"), {"MAPI"}).ToObject();
    Contacts = NameSpace->Call(QStringLiteral("GetDefaultFolder"), {olFolderContacts}).ToObject();
    const int count =
        Contacts->Get(QStringLiteral("Items")).ToObject()->Get(QStringLiteral("Count")).ToInt();
    contactsGrid->setRowCount(count);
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
        contactsGrid->selectRow(0);
    FitColumns();
    // An address book that could not be read (its service not answering, a file unreadable)
    // is named, rather than leaving its contacts out of the grid without a word.
    const QStringList skipped = SkippedFilesOf(NameSpace);
    if (!skipped.isEmpty())
        environment_.dialogs.ShowMessage(skipped.join(QStringLiteral("\r\n")), MessageKind::Error);
}

void GenderWindow::FitColumns() {
    // Each column as wide as its heading and texts; the window keeps room for the names and
    // the gender as far as the screen allows, the rest scrolls.
    contactsGrid->resizeColumnsToContents();
    auto *header = contactsGrid->horizontalHeader();
    const int padding = 2 * fontMetrics().averageCharWidth();
    for (int column = NameColumn; column < TitleColumn; ++column)
        header->resizeSection(column, header->sectionSize(column) + padding);
    header->setStretchLastSection(false); // sized to its texts above; fills the rest again
    header->setStretchLastSection(true);
    int needed =
        contactsGrid->verticalScrollBar()->sizeHint().width() + 2 * contactsGrid->frameWidth();
    for (int column = NameColumn; column <= GenderColumn; ++column)
        needed += header->sectionSize(column);
    if (const QScreen *screen = this->screen()) {
        const QMargins margins = layout()->contentsMargins();
        const int besides = qMax(setGenderGroup->minimumSizeHint().width(),
                                 fromSalutationsButton->minimumSizeHint().width()) +
                            margins.left() + margins.right() + layout()->spacing() +
                            kFrameAllowance.width();
        needed = qMin(needed, screen->availableGeometry().width() - besides);
    }
    contactsGrid->setMinimumWidth(needed);
}

void GenderWindow::onGenderClicked(const QString &gender) {
    const int row = SelectedRow();
    if (!RowContact(row))
        return;
    Contact = rowContacts_[size_t(row)];
    Contact->Set(QStringLiteral("Gender"), gender);
    SaveContact(row);
}

void GenderWindow::onFromSalutationsClicked() {
    QStringList gone;
    for (int row = 0; row < contactsGrid->rowCount(); ++row) {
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
        environment_.dialogs.ShowMessage(window_messages::kContactsGoneNote +
                                         gone.join(QStringLiteral("\r\n")));
}

void GenderWindow::onBackClicked() {
    close();
}

void GenderWindow::CloseConnection() {
    rowContacts_.clear();
    Contact.reset();
    Contacts.reset();
    NameSpace.reset();
    outlook.reset();
}

ObjectRef GenderWindow::RowContact(int row) const {
    return row >= 0 && size_t(row) < rowContacts_.size() ? rowContacts_[size_t(row)] : nullptr;
}

int GenderWindow::SelectedRow() const {
    const QModelIndexList rows = contactsGrid->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QTableWidgetItem *GenderWindow::Cell(int row, int column) {
    QTableWidgetItem *item = contactsGrid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        contactsGrid->setItem(row, column, item);
    }
    return item;
}

void GenderWindow::SetCell(int row, int column, const QString &text) {
    Cell(row, column)->setText(text);
}

void GenderWindow::ShowNames(int row, const ObjectRef &contact) {
    SetCell(row, NameColumn, contact->Get(QStringLiteral("LastName")).ToText().trimmed());
    SetCell(row, FirstNameColumn, contact->Get(QStringLiteral("FirstName")).ToText().trimmed());
    QString fullName = contact->Get(QStringLiteral("Fullname")).ToText();
    // A row of blank names would not say which contact it is: it shows the name the
    // contact is filed under (its company, or its file).
    if (fullName.trimmed().isEmpty() && Cell(row, NameColumn)->text().isEmpty() &&
        Cell(row, FirstNameColumn)->text().isEmpty())
        fullName = contact->Get(QStringLiteral("FileAs")).ToText();
    SetCell(row, FullNameColumn, fullName);
    SetCell(row, TitleColumn, contact->Get(QStringLiteral("Title")).ToText().trimmed());
}

void GenderWindow::ShowGender(int row, const ObjectRef &contact) {
    SetCell(row, GenderColumn, GenderText(contact->Get(QStringLiteral("Gender")).ToText()));
}

void GenderWindow::SaveContact(int row) {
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

bool GenderWindow::Reread(int row) {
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

void GenderWindow::MarkGone(int row) {
    // The row stays where it was, greyed, and no button acts on it any more.
    rowContacts_[size_t(row)].reset();
    SetCell(row, GenderColumn, window_messages::kContactGoneText);
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int column = 0; column < contactsGrid->columnCount(); ++column) {
        QTableWidgetItem *item = Cell(row, column);
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
        item->setForeground(grey);
    }
}

} // namespace wfw
