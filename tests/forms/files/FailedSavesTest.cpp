// Saves through the Save command that fail: the user is told which file
// could not be saved and why, and a good file that stood there is kept.
#include "forms/logger/DataLoggerFixture.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>

namespace {

// Each test runs the same four save routes from saves() against a target that cannot be written
// and reads the outcome from messages. fillWindows() has to run first, because the routes bring
// the data logger graph and the capture window to the front before they save.
class FailedSavesTest : public DataLoggerTest {
protected:
    QString path(const QString &name) { return dir.filePath(name); }
    // A file that cannot be opened gives "(none)" while an existing empty one gives an empty
    // array, so a comparison can tell a lost file from a truncated one.
    static QByteArray contents(const QString &name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // Two data sets in the data logger window and three readings recalled
    // into the capture window.
    void fillWindows() {
        meter.memory() = LoggerMemory::build(
            {dataSet(at(10, 0), 12), dataSet(at(11, 0), 30, 5)},
            {stored(at(10, 30), 853), stored(at(10, 31), 901), stored(at(10, 32), 777)});
        start();
        action("LoadData1")->trigger();
        ASSERT_NE(loggerGraph(), nullptr);
        action("RECALL1")->trigger();
        ASSERT_NE(commands().CaptureWindow(), nullptr);
        // Starts the saves with no message pending, so what turns up later comes from a save.
        ASSERT_TRUE(messages.isEmpty());
    }
    static sim::StoredReading stored(const QDateTime &time, int tenths) {
        sim::StoredReading r;
        r.time = time;
        r.tenths = tenths;
        return r;
    }

    // One way to save a file through the Save command.
    struct Save {
        const char *what;
        const char *fileName;
        // The fixture is passed in because saves() is static and its lambdas capture nothing.
        std::function<void(FailedSavesTest &, const QString &name)> run;
    };
    static std::vector<Save> saves() {
        return {
            {"data set collection", "sets.REC",
             [](FailedSavesTest &t, const QString &name) {
                 // Save works on the window in front, so the window is activated first. The
                 // answers for the kind and the file name must be set before the trigger.
                 t.activate(t.loggerGraph());
                 t.choices = {TfrmOpenSave::ResultSets};
                 t.fileNames = {name};
                 t.action("Save1")->trigger();
             }},
            {"capture file", "readings.CAP",
             [](FailedSavesTest &t, const QString &name) {
                 t.activate(t.commands().CaptureWindow());
                 t.fileNames = {name};
                 t.action("Save1")->trigger();
             }},
            {"graph file", "set.ghf",
             [](FailedSavesTest &t, const QString &name) {
                 t.activate(t.loggerGraph());
                 t.choices = {TfrmOpenSave::ResultSingleSet};
                 t.fileNames = {name};
                 t.action("Save1")->trigger();
             }},
            {"text file", "set.txt",
             [](FailedSavesTest &t, const QString &name) {
                 t.activate(t.loggerGraph());
                 t.choices = {TfrmOpenSave::ResultSingleSet};
                 t.fileNames = {name};
                 // All lines, in the range dialog that comes first.
                 onNextDialog([](QWidget *range) {
                     ASSERT_NE(range, nullptr);
                     ui<QPushButton>(range, "BitBtn1")->click();
                 });
                 t.action("Save1")->trigger();
             }},
        };
    }
};

TEST_F(FailedSavesTest, AFolderThatIsGoneIsReportedWithTheFileName) {
    fillWindows();
    for (const Save &save : saves()) {
        SCOPED_TRACE(save.what);
        messages.clear();
        // The folder "gone" is never created, so the file cannot be created in it.
        const QString name = path(QString("gone/") + save.fileName);
        save.run(*this, name);
        EXPECT_EQ(messages, QStringList{"Cannot save " + QDir::toNativeSeparators(name) +
                                        ": the file could not be written."});
        EXPECT_FALSE(QFile::exists(name));
    }
}

TEST_F(FailedSavesTest, AFullDiskKeepsTheGoodFileAndSaysSo) {
    fillWindows();
    // The first round writes each file without a limit; its bytes are what must still be there
    // after the failed second round.
    std::vector<QByteArray> good;
    for (const Save &save : saves()) {
        save.run(*this, path(save.fileName));
        good.push_back(contents(path(save.fileName)));
        ASSERT_FALSE(good.back().isEmpty()) << save.what;
    }
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // Nothing more fits on the disk.
    QStringList seen;
    {
        // Inside this block results are only gathered; the expectations wait until the limit has
        // gone out of scope.
        ScopedFileSizeLimit full(0);
        for (const Save &save : saves()) {
            messages.clear();
            save.run(*this, path(save.fileName));
            // Joining gives exactly one entry per save, even with no message or several, so seen
            // stays in step with expected.
            seen << messages.join(" | ");
        }
    }
    QStringList expected;
    for (const Save &save : saves())
        expected << "Cannot save " + QDir::toNativeSeparators(path(save.fileName)) +
                        ": the disk is full.";
    EXPECT_EQ(seen, expected);
    for (size_t i = 0; i < saves().size(); ++i)
        EXPECT_EQ(contents(path(saves()[i].fileName)), good[i]) << saves()[i].what;
}

} // namespace
