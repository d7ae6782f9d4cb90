#pragma once

#include "FileSave.h"
#include "link/Progress.h"

#include <QByteArray>
#include <QString>

namespace lx742 {

// What a text writer did.
enum class TextWriteOutcome {
    Written,        // every line of the range, or up to a point without data
    Cancelled,      // the lines before the cancel are kept
    CannotCreate,   // not created or not all written; a file that stood there is unchanged
    NothingToWrite, // the range holds no line with data: no file is created or changed
};

struct TextWriteResult {
    TextWriteOutcome outcome = TextWriteOutcome::Written;
    int lines = 0;
    SaveError error = SaveError::None; // why, with CannotCreate
    // Written: no point with data follows the last line written.
    bool toTheEnd = false;
};

namespace detail {
inline QByteArray bytesOf(const QByteArray &lines) {
    return lines;
}
inline QByteArray bytesOf(const QString &lines) {
    return lines.toLocal8Bit();
}
} // namespace detail

// The loop every text writer shares: lines first..last into fileName through
// one checked save, so that a failure leaves a file that stood there
// unchanged. addLine(k, buffer) adds line k to buffer (bytes, or text that is
// encoded in the system's 8-bit encoding a batch at a time) and returns false
// where the data ends, adding nothing: the lines before it are the file, with
// toTheEnd set. buffer is written out whenever it holds flushSize or more.
// progress hears of every line and is asked after each whether to cancel.
template <class Buffer, class AddLine>
TextWriteResult writeTextLines(const QString &fileName, qint64 first, qint64 last,
                               Progress *progress, qsizetype flushSize, Buffer buffer,
                               AddLine &&addLine) {
    TextWriteResult result;
    FileSave file(fileName);
    if (!file.open()) {
        result.outcome = TextWriteOutcome::CannotCreate;
        result.error = file.error();
        return result;
    }
    for (qint64 k = first; k <= last; ++k) {
        if (!addLine(k, buffer)) {
            result.toTheEnd = true;
            break;
        }
        ++result.lines;
        if (buffer.size() >= flushSize) {
            // A failed write ends the file: nothing more could reach it.
            if (!file.write(detail::bytesOf(buffer)))
                break;
            buffer.resize(0); // keeps its room
        }
        if (progress) {
            progress->advanced(result.lines);
            if (progress->cancelRequested()) {
                result.outcome = TextWriteOutcome::Cancelled;
                break;
            }
        }
    }
    file.write(detail::bytesOf(buffer));
    result.error = file.commit();
    if (result.error != SaveError::None) {
        result.outcome = TextWriteOutcome::CannotCreate;
        result.lines = 0;
    }
    return result;
}

} // namespace lx742
