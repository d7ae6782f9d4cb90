#pragma once

#include "files/FileSave.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace lx742 {

// What a running monitor says of itself, in a small file of its folder that
// it replaces whole every few seconds, so that another program (lx742-cli
// monitor-status) can read it at any moment without meeting half a file.
class StatusFile {
public:
    static constexpr const char *kFileName = ".lx742-monitor.status";
    static constexpr qint64 kEveryMs = 5000;

    explicit StatusFile(const QString &folder);

    // Whether kEveryMs have passed since the last write; true at first.
    bool isDue(qint64 tickMs) const { return !lastTickMs_ || tickMs - *lastTickMs_ >= kEveryMs; }
    SaveError write(const QByteArray &text, qint64 tickMs);
    const QString &path() const { return path_; }

    // The last status written in folder; none when there is none.
    static std::optional<QByteArray> read(const QString &folder);

private:
    QString path_;
    std::optional<qint64> lastTickMs_;
};

} // namespace lx742
