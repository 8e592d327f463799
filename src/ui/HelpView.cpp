// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HelpView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfPageNavigator>
#include <QPdfSelection>
#include <QScrollBar>
#include <algorithm>

namespace wfw {
namespace {

// The help as a screen reader sees it: a read-only document whose text is the PDF's, with
// the reading place at the start of the page shown on top.
class HelpViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit HelpViewAccessible(HelpView *view) : QAccessibleWidget(view, QAccessible::Document) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        // The widget base class does not offer the text interface, so without this branch a screen
        // reader would find a document with no readable text.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    // Nothing can be selected in the help.
    void selection(int, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    // The reading place is derived from the page shown and is not stored. Setting a position goes
    // to its page, so reading it back gives that page's start: with page starts 0 and 3, setting 4
    // reads back as 3.
    int cursorPosition() const override { return View()->PageStart(View()->CurrentPage()); }
    void setCursorPosition(int position) override { View()->GoToPage(View()->PageAt(position)); }
    QString text(int startOffset, int endOffset) const override {
        const QString &all = View()->Text();
        // Offsets are clamped, and a negative end means the end of the text. With 10 characters,
        // (4, -1) gives the last six, and (8, 3) raises the end to 8 and gives an empty string.
        startOffset = qBound(0, startOffset, int(all.size()));
        endOffset =
            endOffset < 0 ? int(all.size()) : qBound(startOffset, endOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    QString text(QAccessible::Text kind) const override { return QAccessibleWidget::text(kind); }
    int characterCount() const override { return int(View()->Text().size()); }
    // The PDF's glyph places are not known to the view.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int startIndex, int) override {
        View()->GoToPage(View()->PageAt(startIndex));
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

  private:
    // The cast holds because the factory below creates this class only for a HelpView.
    HelpView *View() const { return static_cast<HelpView *>(widget()); }
};

// The width of the border that shows the focus.
constexpr int kFocusBorder = 2;

// Qt asks installed factories about objects of other classes too; null leaves those to the next
// factory or to Qt's own.
QAccessibleInterface *HelpViewAccessibleFactory(const QString &, QObject *object) {
    if (auto *view = qobject_cast<HelpView *>(object))
        return new HelpViewAccessible(view);
    return nullptr;
}

} // namespace

HelpView::HelpView(QWidget *parent) : QPdfView(parent) {
    // The static initialiser runs once per process, with the first view, however many views
    // follow.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(HelpViewAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("helpView"));
    setAccessibleName(QStringLiteral("Hilfe"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // The margins keep the viewport off the edge, where event() paints the border; without them
    // the pages would cover it.
    setViewportMargins(kFocusBorder, kFocusBorder, kFocusBorder, kFocusBorder);
    setDocument(&document_);
    setPageMode(QPdfView::PageMode::MultiPage);
    setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // A screen reader follows the reader's place from page to page.
    connect(pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this](int page) {
        // PageStart() would read the whole document, so page changes are reported only once the
        // text has been asked for.
        if (!QAccessible::isActive() || !textRead_)
            return;
        QAccessibleTextCursorEvent moved(this, PageStart(page));
        QAccessible::updateAccessibility(&moved);
    });
}

bool HelpView::Show(const QString &pdf) {
    if (document_.status() == QPdfDocument::Status::Ready && file_ == pdf)
        return true;
    // The old file's name and text go before loading, so a failed load leaves nothing stale and
    // the next call with the same name tries again.
    file_.clear();
    text_.clear();
    pageStarts_.clear();
    textRead_ = false;
    if (document_.load(pdf) != QPdfDocument::Error::None)
        return false;
    file_ = pdf;
    return true;
}

void HelpView::ReadText() const {
    if (textRead_)
        return;
    textRead_ = true;
    for (int page = 0; page < document_.pageCount(); ++page) {
        // The start is noted before the page's text is added. Pages "ab" and "c" give the text
        // "ab\nc\n" and the starts 0 and 3.
        pageStarts_ << int(text_.size());
        QString text = document_.getAllText(page).text();
        // The pairs must go first; otherwise the next line would turn each into two line breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // An empty page gets a line break too, so page starts strictly increase and PageAt() can
        // tell the pages apart.
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        text_ += text;
    }
}

const QString &HelpView::Text() const {
    ReadText();
    return text_;
}

int HelpView::PageStart(int page) const {
    ReadText();
    if (page < 0 || page >= pageStarts_.size())
        return 0;
    return pageStarts_[page];
}

int HelpView::PageAt(int offset) const {
    ReadText();
    // The last page that starts at or before the offset.
    const auto after = std::upper_bound(pageStarts_.begin(), pageStarts_.end(), offset);
    // With starts 0 and 3, offset 2 gives page 0 and offset 3 gives page 1. An offset past the end
    // gives the last page; a negative one, or a document without pages, gives 0.
    return after == pageStarts_.begin() ? 0 : int(after - pageStarts_.begin()) - 1;
}

int HelpView::CurrentPage() const {
    return pageNavigator()->currentPage();
}

void HelpView::GoToPage(int page) {
    // PageAt() answers 0 even without pages, so the range is checked here before jumping.
    if (page >= 0 && page < document_.pageCount())
        pageNavigator()->jump(page, QPointF());
}

bool HelpView::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        update();
        break;
    case QEvent::Paint: {
        QPainter painter(this);
        const QColor border =
            hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid);
        // This fills the whole widget, but the viewport is a child painted on top, so the colour
        // remains visible only outside it.
        painter.fillRect(rect(), border);
        return true;
    }
    default:
        break;
    }
    return QPdfView::event(event);
}

void HelpView::keyPressEvent(QKeyEvent *event) {
    // The scroll area moves by lines and pages; Home and End go to the help's two ends.
    switch (event->key()) {
    case Qt::Key_Home:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    case Qt::Key_End:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    default:
        QPdfView::keyPressEvent(event);
    }
}

} // namespace wfw
