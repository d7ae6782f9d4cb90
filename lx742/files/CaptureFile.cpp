#include "CaptureFile.h"

#include "LineFields.h"

#include "FileSave.h"
#include <QFile>

#include <new>

namespace lx742 {

namespace {

constexpr int kColumns = 5;
constexpr char kTab = '\t';

// One text line: CR LF and LF both end it. A line longer than the limit
// gives its first kMaxLineLength bytes and sets cut.
QByteArray readLine(QFile &file, bool &cut) {
    QByteArray line;
    char c;
    while (file.getChar(&c)) {
        if (c == '\n')
            break;
        if (c == '\r') {
            char next;
            if (file.getChar(&next)) {
                if (next == '\n')
                    break;
                file.ungetChar(next);
            }
        }
        if (line.size() == CaptureFile::kMaxLineLength) {
            cut = true;
            break;
        }
        line += c;
    }
    return line;
}

} // namespace

SaveError CaptureFile::save(const QString &fileName, const std::vector<QStringList> &rows) {
    QByteArray text;
    for (int r = 0; r < kLines; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (r < int(rows.size()) && c < rows[r].size())
                text += rows[r][c].toLocal8Bit();
            text += kTab;
        }
        text += "\r\n";
    }
    return saveFile(fileName, text);
}

std::optional<std::vector<QStringList>> CaptureFile::load(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::vector<QStringList> rows;
    bool cut = false;
    // Running out of memory on a long file is a failed read, not the end of the program.
    try {
        while (!cut && !file.atEnd()) {
            const QByteArray line = readLine(file, cut);
            if (!line.contains(kTab))
                break;
            rows.push_back(lineFields(QString::fromLocal8Bit(line), QLatin1Char(kTab), kColumns));
        }
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
    return rows;
}

} // namespace lx742
