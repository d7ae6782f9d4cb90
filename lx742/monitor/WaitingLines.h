#pragma once

#include "AppendedLines.h"

#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>

namespace lx742 {

// Lines that could not be written yet (a full disk), in the order they came,
// each with the file it belongs to. Lines of the same file wait together,
// in pieces small enough for a disk with a little room to take one.
class WaitingLines {
public:
    // One file's lines; false when they could not be written.
    using Write =
        std::function<bool(AppendedLines &file, const QString &path, const QByteArray &lines)>;

    // reading: the lines hold a reading, which the count of readings counts.
    void add(AppendedLines &file, const QString &path, const QByteArray &lines, bool reading);
    // Writes the lines in order until a write fails. True when none wait.
    bool writeOut(const Write &write);
    bool empty() const { return pieces_.empty(); }
    int readings() const { return readings_; }
    qint64 bytes() const { return bytes_; }

private:
    static constexpr int kPieceBytes = 16 * 1024;
    struct Piece {
        AppendedLines *file;
        QString path;
        QByteArray lines;
        int readings = 0;
    };
    std::deque<Piece> pieces_;
    int readings_ = 0;
    qint64 bytes_ = 0;
};

} // namespace lx742
