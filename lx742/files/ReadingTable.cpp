#include "ReadingTable.h"

#include <algorithm>
#include <limits>
#include <new>

namespace lx742 {

namespace {

bool isDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (const QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

} // namespace

ReadingTable::ReadingTable(QChar separator, QChar decimalPoint)
    : separator_(separator), decimalPoint_(decimalPoint) {}

QStringView ReadingTable::line(int row) const {
    if (row < 1 || row > lineCount())
        return {};
    const qsizetype start = starts_[size_t(row - 1)];
    const qsizetype end = row < lineCount() ? qsizetype(starts_[size_t(row)]) : text_.size();
    return QStringView(text_).mid(start, end - start);
}

void ReadingTable::fields(int row, QStringView (&out)[kColumns - 1]) const {
    // The line splitting rule of LineFields, on views into the buffer.
    QStringView rest = line(row);
    int column = 0;
    while (column < kColumns - 1) {
        const qsizetype at = rest.indexOf(separator_);
        if (at < 0) {
            out[column++] = rest;
            break;
        }
        out[column++] = rest.left(at);
        rest = rest.mid(at + 1);
    }
    // A value split at its decimal comma: one field again, the comma between its parts.
    if (column == 4 && separator_ == decimalPoint_ && isDigits(out[3])) {
        const QStringView whole = out[2].startsWith(u'-') ? out[2].mid(1) : out[2];
        if (isDigits(whole)) {
            out[2] = QStringView(out[2].data(), out[3].data() + out[3].size());
            out[3] = QStringView();
        }
    }
    while (column < kColumns - 1)
        out[column++] = QStringView();
}

QString ReadingTable::cell(int row, int column) const {
    if (row < 1 || row > std::max(1, lineCount()) || column < 0 || column >= kColumns)
        return QString();
    // The empty row of a list without lines has no number either.
    if (column == 0)
        return row <= lineCount() ? QString::number(row) : QString();
    QStringView cells[kColumns - 1];
    fields(row, cells);
    return cells[column - 1].toString();
}

void ReadingTable::appendLine(QStringView line) {
    // The offsets are 32-bit and the row numbers int: a table past either is
    // as full as memory can make it.
    if (text_.size() + line.size() > qsizetype(std::numeric_limits<quint32>::max()) ||
        starts_.size() >= size_t(std::numeric_limits<int>::max()))
        throw std::bad_alloc();
    starts_.push_back(quint32(text_.size()));
    try {
        text_.append(line);
    } catch (...) {
        starts_.pop_back();
        throw;
    }
}

void ReadingTable::reserve(qsizetype lines, qsizetype characters) {
    starts_.reserve(size_t(lines));
    text_.reserve(characters);
}

} // namespace lx742
