/*
 * Drives DataLogger through downloading, opening and saving collections, with real files in a
 * temporary directory. An accepted image is parsed into the store of data sets and also written,
 * cut to its stored length, to a temporary store file, and saving writes those same bytes to the
 * chosen path. The tests compare the parsed sets and the files byte for byte after each step. The
 * rule behind most of them is that a refused, damaged or interrupted input leaves both the sets
 * and the temporary store as they were.
 */
#include "logger/DataLogger.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

using namespace lx742;

namespace {

const QDateTime kNow(QDate(2026, 1, 2), QTime(3, 4, 5));

// One set at 1024 ending at 1045 (the header's end address), followed by
// filler up to the given size: the stored length is 1045 + 257 = 1302.
QByteArray image(int size = 1400, int sets = 1, std::uint8_t firstReading = 0xF4) {
    QByteArray bytes(size, char(0x33));
    for (int i = 0; i < 1024; ++i)
        bytes[i] = 0;
    // Bytes 9 and 10 hold the set count, high byte first: 4001 becomes 0x0F, 0xA1. The last two
    // bytes are the end address, 0x0415 = 1045.
    const int header[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, sets >> 8, sets & 0xFF, 0x00, 0x04, 0x15};
    for (int i = 0; i < 14; ++i)
        bytes[i] = char(header[i]);
    // The readings are tenths of a decibel, high byte first. The default 0x01F4 is 500, or 50.0
    // dB; with 0xF0 as firstReading it is 496, or 49.6 dB, which lets a test tell two images
    // apart. The 22 bytes occupy addresses 1024 to 1045.
    const int set[] = {0xA5, 0x5A, 0x08, 0x24, 0x03,         0x15, 0x10, 0x30, 0x00, 0x00, 0x05,
                       0x00, 0x00, 0x03, 0x01, firstReading, 0x02, 0x58, 0x03, 0x20, 0x5A, 0xA5};
    for (int i = 0; i < 22; ++i)
        bytes[1024 + i] = char(set[i]);
    return bytes;
}

// A file that is missing or cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty input still creates a file, of length zero, and counts as success.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class DataLoggerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // This folder does not exist at first; the logger has to make it before it can write its
    // temporary store.
    QString tempFolder() const { return dir.path() + "/temp"; }
    QString path(const QString &name) const { return dir.path() + '/' + name; }
    // The lambda reads dir, which is declared earlier so that it exists before the logger and
    // outlives it.
    DataLogger logger{[this] { return tempFolder(); }};

    QByteArray temporaryStore() const { return readAll(logger.temporaryStorePath()); }

    void download(const QByteArray &bytes) {
        // Starts as true so that the check below fails unless acceptDownload really writes the
        // flag.
        bool folderFailed = true;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(logger.acceptDownload(DownloadResult::Complete, bytes, 1045, kNow, &folderFailed),
                  DownloadResult::Complete);
        EXPECT_FALSE(folderFailed);
    }
};

} // namespace

TEST_F(DataLoggerTest, TemporaryStoreLiesInTheTempFolder) {
    EXPECT_EQ(logger.temporaryStorePath(), tempFolder() + "/DataSetsTemp.tmp");
}

TEST_F(DataLoggerTest, CollectionRoundTrip) {
    download(image());
    EXPECT_TRUE(logger.DataLoggerUnsaved);
    EXPECT_EQ(logger.store().size(), 1);
    // The image has 1400 bytes, and the 98 after the stored length are dropped.
    EXPECT_EQ(temporaryStore(), image().left(1302));

    ASSERT_TRUE(logger.SaveDataSetCollection(path("first.rec")));
    EXPECT_EQ(readAll(path("first.rec")), temporaryStore());

    QTemporaryDir otherDir;
    // The second logger has a temp folder of its own, so all it knows must come from the opened
    // file.
    DataLogger other([&] { return otherDir.path() + "/temp"; });
    ASSERT_EQ(other.OpenDataSetCollection(path("first.rec"), kNow), DataLogger::OpenResult::Opened);
    // Opening leaves nothing unsaved, unlike a download, because the sets already lie in a file.
    EXPECT_FALSE(other.DataLoggerUnsaved);
    EXPECT_EQ(other.store().Levels, logger.store().Levels);
    EXPECT_EQ(other.store().SetStart, logger.store().SetStart);
    ASSERT_TRUE(other.SaveDataSetCollection(path("second.rec")));
    EXPECT_EQ(readAll(path("second.rec")), readAll(path("first.rec")));
}

TEST_F(DataLoggerTest, LongerCollectionStoresOnlyEndAddressPlus257Bytes) {
    ASSERT_TRUE(writeFile(path("long.rec"), image(5000)));
    ASSERT_EQ(logger.OpenDataSetCollection(path("long.rec"), kNow), DataLogger::OpenResult::Opened);
    EXPECT_EQ(temporaryStore(), image(5000).left(1302));
    // A file shorter than that is stored whole.
    ASSERT_TRUE(writeFile(path("short.rec"), image(1100)));
    ASSERT_EQ(logger.OpenDataSetCollection(path("short.rec"), kNow),
              DataLogger::OpenResult::Opened);
    EXPECT_EQ(temporaryStore(), image(1100));
}

TEST_F(DataLoggerTest, RefusedCollectionsChangeNothing) {
    // The loaded image reads 50.0 dB first and most of the files tried below 49.6 dB, so a refused
    // file that slipped into the store would show.
    download(image(1400, 1, 0xF4));
    const DataSetStore before = logger.store();
    const QByteArray storeBefore = temporaryStore();

    struct Case {
        const char *name;
        QByteArray bytes; // empty: no file at all
        DataLogger::OpenResult result;
    };
    QByteArray damaged = image(1400, 1, 0xF0);
    damaged[1044] = 0x00; // an end marker off any page boundary
    // The 13-byte file lacks the low byte of the end address, which is at index 13. The file of
    // 64257 bytes is one longer than the largest that opens.
    const std::vector<Case> cases = {
        {"no data sets", image(1400, 0, 0xF0), DataLogger::OpenResult::Refused},
        {"4001 data sets", image(1400, 4001, 0xF0), DataLogger::OpenResult::Refused},
        {"damaged data set", damaged, DataLogger::OpenResult::Damaged},
        {"13 bytes", image().left(13), DataLogger::OpenResult::Refused},
        {"one byte past the memory", image(64257, 1, 0xF0), DataLogger::OpenResult::TooLarge},
        {"empty file", QByteArray(), DataLogger::OpenResult::NotRead},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The empty case puts a zero-length file here; a path without a file is tried after the
        // loop and gives the same result.
        ASSERT_TRUE(writeFile(path("case.rec"), c.bytes));
        EXPECT_EQ(logger.OpenDataSetCollection(path("case.rec"), kNow), c.result);
        if (c.result == DataLogger::OpenResult::Damaged) {
            // The index counts from 0, so this is the first and only set.
            EXPECT_EQ(logger.badSet().BadSetIndex, 0);
        }
        EXPECT_EQ(logger.store().Levels, before.Levels);
        EXPECT_EQ(temporaryStore(), storeBefore);
        ASSERT_TRUE(logger.SaveDataSetCollection(path("after.rec")));
        EXPECT_EQ(readAll(path("after.rec")), storeBefore);
    }
    // After a restart the temporary store of the earlier run is what is saved.
    DataLogger restarted([this] { return tempFolder(); });
    ASSERT_TRUE(restarted.SaveDataSetCollection(path("restarted.rec")));
    EXPECT_EQ(readAll(path("restarted.rec")), storeBefore);
    EXPECT_EQ(logger.OpenDataSetCollection(path("missing.rec"), kNow),
              DataLogger::OpenResult::NotRead);
    EXPECT_EQ(temporaryStore(), storeBefore);
}

TEST_F(DataLoggerTest, CollectionAsLargeAsTheMemoryOpens) {
    // The largest size accepted: one more byte gives TooLarge, as the refused cases show.
    ASSERT_TRUE(writeFile(path("full.rec"), image(64256)));
    EXPECT_EQ(logger.OpenDataSetCollection(path("full.rec"), kNow), DataLogger::OpenResult::Opened);
}

// Saving all data sets must give the image behind the data sets on screen, so
// a failed attempt leaves the temporary store as the last good one wrote it.
TEST_F(DataLoggerTest, FailedDownloadKeepsStoreAndTemporaryStore) {
    download(image(1400, 1, 0xF4));
    const QByteArray storeBefore = temporaryStore();
    // The header promises two sets but only one is there. The parser meets filler where the second
    // should begin.
    QByteArray damaged = image(1400, 2, 0xF0);
    struct Case {
        const char *name;
        DownloadResult downloaded;
        QByteArray bytes;
        DownloadResult result;
    };
    // Short and Cancelled come back unchanged although their bytes would parse. The other three
    // are complete transfers that fail only when their content is examined.
    const std::vector<Case> cases = {
        {"short", DownloadResult::Short, image(1400, 1, 0xF0), DownloadResult::Short},
        {"cancelled", DownloadResult::Cancelled, image(1400, 1, 0xF0), DownloadResult::Cancelled},
        {"no sets", DownloadResult::Complete, image(1400, 0, 0xF0), DownloadResult::NoSets},
        {"too many", DownloadResult::Complete, image(1400, 4001, 0xF0),
         DownloadResult::TooManySets},
        {"second set missing", DownloadResult::Complete, damaged, DownloadResult::DataError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first download set this flag, so it is cleared to show that a failed attempt does
        // not raise it.
        logger.DataLoggerUnsaved = false;
        bool folderFailed = true;
        EXPECT_EQ(logger.acceptDownload(c.downloaded, c.bytes, 1045, kNow, &folderFailed),
                  c.result);
        EXPECT_FALSE(folderFailed);
        EXPECT_FALSE(logger.DataLoggerUnsaved);
        // 50.0 comes from the first download; the failed ones would have given 49.6.
        EXPECT_EQ(logger.store().Levels[0], 50.0f);
        EXPECT_EQ(temporaryStore(), storeBefore);
        ASSERT_TRUE(logger.SaveDataSetCollection(path("after.rec")));
        EXPECT_EQ(readAll(path("after.rec")), storeBefore);
    }
    // After a restart the temporary store of the earlier run is what is saved.
    DataLogger restarted([this] { return tempFolder(); });
    ASSERT_TRUE(restarted.SaveDataSetCollection(path("restarted.rec")));
    EXPECT_EQ(readAll(path("restarted.rec")), storeBefore);
    // Left by the last case: index 1 is the second set, the one that is missing.
    EXPECT_EQ(logger.badSet().BadSetIndex, 1);
    EXPECT_EQ(logger.badSet().BadSetEnd, 1045);
}

TEST_F(DataLoggerTest, TempFolderThatCannotBeMade) {
    // An ordinary file stands where the parent folder would be, so the temp folder cannot be made
    // whatever the user's rights.
    ASSERT_TRUE(writeFile(path("blocker"), "x"));
    DataLogger blocked([this] { return path("blocker") + "/temp"; });
    bool folderFailed = false;
    // The download still counts as complete; the folder's failure is reported only through the
    // flag.
    EXPECT_EQ(blocked.acceptDownload(DownloadResult::Complete, image(), 1045, kNow, &folderFailed),
              DownloadResult::Complete);
    EXPECT_TRUE(folderFailed);
    EXPECT_EQ(blocked.store().size(), 1);
    // Without a temporary store the sets shown are still what is saved.
    EXPECT_TRUE(blocked.SaveDataSetCollection(path("shown.rec")));
    EXPECT_EQ(readAll(path("shown.rec")), image().left(1302));

    DataLogger opening([this] { return path("blocker") + "/temp"; });
    ASSERT_TRUE(writeFile(path("a.rec"), image()));
    // Opening has no separate flag, so its result names the failure, yet the set is loaded.
    EXPECT_EQ(opening.OpenDataSetCollection(path("a.rec"), kNow),
              DataLogger::OpenResult::FolderFailed);
    EXPECT_EQ(opening.store().size(), 1);
}

TEST_F(DataLoggerTest, SavingWithoutTemporaryStoreWritesNothing) {
    // Nothing has been downloaded and the temp folder is new, so there is no image to save, and no
    // empty file may be left behind.
    EXPECT_FALSE(logger.SaveDataSetCollection(path("none.rec")));
    EXPECT_FALSE(QFile::exists(path("none.rec")));
    download(image());
    // Now there is something to save, but saving does not create missing folders.
    EXPECT_FALSE(logger.SaveDataSetCollection(path("no/such/folder/x.rec")));
}

TEST_F(DataLoggerTest, AFullDiskKeepsTheOldCollectionAndTemporaryStore) {
    download(image());
    ASSERT_TRUE(logger.SaveDataSetCollection(path("good.rec")));
    const QByteArray good = readAll(path("good.rec"));
    ASSERT_EQ(good, temporaryStore());

    // A later download whose stored bytes differ, on a disk with 1,000 bytes left.
    QByteArray later = image();
    // Address 1200 lies after the last set (1045) but inside the stored 1302 bytes, so the sets
    // are equal while the files differ.
    later[1200] = char(0x44);
    // The 1302 bytes to be stored exceed the limit, so both the temporary store and the collection
    // fail to be written. The download is accepted even so, because its sets are held in memory.
    const auto reported = runWithFileSizeLimit(1000, [&] {
        bool folderFailed = true;
        if (logger.acceptDownload(DownloadResult::Complete, later, 1045, kNow, &folderFailed) !=
            DownloadResult::Complete)
            return QString("download refused");
        SaveError error = SaveError::None;
        const bool saved = logger.SaveDataSetCollection(path("good.rec"), &error);
        return QString("saved %1, error %2").arg(saved).arg(int(error));
    });
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(*reported, QString("saved 0, error %1").arg(int(SaveError::DiskFull)));
    EXPECT_EQ(readAll(path("good.rec")), good);
    EXPECT_EQ(temporaryStore(), good);
    // Hidden files are listed too, so a partly written file left under a dot name would be
    // noticed.
    EXPECT_EQ(QDir(tempFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"DataSetsTemp.tmp"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"good.rec"});

    // With room the same download and save go through.
    logger.acceptDownload(DownloadResult::Complete, later, 1045, kNow, nullptr);
    EXPECT_EQ(temporaryStore(), later.left(1302));
    ASSERT_TRUE(logger.SaveDataSetCollection(path("good.rec")));
    EXPECT_EQ(readAll(path("good.rec")), later.left(1302));
}

TEST_F(DataLoggerTest, AFailedSaveSaysWhyAndNothingToSaveSaysNothing) {
    // Starts with a value the call must replace. With nothing to save the result is false but the
    // error is None, so a caller can tell this from a failed write.
    SaveError error = SaveError::DiskFull;
    EXPECT_FALSE(logger.SaveDataSetCollection(path("none.rec"), &error));
    EXPECT_EQ(error, SaveError::None);
    download(image());
    EXPECT_FALSE(logger.SaveDataSetCollection(path("no/such/folder/x.rec"), &error));
    EXPECT_EQ(error, SaveError::Other);
    // Success resets the error that the previous call left.
    EXPECT_TRUE(logger.SaveDataSetCollection(path("x.rec"), &error));
    EXPECT_EQ(error, SaveError::None);
}
