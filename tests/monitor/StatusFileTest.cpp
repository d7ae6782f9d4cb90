/*
 * Checks the two things a monitor leaves in its folder for others to look at: a status text
 * rewritten at intervals, and a lock that can be queried without being taken.
 */
#include "monitor/FolderLock.h"
#include "monitor/StatusFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

TEST(StatusFileTest, IsReplacedWholeEveryFewSeconds) {
    QTemporaryDir dir;
    EXPECT_FALSE(StatusFile::read(dir.path()));
    StatusFile status(dir.path());
    struct Step {
        qint64 tickMs;
        QByteArray text;
        QByteArray read; // what a reader finds afterwards
    };
    // The interval counts from the last write: 5999 is 4999 ms after the write at 1000 and not yet
    // due, 6000 is. The last text is shorter than the one before it, so remains of the old text
    // would show.
    for (const Step &s : {Step{1000, "first\n", "first\n"}, Step{5999, "early\n", "first\n"},
                          Step{6000, "second, shorter\n", "second, shorter\n"},
                          Step{11000, "3\n", "3\n"}}) {
        if (status.isDue(s.tickMs)) {
            EXPECT_EQ(status.write(s.text, s.tickMs), SaveError::None);
        }
        EXPECT_EQ(StatusFile::read(dir.path()).value_or("none"), s.read) << s.tickMs;
    }
    // Nothing else is left in the folder (no temporary files).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{StatusFile::kFileName});
}

TEST(FolderLockTest, TellsWhetherAMonitorHoldsTheFolderWithoutTakingIt) {
    QTemporaryDir dir;
    EXPECT_FALSE(FolderLock::isHeld(dir.path()));
    // Asking must not create the lock file either.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    {
        FolderLock lock(dir.path());
        ASSERT_TRUE(lock.tryLock());
        EXPECT_TRUE(FolderLock::isHeld(dir.path()));
        EXPECT_TRUE(FolderLock::isHeld(dir.path())); // asking took nothing
    }
    EXPECT_FALSE(FolderLock::isHeld(dir.path())); // the lock file stays, unheld
    // A lock file left behind by an earlier holder does not stop the next one.
    FolderLock again(dir.path());
    EXPECT_TRUE(again.tryLock());
}

} // namespace
