#pragma once

#include "files/FileSave.h"

#include <QByteArray>
#include <QString>

namespace lx742 {

// A text file that only grows by whole lines and starts with a header. A
// file that ends in the middle of a line (a crash, a partial write) is cut
// back to its last whole line when it is opened, and a line that could not
// be written whole is taken back, so that the next line never runs into
// half of one.
class AppendedLines {
public:
    explicit AppendedLines(QByteArray header) : header_(std::move(header)) {}
    ~AppendedLines() { close(); }
    AppendedLines(const AppendedLines &) = delete;
    AppendedLines &operator=(const AppendedLines &) = delete;

    // Opens path (closing the file open before), creating it with the header.
    bool open(const QString &path);
    bool isOpen() const { return fd_ >= 0; }
    const QString &path() const { return path_; }
    // One or more whole lines, newline included. False when not written.
    bool append(const QByteArray &lines);
    // To the disk (fdatasync), when something was written since the last.
    void sync();
    void close();

    // The reason of the last failed write; None while all went well.
    SaveError error() const { return error_; }

private:
    bool writeAll(const QByteArray &bytes);
    void fail(int errorNumber);

    QByteArray header_;
    QString path_;
    int fd_ = -1;
    qint64 wholeSize_ = 0; // bytes of whole lines in the open file
    bool dirty_ = false;
    SaveError error_ = SaveError::None;
};

} // namespace lx742
