#include "TextFileReader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace lx742 {

FieldSeparators FieldSeparators::forFile(const QString &fileName, QChar decimalPoint) {
    return QFileInfo(fileName).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
               ? csv(decimalPoint)
               : txt();
}

namespace {

// Read in large pieces: a line at a time costs a call per line, and a
// million-line file must open at once.
constexpr qint64 kChunkBytes = 1 << 20;
// A line end is looked for this far at most: these bytes decode to far more
// than 179 characters, so the line would be cut and the reading end anyway.
constexpr qsizetype kLongLineBytes = 1 << 16;
// Reserving room for the whole text up front spares the copies of a growing
// buffer; past this size the room is left to grow with what is really stored.
constexpr qint64 kMaxReserveBytes = qint64(1) << 29;

class LineTaker {
public:
    LineTaker(TextReadResult &result, const FieldSeparators &separators, Progress *progress)
        : result_(result), separators_(separators), separator_(result.table.separator()),
          progress_(progress) {}

    // Takes the lines of a piece of the file that ends at a line end, or at
    // the end of the file; false once the reading has ended.
    bool takeBytes(const char *bytes, qsizetype size) {
        const QString text = QString::fromLocal8Bit(bytes, size);
        const QStringView view(text);
        qsizetype from = 0;
        while (from < view.size()) {
            qsizetype end = view.indexOf(u'\n', from);
            const qsizetype next = end < 0 ? view.size() : end + 1;
            if (end < 0)
                end = view.size();
            QStringView line = view.mid(from, end - from);
            if (!line.isEmpty() && line.back() == u'\r')
                line.chop(1);
            if (!takeLine(line))
                return false;
            from = next;
        }
        return true;
    }

private:
    bool takeLine(QStringView line) {
        const bool cut = line.size() > ReadingTable::kMaxLineLength;
        if (cut)
            line.truncate(ReadingTable::kMaxLineLength);
        if (lines_ == 0)
            chooseSeparator(line);
        if (!line.contains(separator_)) {
            if (lines_ == 0)
                result_.outcome = line.isEmpty()
                                      ? TextReadResult::Outcome::FirstLineEmpty
                                      : TextReadResult::Outcome::FirstLineWithoutSeparator;
            return false;
        }
        ++lines_;
        if (progress_)
            progress_->advanced(lines_);
        if (progress_ && progress_->cancelRequested()) {
            result_.outcome = TextReadResult::Outcome::Cancelled;
            return false;
        }
        result_.table.appendLine(line);
        return !cut;
    }

    void chooseSeparator(QStringView firstLine) {
        for (const QChar choice : separators_.choices)
            if (firstLine.contains(choice)) {
                separator_ = choice;
                result_.table.setSeparator(choice);
                return;
            }
    }

    TextReadResult &result_;
    const FieldSeparators &separators_;
    QChar separator_;
    Progress *progress_;
    int lines_ = 0;
};

void readLines(QIODevice &device, LineTaker &taker) {
    // A small file or a device of unknown size gets a smaller chunk: the
    // buffer is not cleared, but it is still allocated for every file opened.
    const qint64 left = device.isSequential() ? 0 : device.size() - device.pos();
    const qint64 chunk = left > 0 ? std::min(kChunkBytes, left + 1) : kLongLineBytes;
    // Room for a chunk after the start of a line that has not ended yet.
    const std::unique_ptr<char[]> buffer(new char[size_t(chunk + kLongLineBytes)]);
    qsizetype kept = 0; // bytes of a line begun in the previous chunk
    for (;;) {
        const qint64 got = device.read(buffer.get() + kept, chunk);
        // A read error ends the file where it stands.
        const bool atEnd = got <= 0;
        const qsizetype size = kept + qsizetype(std::max<qint64>(got, 0));

        // Only the new bytes can hold a line end: a device that hands out
        // little at a time must not have the kept bytes searched each time.
        qsizetype done = size;
        while (done > kept && buffer[done - 1] != '\n')
            --done;
        if (done == kept)
            done = 0;
        if (done > 0 && !taker.takeBytes(buffer.get(), done))
            return;
        kept = size - done;
        if (atEnd || kept >= kLongLineBytes) {
            if (kept > 0)
                taker.takeBytes(buffer.get() + done, kept);
            return;
        }
        std::memmove(buffer.get(), buffer.get() + done, size_t(kept));
    }
}

void reserveFor(const QIODevice &device, ReadingTable &table) {
    if (device.isSequential())
        return;
    const qint64 bytes = device.size() - device.pos();
    if (bytes <= 0 || bytes > kMaxReserveBytes)
        return;
    try {
        // One character for each byte at most; a guess at the lines.
        table.reserve(bytes / 16, bytes);
    } catch (const std::bad_alloc &) {
        // The buffer grows as the lines come instead.
    }
}

// The table before its first line: the first choice separates until a line tells otherwise.
ReadingTable emptyTable(const FieldSeparators &separators) {
    return ReadingTable(separators.choices.isEmpty() ? QChar(u'\t') : separators.choices[0],
                        separators.decimalPoint);
}

} // namespace

TextReadResult ReadTextLines(QIODevice &device, const FieldSeparators &separators,
                             Progress *progress) {
    TextReadResult result;
    result.table = emptyTable(separators);
    try {
        reserveFor(device, result.table);
        LineTaker taker(result, separators, progress);
        readLines(device, taker);
    } catch (const std::bad_alloc &) {
        // Out of memory: the lines stored so far stay, as if the file ended there.
    }
    return result;
}

TextReadResult ReadTextFile(const QString &fileName, const FieldSeparators &separators,
                            Progress *progress) {
    QFile file(fileName);
    // Unbuffered: the reads are large already, and a second copy would cost time.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        TextReadResult result;
        result.outcome = TextReadResult::Outcome::CannotOpen;
        result.table = emptyTable(separators);
        return result;
    }
    return ReadTextLines(file, separators, progress);
}

} // namespace lx742
