/*
 * Checks the two ways data sets leave the data logger: the export of a summary line per set, and
 * the archive file written by a download. The tests put sets into the program either by opening a
 * collection file or by loading them from the simulated meter, then press the button or menu entry
 * and compare the files byte by byte. Expected summaries come from the same functions the program
 * offers, backed by figures written out by hand for one small set. Failures are provoked with
 * paths that cannot be written.
 */
#include "files/GridTextWriter.h"
#include "forms/logger/DataLoggerFixture.h"
#include "logger/DataSetSummary.h"
#include "logger/MemoryLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

namespace {

// "Export All Sets..." on the data logger window, and the archive every
// download leaves in the data folder.
class DataSetExportTest : public DataLoggerTest {
protected:
    QString path(const QString &name) { return dir.filePath(name); }
    // A file that cannot be opened reads as "(none)", which keeps it apart from one that exists
    // but is empty.
    static QByteArray contents(const QString &name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    static bool writeFile(const QString &name, const QByteArray &bytes) {
        QFile f(name);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    const Conventions &conventions() { return window->program().conventions(); }
    QPushButton *exportButton() { return ui<QPushButton>(loggerGraph(), "btnExportSets"); }
    // Set 1 of 60, 70, 80, 90 dB every 2 s; set 2 of 30 readings every 5 s.
    static LoggerMemory memory() {
        // The helper's own readings, 60.0 to 60.3 dB, are replaced by widely spread ones, so that
        // maximum, average and percentiles all differ and a swapped column shows.
        DataSetSpec first = dataSet(at(10, 0), 4);
        first.tenths = {600, 700, 800, 900};
        return LoggerMemory::build({first, dataSet(at(11, 0), 30, 5, 0x00)});
    }
    // Sorted by name, which for names made of year, month, day and time is also the order of the
    // downloads.
    QStringList archived() {
        return QDir(window->program().downloadArchiveFolder()).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(DataSetExportTest, AllSetsOfAnOpenedCollectionGoToTextAndCsvFiles) {
    start();
    ASSERT_TRUE(writeFile(path("two.rec"), memory().image()));
    // Both answers must be queued before Open1, which asks for the kind of file and then for its
    // name.
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("two.rec")};
    action("Open1")->trigger();
    ASSERT_NE(loggerGraph(), nullptr);
    ASSERT_EQ(logger().store().size(), 2);
    ASSERT_TRUE(exportButton()->isVisibleTo(loggerGraph()));

    const QChar decimal = conventions().locale.decimalPoint().at(0);
    const struct {
        const char *name;
        QChar separator;
    } files[] = {{"sets.txt", '\t'}, {"sets.csv", csvSeparator(conventions())}};
    // Both rounds use the same dialog with the same suggested suffix; what differs is the
    // extension of the name chosen, and with it the separator written.
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        fileNames = {path(file.name)};
        exportButton()->click();
        const FileDialogRequest &asked = fileRequests.last();
        EXPECT_EQ(asked.kind, FileDialogRequest::Save);
        EXPECT_EQ(asked.filters, FileFilters::readingList(decimal));
        EXPECT_EQ(asked.defaultSuffix, "TXT");
        EXPECT_EQ(asked.folder, window->program().userFilesFolder());

        const QByteArray written = contents(path(file.name));
        EXPECT_EQ(written, dataSetSummaryFile(logger().store(), conventions(), file.separator));
        const QList<QByteArray> lines = written.split('\n');
        // Three lines ended by CR LF split into four pieces, the last one empty.
        ASSERT_EQ(lines.size(), 4); // header, two sets, nothing after the last CR LF
        // Without its CR: a trailing empty field counts.
        QStringList set1 = QString::fromLocal8Bit(lines[1].chopped(1)).split(file.separator);
        ASSERT_EQ(set1.size(), 17);
        // The expected figures are written with a point, whatever decimal sign the conventions
        // use.
        set1.replaceInStrings(QString(decimal), ".");
        // The average is (60 + 70 + 80 + 90) / 4 = 75.0, but the energy mean is 84.4, since the 90
        // dB reading dominates it. The percentiles interpolate between the sorted readings: 60 +
        // 0.9 * 30 = 87.0. The last figure adds 10 * log10(8) = 9.0 for the 4 * 2 s measured,
        // giving 93.5.
        EXPECT_EQ(set1.mid(3, 11), (QStringList{"2", "4", "A", "90.0", "60.0", "75.0", "84.4",
                                                "87.0", "75.0", "63.0", "93.5"}));
        // LEX 8h, the OSHA PEL dose and Lden, appended; 4 readings give no Lden.
        EXPECT_EQ(set1.mid(14), (QStringList{"48.9", "0.0", ""}));
        EXPECT_EQ(set1.mid(1, 2),
                  (QStringList{shortDate(QDate(2024, 3, 15)), longTime(QTime(10, 0))}));
    }
    EXPECT_TRUE(messages.isEmpty());

    // Max, Min and Avg read as the window shows them for each set.
    const QStringList lines = dataSetSummaryLines(logger().store(), conventions(), '\t');
    for (int k = 0; k < 2; ++k) {
        commands().ShowDataSet(k);
        const QStringList fields = lines[k + 1].split('\t');
        EXPECT_EQ(fields.mid(6, 3), (QStringList{ui<QLabel>(loggerGraph(), "txtMax")->text(),
                                                 ui<QLabel>(loggerGraph(), "txtMin")->text(),
                                                 ui<QLabel>(loggerGraph(), "txtAvgAll")->text()}))
            << k;
    }
}

TEST_F(DataSetExportTest, ACancelledDialogWritesNothingAndAFailedWriteIsReported) {
    meter.memory() = memory();
    start();
    action("LoadData1")->trigger();
    ASSERT_NE(loggerGraph(), nullptr);
    // With no name queued the file dialog returns an empty string, which counts as cancelled.
    exportButton()->click();
    EXPECT_EQ(fileRequests.size(), 1);
    EXPECT_TRUE(messages.isEmpty());

    // The folder "missing" is not there, so the file cannot be created.
    const QString nowhere = path("missing/sets.txt");
    fileNames = {nowhere};
    exportButton()->click();
    EXPECT_EQ(messages, QStringList{cannotSaveText(nowhere, SaveError::Other)});
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(DataSetExportTest, OnlyTheDataLoggerWindowOffersTheExport) {
    start();
    // Both windows are made with the same text, which leaves the role as the one thing that can
    // hide the button.
    for (const GraphRole role : {GraphRole::File, GraphRole::RealTime}) {
        TfrmGraph *graph = window->newGraphWindow("DataLogger", role);
        EXPECT_FALSE(ui<QPushButton>(graph, "btnExportSets")->isVisibleTo(graph));
    }
}

TEST_F(DataSetExportTest, EveryDownloadIsKeptAsTheCollectionSaveAllDataSetsWrites) {
    meter.memory() = memory();
    start();
    const QDateTime before = platform.now();
    action("LoadData1")->trigger();
    const QDateTime after = platform.now();
    ASSERT_NE(loggerGraph(), nullptr);
    const QStringList kept = archived();
    ASSERT_EQ(kept.size(), 1);
    const QString name = QFileInfo(kept[0]).completeBaseName();
    const QDateTime named = QDateTime::fromString(name, "yyyy-MM-dd HH-mm-ss");
    ASSERT_TRUE(named.isValid()) << name.toStdString();
    // The name holds whole seconds. A download begun at 10:00:00.400 may be named 10:00:00, so the
    // lower bound drops its milliseconds first.
    EXPECT_GE(named, before.addMSecs(-before.time().msec()));
    EXPECT_LE(named, after);
    EXPECT_TRUE(kept[0].endsWith(".rec"));
    EXPECT_TRUE(messages.isEmpty());
    // Kept, not saved: closing still asks.
    EXPECT_TRUE(logger().DataLoggerUnsaved);

    // Save1 works on the active window, so the logger graph has to be in front before it is
    // triggered.
    activate(loggerGraph());
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("sets.REC")};
    action("Save1")->trigger();
    const QString first = QDir(window->program().downloadArchiveFolder()).filePath(kept[0]);
    EXPECT_EQ(contents(first), contents(path("sets.REC")));

    // A failed download keeps nothing; the next good one a file of its own.
    meter.memory() = LoggerMemory::build({});
    action("LoadData1")->trigger();
    EXPECT_EQ(archived().size(), 1);
    meter.memory() = LoggerMemory::build({dataSet(at(12, 0), 7)});
    action("LoadData1")->trigger();
    // Entry 0 is still the first download, unchanged; entry 1 is the newer one.
    ASSERT_EQ(archived().size(), 2);
    EXPECT_EQ(contents(first), contents(path("sets.REC")));
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("later.REC")};
    action("Save1")->trigger();
    EXPECT_EQ(contents(QDir(window->program().downloadArchiveFolder()).filePath(archived()[1])),
              contents(path("later.REC")));
}

TEST_F(DataSetExportTest, ADownloadThatCannotBeKeptIsShownAllTheSameWithoutAWord) {
    meter.memory() = memory();
    start();
    // A file where the archive folder should be.
    ASSERT_TRUE(writeFile(window->program().downloadArchiveFolder(), "x"));
    // The message handler is a plain function pointer, so its lambda cannot capture and needs a
    // static list. Being static, the list outlives the test and is cleared before use.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    action("LoadData1")->trigger();
    // Put back before the first assertion, because a failed ASSERT returns from the test at once
    // and would leave the handler installed.
    qInstallMessageHandler(previous);
    ASSERT_NE(loggerGraph(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 2);
    EXPECT_TRUE(logger().DataLoggerUnsaved);
    EXPECT_TRUE(linkRestored());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(
        warnings[0].contains(QDir::toNativeSeparators(window->program().downloadArchiveFolder())));
}

} // namespace
