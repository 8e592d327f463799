// SPDX-License-Identifier: GPL-3.0-or-later
// Many lines of text held one after another in UTF-8.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace wfw {

// The lines of a long reminder: a million-line list can have tens of thousands due, and a
// string of its own for each (UTF-16, with its header and its place in a list) took more than
// twice the memory. The lines lie in blocks that are filled one after another and never
// moved, so that a growing reminder is never copied into a larger buffer. Each line comes back
// as it went in; only a lone surrogate (half a character, which no text can show) comes back
// as the replacement character, as the terminal writes it anyway.
class TextLines {
  public:
    TextLines() = default;
    explicit TextLines(const QStringList &lines);
    // Moved, the lines stay where they are; the emptied one starts a block of its own.
    TextLines(TextLines &&other) noexcept;
    TextLines &operator=(TextLines &&other) noexcept;

    void Append(QStringView line);
    qsizetype Size() const { return qsizetype(spans_.size()); }
    bool IsEmpty() const { return spans_.empty(); }
    QString At(qsizetype index) const;
    QStringList ToStringList() const;

    // Puts the lines in the order of their keys, one key for each line; lines of the same key
    // keep their order.
    void StableSortByKeys(const std::vector<int> &keys);

  private:
    struct Span {
        const char *start;
        qsizetype length;
    };
    std::vector<std::unique_ptr<char[]>> blocks_;
    char *free_ = nullptr; // the free end of the last block
    qsizetype freeSize_ = 0;
    std::vector<Span> spans_;
};

} // namespace wfw
