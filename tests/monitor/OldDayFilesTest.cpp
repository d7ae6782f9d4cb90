#include "monitor/OldDayFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

// Only the monitor's own names of days before the first kept go; whatever
// else the user keeps in the folder stays, whatever its name.
TEST(OldDayFiles, RemovesOnlyTheMonitorsFilesOfDaysLongPast) {
    QTemporaryDir dir;
    const QStringList mine{"2026-12-07.csv", "2026-12-07-minutes.csv", "2026-12-07-alarms.csv",
                           "2025-01-31.csv"};
    const QStringList others{
        "2026-12-08.csv",        "2026-12-08-minutes.csv", "2026-12-15-alarms.csv",
        "2026-12-07.csv.bak",    "notes-2026-12-01.csv",   "2026-12-07-report.csv",
        "2026-02-30.csv",        "2026-12-7.csv",          "2026-12-07-MINUTES.csv",
        ".lx742-monitor.status", "2026-12-07.txt",
    };
    for (const QString &name : mine + others) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder and a link with the monitor's names are not its files.
    ASSERT_TRUE(QDir(dir.path()).mkdir("2026-12-01.csv"));
    ASSERT_TRUE(QFile::link(dir.filePath("2026-12-08.csv"), dir.filePath("2026-12-02.csv")));

    // --keep-days 7 on 2026-12-15: the 8th ended less than 7 days ago.
    OldDayFiles old(dir.path(), 7);
    old.tick(0, QDateTime(QDate(2026, 12, 15), QTime(0, 0, 5)));
    QStringList left =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDir::Name);
    QStringList expected = others + QStringList{"2026-12-01.csv", "2026-12-02.csv"};
    expected.sort();
    EXPECT_EQ(left, expected);

    // Again when the date changes, not before.
    old.tick(0, QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)));
    EXPECT_TRUE(QFile::exists(dir.filePath("2026-12-08.csv")));
    old.tick(0, QDateTime(QDate(2026, 12, 16), QTime(0, 0, 0)));
    EXPECT_FALSE(QFile::exists(dir.filePath("2026-12-08.csv")));
    EXPECT_FALSE(QFile::exists(dir.filePath("2026-12-08-minutes.csv")));
    EXPECT_TRUE(QFile::exists(dir.filePath("2026-12-15-alarms.csv")));
}

} // namespace
