// Saves on a disk that fills up: every writer, through its real code and the
// real file system, must leave the good file that stood there byte for byte
// and say that the disk was full. The space runs out in a child process that
// may not write past a file size limit.
#include "files/CaptureFile.h"
#include "files/FileSave.h"
#include "files/GraphFile.h"
#include "files/GraphTextWriter.h"
#include "files/GridTextWriter.h"
#include "session/Settings.h"
#include "support/FileSizeLimit.h"
#include "support/GraphFixtures.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lx742;
using namespace lx742::test;

namespace {

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString nameOf(SaveError error) {
    switch (error) {
    case SaveError::None:
        return "None";
    case SaveError::DiskFull:
        return "DiskFull";
    case SaveError::NoPermission:
        return "NoPermission";
    case SaveError::Other:
        break;
    }
    return "Other";
}

PointVectors points(int count) {
    PointVectors v;
    for (int i = 0; i < count; ++i) {
        v.xs.push_back(toDateTimeValue(kNewYearsEve) + i / kSecondsPerDay);
        v.ys.push_back(60.0f + i % 40);
    }
    return v;
}

SaveError writeText(const QString &path, int lines) {
    return GraphTextWriter(usConventions(), '\t')
        .WriteGraphText(points(lines), path, {1, lines})
        .error;
}

SaveError writeGrid(const QString &path, int lines) {
    ReadingTable table('\t');
    for (int i = 0; i < lines; ++i)
        table.appendLine(QString("12/31/2008\t14:05:%1\t%2").arg(i % 60).arg(60 + i % 40));
    return SaveGridText(table, path, ',', {1, lines}).error;
}

std::vector<QStringList> readings(int count, int width) {
    std::vector<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QString(width, '7'), "2024-03-15", "10:30:00", "dBA", "FAST"});
    return rows;
}

// A writer saving the good first version (in this process) or a new,
// larger second version (in the child, where the space runs out).
struct Writer {
    const char *name;
    const char *fileName;
    rlim_t limit;
    std::function<SaveError(const QString &path, bool second)> save;
};

const std::vector<Writer> &writers() {
    static const std::vector<Writer> all = {
        // 4 KB left for an 8.8 KB graph: what a buffered write once hid.
        {"graph file, 4 KB left", "graph.ghf", 4096,
         [](const QString &path, bool second) {
             return GraphFile::save(path, QByteArray(second ? 8825 : 300, 'g'));
         }},
        {"graph file, nothing left", "graph.ghf", 0,
         [](const QString &path, bool second) {
             return GraphFile::save(path, QByteArray(second ? 1000 : 300, 'g'));
         }},
        // Smaller than the writer's own chunk, larger than the space left.
        {"text file", "graph.txt", 512,
         [](const QString &path, bool second) { return writeText(path, second ? 300 : 5); }},
        // Several chunks: the space runs out in the middle of the file.
        {"long text file", "graph.csv", 100000,
         [](const QString &path, bool second) { return writeText(path, second ? 20000 : 5); }},
        {"reading list", "list.csv", 512,
         [](const QString &path, bool second) { return writeGrid(path, second ? 300 : 5); }},
        {"long reading list", "list.txt", 100000,
         [](const QString &path, bool second) { return writeGrid(path, second ? 20000 : 5); }},
        {"capture file", "readings.CAP", 1024,
         [](const QString &path, bool second) {
             return CaptureFile::save(path, readings(second ? 99 : 3, second ? 30 : 4));
         }},
        {"file helper, nothing left", "plain.bin", 0,
         [](const QString &path, bool second) {
             return saveFile(path, QByteArray(second ? 10 : 5, 'p'));
         }},
    };
    return all;
}

} // namespace

TEST(FullDisk, EveryWriterKeepsTheOldFileAndSaysTheDiskIsFull) {
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(w.fileName);
        ASSERT_EQ(w.save(path, false), SaveError::None);
        const QByteArray good = readAll(path);
        ASSERT_FALSE(good.isEmpty());

        const auto reported =
            runWithFileSizeLimit(w.limit, [&] { return nameOf(w.save(path, true)); });
        ASSERT_TRUE(reported.has_value()) << "the child did not finish";
        EXPECT_EQ(*reported, "DiskFull");
        EXPECT_EQ(readAll(path), good);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{w.fileName})
            << "no temporary file left behind";

        // With room again the same save goes through.
        EXPECT_EQ(w.save(path, true), SaveError::None);
        EXPECT_NE(readAll(path), good);
    }
}

TEST(FullDisk, ReasonsOtherThanSpace) {
    QTemporaryDir dir;
    EXPECT_EQ(saveFile(dir.filePath("no/such/folder/x.ghf"), "x"), SaveError::Other);
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/folder/x.ghf")));
    // Root may write anywhere: the permission check means nothing there.
    if (geteuid() == 0)
        return;
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_EQ(saveFile(locked + "/old.rec", "good"), SaveError::None);
    chmod(QFile::encodeName(locked).constData(), 0555);
    EXPECT_EQ(saveFile(locked + "/new.rec", "x"), SaveError::NoPermission);
    EXPECT_EQ(saveFile(locked + "/old.rec", "new"), SaveError::NoPermission);
    chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_EQ(readAll(locked + "/old.rec"), "good");
}

TEST(FullDisk, MessagesNameTheFileAndTheReason) {
    EXPECT_EQ(cannotSaveText("/home/u/a.CAP", SaveError::DiskFull),
              "Cannot save /home/u/a.CAP: the disk is full.");
    EXPECT_EQ(cannotSaveText("/home/u/a.rec", SaveError::NoPermission),
              "Cannot save /home/u/a.rec: there is no permission to write it.");
    EXPECT_EQ(cannotSaveText("/home/u/a.ghf", SaveError::Other),
              "Cannot save /home/u/a.ghf: the file could not be written.");
}

TEST(FullDisk, SettingsStayAsTheyWereWhenTheyCannotBeWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    {
        QSettings store(path, QSettings::IniFormat);
        // Other values of the same store make the file larger than the room
        // left, while the store's small lock file still fits.
        store.setValue("Other", QString(3000, 'o'));
        Settings first;
        ASSERT_TRUE(first.write(store));
    }
    const QByteArray good = readAll(path);

    const auto reported = runWithFileSizeLimit(2048, [&] {
        QSettings store(path, QSettings::IniFormat);
        Settings changed;
        changed.lastConnectedPort = 3;
        return QString(changed.write(store) ? "written" : "failed");
    });
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(*reported, "failed");
    EXPECT_EQ(readAll(path), good);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
    {
        QSettings reopened(path, QSettings::IniFormat);
        EXPECT_EQ(Settings::read(reopened).lastConnectedPort, 0);
    }

    // With room the values arrive, and the store that wrote them reads them.
    QSettings store(path, QSettings::IniFormat);
    Settings changed;
    changed.lastConnectedPort = 3;
    ASSERT_TRUE(changed.write(store));
    EXPECT_EQ(Settings::read(store).lastConnectedPort, 3);
    QSettings reopened(path, QSettings::IniFormat);
    EXPECT_EQ(Settings::read(reopened).lastConnectedPort, 3);
    EXPECT_EQ(reopened.value("Other").toString(), QString(3000, 'o'));
}

TEST(FullDisk, SettingsGrownByALongRecentFilesListStayWholeWhenTheyDoNotFit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    {
        QSettings store(path, QSettings::IniFormat);
        Settings first;
        first.recentFiles = QStringList{"/data/a.ghf", "/data/b.rec"};
        ASSERT_TRUE(first.write(store));
    }
    const QByteArray good = readAll(path);
    // Eight long names make a file of some 7,400 bytes: the list, written
    // last, is what gets cut.
    Settings grown;
    grown.lastConnectedPort = 3;
    for (int i = 0; i < 8; ++i)
        grown.recentFiles << QString("/data/%1/%2.ghf").arg(QString(900, QChar('a' + i))).arg(i);

    const auto reported = runWithFileSizeLimit(4096, [&] {
        QSettings store(path, QSettings::IniFormat);
        return QString(grown.write(store) ? "written" : "failed");
    });
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(*reported, "failed");
    EXPECT_EQ(readAll(path), good);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});

    // With room the whole list arrives, in the store that wrote it too.
    QSettings store(path, QSettings::IniFormat);
    ASSERT_TRUE(grown.write(store));
    EXPECT_EQ(Settings::read(store).recentFiles, grown.recentFiles);
    QSettings reopened(path, QSettings::IniFormat);
    EXPECT_EQ(Settings::read(reopened).recentFiles, grown.recentFiles);
    EXPECT_EQ(Settings::read(reopened).lastConnectedPort, 3);
}
