// SPDX-License-Identifier: GPL-3.0-or-later
// Many lines of text held one after another in UTF-8.
#include "common/TextLines.h"

#include <QStringEncoder>
#include <algorithm>
#include <numeric>

namespace wfw {
namespace {

// Stores lines as UTF-8 in large blocks and finds them again through spans, each a pointer and a
// length. Append writes at the free end of the last block, At decodes one span back to UTF-16, and
// sorting rearranges the spans alone. The spans stay valid because blocks are neither resized nor
// released while lines refer to them.
constexpr qsizetype kBlockSize = 64 * 1024;

} // namespace

TextLines::TextLines(const QStringList &lines) {
    spans_.reserve(size_t(lines.size()));
    for (const QString &line : lines)
        Append(line);
}

// free_ and freeSize_ must be reset in other, or its next Append would write into a block that now
// belongs to this object.
TextLines::TextLines(TextLines &&other) noexcept
    : blocks_(std::move(other.blocks_)), free_(std::exchange(other.free_, nullptr)),
      freeSize_(std::exchange(other.freeSize_, 0)), spans_(std::move(other.spans_)) {
    other.blocks_.clear();
    other.spans_.clear();
}

TextLines &TextLines::operator=(TextLines &&other) noexcept {
    // Without this check, assigning an object to itself would clear its own lines below.
    if (this != &other) {
        blocks_ = std::move(other.blocks_);
        free_ = std::exchange(other.free_, nullptr);
        freeSize_ = std::exchange(other.freeSize_, 0);
        spans_ = std::move(other.spans_);
        other.blocks_.clear();
        other.spans_.clear();
    }
    return *this;
}

void TextLines::Append(QStringView line) {
    // Stateless makes a high surrogate at the end of the line come out at once instead of being
    // held back for a next call.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // This is the worst case, needed because appendToBuffer does not check the space itself.
    // Whatever remains of the previous block stays unused.
    const qsizetype room = encoder.requiredSpace(line.size());
    if (room > freeSize_) {
        // A line longer than a block gets a block of its own.
        const qsizetype size = std::max(room, kBlockSize);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_t(size)));
        free_ = blocks_.back().get();
        freeSize_ = size;
    }
    char *const end = encoder.appendToBuffer(free_, line);
    spans_.push_back({free_, end - free_});
    // Only the bytes really written are used up: "für" takes 4.
    freeSize_ -= end - free_;
    free_ = end;
}

QString TextLines::At(qsizetype index) const {
    // index must lie from 0 to Size() - 1; it is not checked.
    const Span &span = spans_[size_t(index)];
    return QString::fromUtf8(span.start, span.length);
}

QStringList TextLines::ToStringList() const {
    QStringList lines;
    lines.reserve(Size());
    for (qsizetype i = 0; i < Size(); ++i)
        lines.append(At(i));
    return lines;
}

void TextLines::StableSortByKeys(const std::vector<int> &keys) {
    Q_ASSERT(keys.size() == spans_.size());
    std::vector<size_t> order(spans_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorts positions, since keys belong to the original order: keys 2, 1, 2 give the order 1, 0,
    // 2.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<Span> sorted;
    sorted.reserve(spans_.size());
    for (const size_t i : order)
        sorted.push_back(spans_[i]);
    spans_ = std::move(sorted);
}

} // namespace wfw
