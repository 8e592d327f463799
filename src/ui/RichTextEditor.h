// SPDX-License-Identifier: GPL-3.0-or-later
// The shared editor: plain-text or RTF mode, keeps a loaded file's encoding, one change
// event per load, clear or edit.
#pragma once

#include "common/TextCodec.h"

#include <QStringList>
#include <QTextEdit>

class QPrinter;

namespace wfw {

class RichTextEditor : public QTextEdit {
    Q_OBJECT
  public:
    explicit RichTextEditor(QWidget *parent = nullptr);

    bool PlainText() const { return plainText_; }
    void SetPlainText(bool plain);

    // Loads a file in the current mode: plain text in its own encoding, with its final line
    // break, or RTF. Throws FileError when it cannot be read.
    void LoadFromFile(const QString &path);
    // Shows text lines as plain text (a resource), each ended by its line break as a save
    // writes them; a later save writes UTF-8.
    void LoadLines(const QStringList &lines);
    // Empties the editor.
    void Clear();
    // Writes the text in the current mode, replacing the file atomically; plain text in
    // the encoding it was loaded in. Throws FileError.
    void SaveToFile(const QString &path) const;

    // Whether the user changed the text since it was loaded, cleared or saved.
    bool Edited() const { return document()->isModified(); }
    void MarkSaved() { document()->setModified(false); }

    // The editor's lines, every character as it stands (no-break spaces stay). A final
    // line break ends the last line; it starts no empty line after it.
    QStringList Lines() const;

    // One line per editor line, in the editor's font, new page when a page is full.
    void PrintLines(QPrinter &printer) const;
    // The formatted document as one print job with the given title.
    void PrintDocument(QPrinter &printer, const QString &title) const;

  signals:
    // The text changed: by the user, by loading or by clearing.
    void Change();

  private:
    void Replace(const std::function<void()> &fill);

    const QFont documentFont_; // the desktop's font, for formatted documents
    bool plainText_ = true;
    bool loading_ = false;
    TextEncoding encoding_ = TextEncoding::Utf8;
    bool byteOrderMark_ = false;
};

} // namespace wfw
