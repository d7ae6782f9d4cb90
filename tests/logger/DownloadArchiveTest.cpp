/*
 * Downloads a simulated one-set image into a DataLogger, archives it to a file named by the time,
 * and compares the returned path, the error value and the file contents. The fixture gives each
 * test its own temporary directory and logger. download() must come before archiveDownload for a
 * file to appear, since a logger that holds nothing yields an empty path without an error.
 */
#include "logger/DownloadArchive.h"
#include "LoggerMemory.h"
#include "logger/DataLogger.h"
#include "logger/MemoryLayout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace lx742;

namespace {

const QDateTime kWhen(QDate(2026, 12, 15), QTime(14, 7, 9));

QByteArray readAll(const QString &path) {
    QFile file(path);
    // The text keeps a file that cannot be opened from comparing equal to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

class DownloadArchive : public ::testing::Test {
protected:
    // The lambda reads dir when it is called, through this. dir is declared before logger, so it
    // is built first and destroyed last.
    DownloadArchive() : logger([this] { return dir.filePath("temp"); }) {}
    void download() {
        sim::DataSetSpec set;
        set.start = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        set.tenths = {600, 610, 620};
        const QByteArray image = sim::LoggerMemory::build({set}).image();
        // A failing ASSERT leaves this helper only; the calling test would go on.
        ASSERT_EQ(logger.acceptDownload(DownloadResult::Complete, image,
                                        MemoryLayout::endAddressOf(image), kWhen, nullptr),
                  DownloadResult::Complete);
    }
    QString folder() const { return dir.filePath("downloads"); }

    QTemporaryDir dir;
    DataLogger logger;
};

TEST_F(DownloadArchive, NamedByTheTimeAndNeverReplacingAnEarlierDownload) {
    download();
    // Starts as Other so that None below must have been written by the call.
    SaveError error = SaveError::Other;
    const QString first = archiveDownload(logger, folder(), kWhen, &error);
    EXPECT_EQ(first, QDir(folder()).filePath("2026-12-15 14-07-09.rec"));
    EXPECT_EQ(error, SaveError::None);
    ASSERT_TRUE(logger.SaveDataSetCollection(dir.filePath("saved.rec")));
    EXPECT_EQ(readAll(first), readAll(dir.filePath("saved.rec")));

    // A second download within the same second.
    EXPECT_EQ(archiveDownload(logger, folder(), kWhen),
              QDir(folder()).filePath("2026-12-15 14-07-09 (2).rec"));
    EXPECT_EQ(archiveDownload(logger, folder(), kWhen),
              QDir(folder()).filePath("2026-12-15 14-07-09 (3).rec"));
    EXPECT_EQ(readAll(first), readAll(dir.filePath("saved.rec")));
}

TEST_F(DownloadArchive, FailsWithoutAFileWhenTheFolderCannotBeMadeOrThereIsNothingToKeep) {
    // Nothing downloaded: nothing to keep, and nothing to complain about.
    SaveError error = SaveError::Other;
    EXPECT_TRUE(archiveDownload(logger, folder(), kWhen, &error).isEmpty());
    EXPECT_EQ(error, SaveError::None);

    download();
    // A file where the folder should be.
    const QString blocked = dir.filePath("blocked");
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // error still holds None from the first call, so any other value afterwards comes from this
    // one.
    EXPECT_TRUE(archiveDownload(logger, blocked, kWhen, &error).isEmpty());
    EXPECT_NE(error, SaveError::None);
}

} // namespace
