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
    QString text;
    text.reserve(kFlushCharacters + 8 * ReadingTable::kMaxLineLength);
    // 64-bit: a range up to the largest int must not wrap.
    return writeTextLines(fileName, std::max(range.from, 1), range.to, progress, kFlushCharacters,
                          std::move(text), [&table, separator](qint64 row, QString &text) {
                              QStringView cells[ReadingTable::kColumns - 1];
                              table.fields(int(row), cells);
                              for (const QStringView cell : cells) {
                                  text += cell;
                                  text += separator;
                              }
                              text += QLatin1String("\r\n");
                              return true;
                          });
}

} // namespace lx742
