// Graph state files: the length prefix, the block after it, every damaged
// file refused, and a failed save that leaves the old file in place.
#include "files/GraphFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace lx742;
using Load = GraphFile::LoadResult;

namespace {

// The length is a signed 32-bit number, low byte first: 11 becomes 0b 00 00 00 and -1 becomes four
// ff bytes.
QByteArray prefix(qint32 n) {
    QByteArray p(4, '\0');
    qToLittleEndian(n, p.data());
    return p;
}

class GraphFileTest : public ::testing::Test {
protected:
    // Each call takes a new name (g1.ghf, g2.ghf and so on), so cases never overwrite each other.
    // The file closes on return, which flushes it before load opens it.
    QString write(const QByteArray &bytes) {
        const QString path = dir.filePath(QStringLiteral("g%1.ghf").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    int files = 0;
};

TEST_F(GraphFileTest, SavedFileIsPrefixAndBlockAndLoadsBack) {
    // The block holds a zero byte, so its length is given: 4 + 1 + 1 + 5 = 11. Without it the
    // array would end at the zero, after five bytes.
    const QByteArray block("LXCS\x01\x00state", 11);
    const QString path = dir.filePath(QStringLiteral("graph.ghf"));
    ASSERT_EQ(GraphFile::save(path, block), SaveError::None);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x0b\x00\x00\x00", 4) + block);

    QByteArray loaded;
    EXPECT_EQ(GraphFile::load(path, loaded), Load::Ok);
    EXPECT_EQ(loaded, block);
}

TEST_F(GraphFileTest, LoadReadsExactlyTheAnnouncedBlock) {
    struct Case {
        const char *name;
        QByteArray file;
        Load result;
        QByteArray block;
    };
    // Each case starts with "old" in the caller's block. A refused file must leave it there, while
    // n = 0 is a success and empties it.
    const Case cases[] = {
        {"trailing bytes ignored", prefix(3) + "abcXYZ", Load::Ok, "abc"},
        {"n = 0 gives an empty block", prefix(0) + "junk", Load::Ok, ""},
        {"empty file", QByteArray(), Load::PrefixMissing, "old"},
        {"truncated prefix", QByteArray("\x05\x00\x00", 3), Load::PrefixMissing, "old"},
        {"negative n", prefix(-1) + "abc", Load::NegativeLength, "old"},
        {"n larger than the bytes present", prefix(5) + "abcd", Load::BlockTruncated, "old"},
        {"absurd n", prefix(0x7fffffff) + "abcd", Load::BlockTruncated, "old"},
    };
    // The huge length with four bytes behind it counts as truncated, not as too large: that answer
    // needs the announced bytes to be present, as in the next test.
    for (const Case &c : cases) {
        QByteArray block("old");
        EXPECT_EQ(GraphFile::load(write(c.file), block), c.result) << c.name;
        EXPECT_EQ(block, c.block) << c.name;
    }
    QByteArray block;
    EXPECT_EQ(GraphFile::load(dir.filePath(QStringLiteral("missing.ghf")), block),
              Load::CannotOpen);
}

TEST_F(GraphFileTest, BlockLargerThanTheProgramWritesIsRefusedEvenWhenPresent) {
    const qint32 largest = GraphFile::kMaxBlockBytes;
    QByteArray block("old");
    // The limit is inclusive: a block of exactly kMaxBlockBytes loads, and one byte more is
    // refused with the caller's block untouched.
    ASSERT_EQ(GraphFile::load(write(prefix(largest) + QByteArray(largest, 'x')), block), Load::Ok);
    EXPECT_EQ(block.size(), largest);

    block = "old";
    EXPECT_EQ(GraphFile::load(write(prefix(largest + 1) + QByteArray(largest + 1, 'x')), block),
              Load::TooLarge);
    EXPECT_EQ(block, "old");
}

TEST_F(GraphFileTest, SaveToAMissingFolderFails) {
    EXPECT_EQ(GraphFile::save(dir.filePath(QStringLiteral("no/such/graph.ghf")), "abc"),
              SaveError::Other);
}

TEST_F(GraphFileTest, FailedSaveKeepsTheOldFile) {
    const QString path = dir.filePath(QStringLiteral("graph.ghf"));
    const QByteArray old("good old state");
    ASSERT_EQ(GraphFile::save(path, old), SaveError::None);
    {
        // The new block is 1 << 20 = 1048576 bytes against a limit of 4096, so the save must run
        // out of room. The braces end the limit before the old file is read back.
        ScopedFileSizeLimit limit(4096);
        EXPECT_EQ(GraphFile::save(path, QByteArray(1 << 20, 'x')), SaveError::DiskFull);
    }
    QByteArray loaded;
    EXPECT_EQ(GraphFile::load(path, loaded), Load::Ok);
    EXPECT_EQ(loaded, old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("graph.ghf")})
        << "no temporary file left behind";
}

} // namespace
