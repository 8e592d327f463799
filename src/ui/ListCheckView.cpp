// SPDX-License-Identifier: GPL-3.0-or-later
// "Listen prüfen" on the data page: the findings in a list, each list-file finding opening its
// line.
#include "ui/MainWindow.h"

#include "common/FileSystem.h"
#include "reminder/ListCheckRun.h"
#include "reminder/RunOptions.h"
#include "sources/ListFiles.h"
#include "ui/RichTextEditor.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/RadioGroup.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>

namespace wfw {

void MainWindow::onCheckListsClicked() {
    // Both list files that exist, and the contacts and the calendar file the test page ticks.
    RunOptions options;
    options.ProgramDir = root;
    options.UseBirthdayFile = IsRegularFile(ProgramFile(kBirthdayFileName));
    options.UseAppointmentFile = IsRegularFile(ProgramFile(kAppointmentFileName));
    options.IcsFileName = icsFileEdit->text();
    options.UseIcs = useIcsFileBox->Checked() && IsRegularFile(options.IcsFileName);
    options.UseOutlook = useOutlookBox->Checked() && environment_.outlookAvailable();
    const std::vector<ListFinding> findings = CheckSources(options, environment_.today());

    checkFindingsList->clear();
    findingPlaces_.clear();
    for (const ListFinding &finding : findings) {
        checkFindingsList->addItem(FindingText(finding));
        int item = -1;
        if (finding.line > 0 && finding.file == ProgramFile(kBirthdayFileName))
            item = BirthdayFileItem;
        else if (finding.line > 0 && finding.file == ProgramFile(kAppointmentFileName))
            item = AppointmentFileItem;
        findingPlaces_.push_back({item, int(finding.line)});
    }
    if (findings.empty()) {
        checkFindingsList->addItem(kNoFindingsText);
        findingPlaces_.push_back({-1, 0});
    }
    checkFindingsList->show();
    checkFindingsList->setCurrentRow(0);
    checkFindingsList->setFocus();
}

void MainWindow::onFindingActivated(int row) {
    // Ctrl and Shift pick findings for copying; they open nothing.
    if (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        return;
    if (row < 0 || row >= int(findingPlaces_.size()) || findingPlaces_[row].first < 0)
        return;
    OpenListAtLine(findingPlaces_[row].first, findingPlaces_[row].second);
}

void MainWindow::CopyFindings() {
    QStringList lines;
    const QList<QListWidgetItem *> selected = checkFindingsList->selectedItems();
    // In the list's order, not in the order they were picked; none picked: all of them.
    for (int row = 0; row < checkFindingsList->count(); ++row) {
        QListWidgetItem *item = checkFindingsList->item(row);
        if (selected.isEmpty() || selected.contains(item))
            lines << item->text();
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void MainWindow::OpenListAtLine(int item, int line) {
    // Choosing the item asks about unsaved edits of the one shown, as a click on it does.
    if (shownItem != item)
        dataItemGroup->SetItemIndex(item);
    if (shownItem != item)
        return;
    const QTextBlock block = dataEditor->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    BringEditorToFront();
    dataEditor->setTextCursor(QTextCursor(block));
    dataEditor->ensureCursorVisible();
    dataEditor->setFocus();
}

} // namespace wfw
