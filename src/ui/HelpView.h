// SPDX-License-Identifier: GPL-3.0-or-later
// The help PDF inside the window: reached by Tab, scrolled by keys, its text read by a
// screen reader.
#pragma once

#include <QPdfDocument>
#include <QPdfView>
#include <QStringList>

namespace wfw {

class HelpView : public QPdfView {
    Q_OBJECT
  public:
    explicit HelpView(QWidget *parent = nullptr);

    // Shows the PDF; false when it cannot be opened. The same file again keeps the reader's
    // place.
    Q_INVOKABLE bool Show(const QString &pdf);

    // The document's text page after page, each page ending in a line break.
    const QString &Text() const;
    // Where a page's text starts in Text(), and the page that holds an offset.
    int PageStart(int page) const;
    int PageAt(int offset) const;
    int CurrentPage() const;
    void GoToPage(int page);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The border around the pages shows the focus, as an edit field's does.
    bool event(QEvent *event) override;

  private:
    void ReadText() const;

    // Mutable as the text is read on demand, through QPdfDocument's non-const getAllText().
    mutable QPdfDocument document_;
    QString file_;
    // Read when a screen reader first asks: the text costs nothing to a sighted reader.
    mutable QString text_;
    mutable QList<int> pageStarts_; // where each page's text starts in text_
    mutable bool textRead_ = false;
};

} // namespace wfw
