/*
 * Queues unwritten lines as pieces and writes them out from the front, keeping the totals in step.
 */
#include "WaitingLines.h"

namespace lx742 {

void WaitingLines::add(AppendedLines &file, const QString &path, const QByteArray &lines,
                       bool reading) {
    // Only the last piece may grow, which keeps the order of arrival across files. Lines longer
    // than kPieceBytes still get a piece of their own, uncut.
    if (pieces_.empty() || pieces_.back().file != &file || pieces_.back().path != path ||
        pieces_.back().lines.size() + lines.size() > kPieceBytes) {
        pieces_.push_back(Piece{&file, path, {}, 0});
        pieces_.back().lines.reserve(kPieceBytes);
    }
    Piece &piece = pieces_.back();
    piece.lines += lines;
    if (reading) {
        ++piece.readings;
        ++readings_;
    }
    bytes_ += lines.size();
}

bool WaitingLines::writeOut(const Write &write) {
    while (!pieces_.empty()) {
        Piece &piece = pieces_.front();
        // A failed piece stays in front, still counted, for the next call.
        if (!write(*piece.file, piece.path, piece.lines))
            return false;
        readings_ -= piece.readings;
        bytes_ -= piece.lines.size();
        pieces_.pop_front();
    }
    return true;
}

} // namespace lx742
