// Reads arbitrary bytes as a reading list's text file, with TAB and with ','
// as the separator, handed out a few bytes a read, and judges the table
// against lines cut from the bytes directly: the same lines, none longer than
// 179 characters, each holding the separator, and cells that follow the line
// splitting rule.
#include "FuzzCheck.h"
#include "files/LineFields.h"
#include "files/TextFileReader.h"

#include <QIODevice>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace lx742;

namespace {

// A pipe-like device: at most `step` bytes a read.
class Trickle : public QIODevice {
public:
    Trickle(const char *bytes, qint64 size, qint64 step) : bytes_(bytes), size_(size), step_(step) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 most) override {
        const qint64 n = std::min({most, step_, size_ - at_});
        std::memcpy(out, bytes_ + at_, size_t(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const char *bytes_;
    qint64 size_;
    qint64 step_;
    qint64 at_ = 0;
};

// The lines the reader must keep, worked out line by line from the bytes.
QStringList expectedLines(const QByteArray &bytes, QChar separator) {
    QStringList lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        QByteArray raw = bytes.mid(from, end - from);
        if (raw.endsWith('\r'))
            raw.chop(1);
        QString line = QString::fromLocal8Bit(raw);
        const bool cut = line.size() > ReadingTable::kMaxLineLength;
        line.truncate(ReadingTable::kMaxLineLength);
        if (!line.contains(separator))
            break;
        lines << line;
        if (cut)
            break;
        from = next;
    }
    return lines;
}

void check(const QByteArray &bytes, QChar separator, qint64 step) {
    Trickle device(bytes.constData(), bytes.size(), step);
    const TextReadResult read = ReadTextLines(device, FieldSeparators{QString(separator)});
    const ReadingTable &table = read.table;
    // A file whose first line gives nothing says so; any other is read.
    FUZZ_CHECK(read.outcome == TextReadResult::Outcome::Read ||
               (table.lineCount() == 0 &&
                (read.outcome == TextReadResult::Outcome::FirstLineEmpty ||
                 read.outcome == TextReadResult::Outcome::FirstLineWithoutSeparator)));
    FUZZ_CHECK(table.separator() == separator);
    const QStringList expected = expectedLines(bytes, separator);
    FUZZ_CHECK(table.lineCount() == expected.size());
    QStringView fields[ReadingTable::kColumns - 1];
    for (int row = 1; row <= table.lineCount(); ++row) {
        const QStringView line = table.line(row);
        FUZZ_CHECK(line == expected[row - 1]);
        FUZZ_CHECK(line.size() <= ReadingTable::kMaxLineLength && line.contains(separator));
        const QStringList cells = lineFields(line.toString(), separator, 6);
        table.fields(row, fields);
        for (int c = 1; c < ReadingTable::kColumns; ++c) {
            FUZZ_CHECK(fields[c - 1] == cells[c - 1]);
            FUZZ_CHECK(table.cell(row, c) == cells[c - 1]);
            // Every cell lies within the line: the table hands out no text of its own.
            FUZZ_CHECK(fields[c - 1].isEmpty() ||
                       (fields[c - 1].data() >= line.data() &&
                        fields[c - 1].data() + fields[c - 1].size() <= line.data() + line.size()));
        }
        FUZZ_CHECK(table.cell(row, 0) == QString::number(row));
    }
    FUZZ_CHECK(table.cell(table.lineCount() + 2, 1).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets how many bytes each read brings: 1 to 256, or all at once.
    const qint64 step = data[0] == 0xFF ? qint64(size) : 1 + data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    check(bytes, QChar('\t'), step);
    check(bytes, QChar(','), step);
    return 0;
}
