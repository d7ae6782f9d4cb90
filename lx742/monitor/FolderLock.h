#pragma once

#include <QString>

namespace lx742 {

// One monitor per folder: an exclusive lock on a file in it, held while the
// object lives. The system lets it go when the process ends in any way, so a
// killed monitor leaves no stale lock behind.
class FolderLock {
public:
    static constexpr const char *kFileName = ".lx742-monitor.lock";

    explicit FolderLock(const QString &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // False when another holder has it or the lock file cannot be made.
    bool tryLock();
    // Whether a monitor holds the folder now. Only looks: creates nothing,
    // and holds a shared lock for no longer than the asking.
    static bool isHeld(const QString &folder);

private:
    QString path_;
    int fd_ = -1;
};

} // namespace lx742
