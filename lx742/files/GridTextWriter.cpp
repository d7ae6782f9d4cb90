#include "GridTextWriter.h"

#include <algorithm>

namespace lx742 {

namespace {

// Lines are gathered as text and encoded a batch at a time: one conversion
// and one write for many lines.
constexpr qsizetype kFlushCharacters = 1 << 16;

} // namespace

QChar csvSeparator(const Conventions &conventions) {
    return conventions.decimalSeparator() == QLatin1String(",") ? QChar(';') : QChar(',');
}

QChar gridSeparatorFor(const QString &fileName, const Conventions &conventions) {
    if (fileName.endsWith(QLatin1String("csv"), Qt::CaseInsensitive))
        return csvSeparator(conventions);
    return QChar('\t');
}

GraphTextWriter::Result SaveGridText(const ReadingTable &table, const QString &fileName,
                                     QChar separator, LineRange range, Progress *progress) {
    using Outcome = GraphTextWriter::Outcome;
    GraphTextWriter::Result result;
    if (std::max(range.from, 1) > range.to) {
        result.outcome = Outcome::NothingToWrite;
        return result;
    }
    if (progress)
        progress->started(std::max(0, range.to - range.from + 1));
    FileSave file(fileName);
    if (!file.open()) {
        result.outcome = Outcome::CannotCreate;
        result.error = file.error();
        return result;
    }
    QString text;
    text.reserve(kFlushCharacters + 8 * ReadingTable::kMaxLineLength);
    QStringView cells[ReadingTable::kColumns - 1];
    // 64-bit: a range up to the largest int must not wrap.
    for (qint64 row = std::max(range.from, 1); row <= range.to; ++row) {
        table.fields(int(row), cells);
        for (const QStringView cell : cells) {
            text += cell;
            text += separator;
        }
        text += QLatin1String("\r\n");
        ++result.lines;
        if (text.size() >= kFlushCharacters) {
            // A failed write ends the file: nothing more could reach it.
            if (!file.write(text.toLocal8Bit()))
                break;
            text.resize(0); // keeps its room
        }
        if (progress) {
            progress->advanced(result.lines);
            if (progress->cancelRequested()) {
                result.outcome = Outcome::Cancelled;
                break;
            }
        }
    }
    file.write(text.toLocal8Bit());
    result.error = file.commit();
    if (result.error != SaveError::None) {
        result.outcome = Outcome::CannotCreate;
        result.lines = 0;
    }
    return result;
}

} // namespace lx742
