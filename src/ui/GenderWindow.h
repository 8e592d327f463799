// SPDX-License-Identifier: GPL-3.0-or-later
// The gender window: the contacts of the default contacts folder with their gender, set one
// at a time or for all from the salutations in their full names.
#pragma once

#include "outlook/Automation.h"

#include <QDialog>
#include <functional>
#include <vector>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace wfw {

class Dialogs;

// What the window asks of the system; tests pass their own.
struct GenderEnvironment {
    std::function<bool()> outlookAvailable;
    std::function<ObjectRef()> createOutlook; // a new "Outlook.Application"
    Dialogs &dialogs;
};
// The PIM store and the clock of this process.
GenderEnvironment SystemGenderEnvironment(Dialogs &dialogs);

class GenderWindow : public QDialog {
    Q_OBJECT
  public:
    explicit GenderWindow(GenderEnvironment environment, QWidget *parent = nullptr);
    ~GenderWindow() override;

    // Opens the connection, fills the grid and shows the window modally until it closes.
    void ShowModal();

    // The connection while the window is shown; empty otherwise.
    ObjectRef outlook;
    ObjectRef NameSpace;
    ObjectRef Contacts;
    ObjectRef Contact; // the contact handled last

  protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    // The controls; each has its name as its objectName, by which tests find it.
    QTableWidget *contactsGrid;
    QGroupBox *setGenderGroup;
    QLabel *selectedContactLabel;
    QPushButton *noGenderButton;
    QPushButton *femaleButton;
    QPushButton *maleButton;
    QAbstractButton *fromSalutationsButton; // pressed like a button; shows fromSalutationsLabel
    QLabel *fromSalutationsLabel;
    QPushButton *backButton;

    // Handlers.
    void onShown(); // opens the connection and fills the grid, at every showing
    // Sets the gender (its Outlook number as text) of the selected contact and saves it.
    void onGenderClicked(const QString &gender);
    void onFromSalutationsClicked();
    void onBackClicked();
    void CloseConnection();

    void CreateControls();
    void FitColumns();
    void Guarded(const std::function<void()> &handler);
    // The selected row, or -1.
    int SelectedRow() const;
    // The contact the row shows; empty for a row without one.
    ObjectRef RowContact(int row) const;
    QTableWidgetItem *Cell(int row, int column); // made where the row has none yet
    void SetCell(int row, int column, const QString &text);
    // Columns 0, 1, 3 and 4 of the row from the contact.
    void ShowNames(int row, const ObjectRef &contact);
    void ShowGender(int row, const ObjectRef &contact);
    // Saves Contact, the contact of the row, and shows the gender it has then.
    void SaveContact(int row);
    // The contact of the row read afresh from its card; false (and the row marked) when it
    // has gone.
    bool Reread(int row);
    void MarkGone(int row);

    GenderEnvironment environment_;
    // The contact each row shows, held by its identity; empty for a row without one.
    std::vector<ObjectRef> rowContacts_;
};

} // namespace wfw
