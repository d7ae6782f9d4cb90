/*
 * Triggers the program's own actions for RECALL, download, Open, Save, Exit and closing against a
 * simulated meter, then checks the windows, messages and files that result. A test usually loads
 * the meter's memory and queues the user's replies in choices, fileNames and answers before it
 * triggers the action that will ask for them. Replies are used up in order, so one queued late or
 * left out changes which dialog counts as cancelled. What the program asked or reported gathers in
 * choiceDialogs, fileRequests, questions and messages, and counts checked late in a test include
 * its earlier steps unless the list was cleared. Open and Save depend on the active window and on
 * the choice made, which is why tests activate a window before saving.
 */
#include "chart/Chart.h"
#include "chart/ChartStateCodec.h"
#include "files/FileFilters.h"
#include "files/GraphFile.h"
#include "forms/GraphChart.h"
#include "forms/logger/DataLoggerFixture.h"
#include "forms/realtime/RealTimeCommands.h"
#include "session/MeterSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <functional>

namespace {

// RECALL into the capture window, the data logger's and the capture window's
// files through Open and Save, and the data logger graph's close prompt.
class DataLoggerFilesTest : public DataLoggerTest {
protected:
    // The level is given in tenths of a decibel, so 853 appears in the capture window as 85.3.
    static sim::StoredReading stored(const QDateTime &time, int tenths, bool a, bool fast) {
        sim::StoredReading r;
        r.time = time;
        r.tenths = tenths;
        r.weightingA = a;
        r.fast = fast;
        return r;
    }
    QString path(const QString &name) { return dir.filePath(name); }
    // Downloads two data sets into the data logger window.
    void download() {
        // The sets differ in length, 12 and 30 readings, so later checks can tell from a count
        // alone which set is listed or charted.
        meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 12), dataSet(at(11, 0), 30, 5)});
        // A test may have started the program already; a second start is avoided by looking at the
        // window first.
        if (!window)
            start();
        action("LoadData1")->trigger();
        // A fatal assertion in this helper returns from download() only, and the calling test goes
        // on running after it.
        ASSERT_NE(loggerGraph(), nullptr);
        ASSERT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 2);
    }
    // A file that cannot be opened gives the text "(none)", which keeps a missing file distinct
    // from an empty one.
    static QByteArray contents(const QString &name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
};

TEST_F(DataLoggerFilesTest, RecallFillsTheCaptureWindowAndASecondRecallClearsItFirst) {
    // The three readings sit around the upper display limit: 1501 tenths is shown as dashes, while
    // 1500 is still shown as 150.0. The third also switches both flags off, which gives dBC and
    // SLOW.
    meter.memory() = LoggerMemory::build({}, {stored(at(10, 30, 5), 853, true, true),
                                              stored(at(10, 31), 1501, true, true),
                                              stored(at(10, 32), 1500, false, false)});
    start();
    action("RECALL1")->trigger();
    TfrmDataCapture *capture = commands().CaptureWindow();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->windowTitle(), "Data Capture");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(capture->readingRow(1), (QStringList{"85.3", shortDate(QDate(2024, 3, 15)),
                                                   longTime(QTime(10, 30, 5)), "dBA", "FAST"}));
    EXPECT_EQ(capture->readingRow(2).first(), "----");
    // Joins column 0 with the columns from 3 on, leaving out the date and time that row 1 has
    // already covered.
    EXPECT_EQ(capture->readingRow(3).mid(0, 1) + capture->readingRow(3).mid(3),
              (QStringList{"150.0", "dBC", "SLOW"}));
    // The row after the last reading exists but holds five empty cells.
    EXPECT_EQ(capture->readingRow(4), QStringList(5, QString()));
    // readingRow counts readings from 1, while the grid's own rows count from 0. After a recall
    // the labels have at least two digits: row 0 reads "01", row 9 "10" and row 99 "100".
    EXPECT_EQ(cell(ui<QTableWidget>(capture, "Grid1"), 0, 0), "01");
    EXPECT_EQ(cell(ui<QTableWidget>(capture, "Grid1"), 9, 0), "10");
    EXPECT_EQ(cell(ui<QTableWidget>(capture, "Grid1"), 99, 0), "100");
    EXPECT_TRUE(linkRestored());

    // One reading replaces three, so rows 2 and 3 would still show the old values if the second
    // recall did not clear the table.
    meter.memory() = LoggerMemory::build({}, {stored(at(9, 0), 700, true, false)});
    action("RECALL1")->trigger();
    // The window is reused: the pointer from the first recall must still be the current capture
    // window.
    EXPECT_EQ(commands().CaptureWindow(), capture);
    EXPECT_EQ(capture->readingRow(1).first(), "70.0");
    EXPECT_EQ(capture->readingRow(2), QStringList(5, QString()));
    EXPECT_EQ(capture->readingRow(3), QStringList(5, QString()));
}

// The recall takes seconds before its first block: a bar over the table moves
// meanwhile, and goes when the readings are in.
TEST_F(DataLoggerFilesTest, RecallShowsAMovingBarUntilTheReadingsAreIn) {
    meter.memory() = LoggerMemory::build({}, {stored(at(10, 30, 5), 853, true, true)});
    start();
    // A set keeps each bar value once, so its size counts different positions rather than timer
    // ticks.
    QSet<int> valuesBeforeTheFirstBlock;
    bool hiddenWhileRunning = false;
    QTimer user;
    // With an interval of 0 the timer fires whenever the event loop is free. It can therefore look
    // at the window while the recall, started inside trigger(), is still waiting for the meter.
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        TfrmDataCapture *capture = commands().CaptureWindow();
        // Ticks before the capture window exists or before the link owns the port are skipped, as
        // the recall is not yet under way then.
        if (!capture || !window->session().link().PortOwned)
            return;
        const auto *bar = ui<QProgressBar>(capture, "barActivity");
        // The flag latches: a single tick that finds the bar hidden is enough to fail the test,
        // even if the bar shows again later.
        hiddenWhileRunning |= bar->isHidden();
        // Only positions seen before the first block count, because this is the stretch in which
        // no data arrives to show progress.
        if (meter.blocksSent() == 0)
            valuesBeforeTheFirstBlock << bar->value();
    });
    user.start();
    action("RECALL1")->trigger();
    user.stop();
    TfrmDataCapture *capture = commands().CaptureWindow();
    ASSERT_NE(capture, nullptr);
    EXPECT_FALSE(hiddenWhileRunning);
    // Three different values prove movement; a bar that is merely visible would leave one.
    EXPECT_GE(valuesBeforeTheFirstBlock.size(), 3);
    EXPECT_TRUE(ui<QProgressBar>(capture, "barActivity")->isHidden());
    EXPECT_EQ(capture->readingRow(1).first(), "85.3");
    EXPECT_TRUE(linkRestored());
}

TEST_F(DataLoggerFilesTest, CaptureWindowSavedAndOpenedAgainInANewWindow) {
    std::vector<sim::StoredReading> readings;
    // Levels rise by a tenth from 70.0 to 71.1, so each row is recognisable. The remainders
    // convert to bool: weighting A is set for odd i, and fast is off for i = 0, 3, 6 and 9.
    for (int i = 0; i < 12; ++i)
        readings.push_back(stored(at(10, i), 700 + i, i % 2, i % 3));
    meter.memory() = LoggerMemory::build({}, readings);
    start();
    action("RECALL1")->trigger();
    TfrmDataCapture *capture = commands().CaptureWindow();
    ASSERT_NE(capture, nullptr);
    // Save acts on the active window, so the capture window has to be brought forward first.
    activate(capture);
    fileNames = {path("readings.CAP")};
    action("Save1")->trigger();
    ASSERT_EQ(fileRequests.size(), 1);
    EXPECT_EQ(fileRequests[0].filters, FileFilters::captureSave());
    EXPECT_EQ(fileRequests[0].defaultSuffix, "CAP");
    // Only 12 readings were recalled, yet the file has 99 line breaks: its length does not follow
    // the number of readings.
    EXPECT_EQ(contents(path("readings.CAP")).count("\r\n"), 99);

    choices = {TfrmOpenSave::ResultCapture};
    fileNames = {path("readings.CAP")};
    action("Open1")->trigger();
    ASSERT_EQ(choiceDialogs.size(), 1);
    EXPECT_EQ(choiceDialogs[0], (QStringList{"Open File", "Open a data set collection file(*.rec)",
                                             "Open single data file(*.TXT,*.CSV,*.GHF)",
                                             "Open Capture File", "Cancel"}));
    EXPECT_EQ(fileRequests[1].filters, FileFilters::captureOpen("LX742"));
    TfrmDataCapture *opened = nullptr;
    // Opening makes a second capture window, so the search goes through the subwindows for one
    // that is not the recall's.
    for (QMdiSubWindow *w : mdiArea()->subWindowList())
        if (auto *c = qobject_cast<TfrmDataCapture *>(w->widget()); c && c != capture)
            opened = c;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), path("readings.CAP"));
    EXPECT_EQ(opened->readingRow(12).first(), "71.1");
    for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(opened->readingRow(r), capture->readingRow(r)) << r;
    EXPECT_EQ(opened->readingRow(13), QStringList(5, QString()));
    // Labels in an opened file carry no leading zero: the first row is "1" here, where the
    // recall's window shows "01".
    EXPECT_EQ(cell(ui<QTableWidget>(opened, "Grid1"), 0, 0), "1");
    EXPECT_EQ(cell(ui<QTableWidget>(opened, "Grid1"), 98, 0), "99");
    EXPECT_EQ(cell(ui<QTableWidget>(opened, "Grid1"), 99, 0), "100");
    // The recall's window is still the one a new recall fills.
    EXPECT_EQ(commands().CaptureWindow(), capture);
}

TEST_F(DataLoggerFilesTest, SaveOnTheDataLoggerWindowOffersTheChoiceAndSavesTheCollection) {
    download();
    activate(loggerGraph());
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("sets.REC")};
    // The download has raised the flag; this is checked first so that the later false is known to
    // come from saving.
    ASSERT_TRUE(logger().DataLoggerUnsaved);
    action("Save1")->trigger();
    // Saved: closing the window has nothing left to ask.
    EXPECT_FALSE(logger().DataLoggerUnsaved);
    ASSERT_EQ(choiceDialogs.size(), 1);
    EXPECT_EQ(choiceDialogs[0],
              (QStringList{"Save File", "Save all data sets to a data set collection file(*.set)",
                           "Save single selected  data set to a  file", "(hidden)", "Cancel"}));
    ASSERT_EQ(fileRequests.size(), 1);
    EXPECT_EQ(fileRequests[0].filters, FileFilters::collectionSave("LX742"));
    EXPECT_EQ(fileRequests[0].defaultSuffix, "REC");
    // The saved collection is byte for byte the temporary store of the download.
    EXPECT_EQ(contents(path("sets.REC")), contents(logger().temporaryStorePath()));

    // The single data set goes to the graph dialog; Cancel saves nothing.
    choices = {TfrmOpenSave::ResultSingleSet, TfrmOpenSave::ResultCancel};
    fileNames = {path("set1.ghf")};
    action("Save1")->trigger();
    EXPECT_EQ(fileRequests.last().defaultSuffix, "GHF");
    EXPECT_TRUE(QFile::exists(path("set1.ghf")));
    action("Save1")->trigger();
    // The two requests are the collection's and the single set's; the cancelled choice never
    // reached a file dialog.
    EXPECT_EQ(fileRequests.size(), 2);
}

TEST_F(DataLoggerFilesTest, SaveTellsTheDataLoggerGraphByItsRoleNotByItsCaption) {
    start();
    // This window has the data logger's caption but the role of a file graph. Save must go
    // straight to the graph file dialog, without offering the choice between collection and single
    // set.
    TfrmGraph *graph = window->newGraphWindow("DataLogger", GraphRole::File);
    activate(graph);
    action("Save1")->trigger();
    EXPECT_TRUE(choiceDialogs.isEmpty());
    ASSERT_EQ(fileRequests.size(), 1);
    EXPECT_EQ(fileRequests[0].defaultSuffix, "GHF");
}

TEST_F(DataLoggerFilesTest, GraphFileOfADataSetOpensInANewWindowWithItsFigures) {
    download();
    activate(loggerGraph());
    choices = {TfrmOpenSave::ResultSingleSet};
    fileNames = {path("set1.ghf")};
    action("Save1")->trigger();

    // One choice and one name are queued for each of the two triggers below.
    choices = {TfrmOpenSave::ResultSingleSet, TfrmOpenSave::ResultSingleSet};
    fileNames = {path("set1.ghf"), path("set1.ghf")};
    action("Open1")->trigger();
    action("Open1")->trigger();
    QList<TfrmGraph *> opened;
    for (QMdiSubWindow *w : mdiArea()->subWindowList())
        if (auto *g = qobject_cast<TfrmGraph *>(w->widget());
            g && g->windowTitle() == path("set1.ghf"))
            opened << g;
    // Opening the same file twice gives two windows; the one already open is not reused.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(
        fileRequests.last().filters,
        FileFilters::graph("LX742", window->program().conventions().decimalSeparator().at(0)));
    EXPECT_EQ(ui<QLabel>(opened[0], "txtDataNo")->text(), "12");
    EXPECT_EQ(ui<QLabel>(opened[0], "txtMax")->text(), "61.1");
    EXPECT_EQ(chartOf(opened[0]).points(), 12);

    // A file that is no graph file leaves no window behind.
    QFile bad(path("bad.ghf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Two bytes are fewer than the four-byte length that stands at the start of a graph file.
    bad.write("xy");
    bad.close();
    const int windows = mdiArea()->subWindowList().size();
    choices = {TfrmOpenSave::ResultSingleSet};
    fileNames = {path("bad.ghf")};
    action("Open1")->trigger();
    EXPECT_EQ(messages.size(), 1);
    // Windows closed through deleteLater go only when deferred deletions are delivered. Without
    // this call a window on its way out could still be counted below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mdiArea()->subWindowList().size(), windows);
}

TEST_F(DataLoggerFilesTest, HostileGraphFilesAreRefusedBeforeAnyWindowIsDrawn) {
    // Starts from a small chart of two points, applies one change and encodes the result, so each
    // file built this way has a single thing wrong with it.
    const auto block = [](const std::function<void(ChartContent &)> &change) {
        ChartContent c;
        c.points = 2;
        c.subsets = {{{46000.0, 46000.1}, {60.0f, 61.0f}}};
        change(c);
        return ChartStateCodec::encode(c);
    };
    // Puts a 32-bit little-endian length before the block. The length is passed separately from
    // the bytes so that a case can announce more than it delivers.
    const auto withPrefix = [](const QByteArray &b, qint32 n) {
        QByteArray p(4, '\0');
        qToLittleEndian(n, p.data());
        return p + b;
    };
    // One byte over the limit, with a truthful length in front.
    const QByteArray tooLarge(GraphFile::kMaxBlockBytes + 1, 'x');
    // Counting from 0 up to and including kMaxAnnotations gives one annotation more than the
    // limit.
    const QByteArray manyNotes = block([](ChartContent &c) {
        for (int i = 0; i <= int(ChartStateCodec::kMaxAnnotations); ++i)
            c.annotations.insert(i, {2, 46000.0, 60, {}, QColor()});
    });
    // The title is 1 << 20 = 1048576 characters long.
    const QByteArray hugeTitle =
        block([](ChartContent &c) { c.settings.mainTitle = QString(1 << 20, 'T'); });
    // Only the second y value is spoiled; the first point stays valid.
    const QByteArray nanPoint = block([](ChartContent &c) { c.subsets[0].y[1] = std::nanf(""); });
    struct Case {
        const char *name;
        QByteArray file;
        const char *message;
    };
    // The last case reuses the NaN block but announces 0x7ffffff0 = 2147483632 bytes. The expected
    // message is about the file ending too early, so the missing bytes are reported rather than
    // the bad point.
    const Case cases[] = {
        {"block beyond the largest graph", withPrefix(tooLarge, tooLarge.size()),
         "The file \"%1\" does not hold a graph of this program."},
        {"too many annotations", withPrefix(manyNotes, manyNotes.size()),
         "The file \"%1\" does not hold a graph of this program."},
        {"huge title", withPrefix(hugeTitle, hugeTitle.size()),
         "The file \"%1\" does not hold a graph of this program."},
        {"NaN point", withPrefix(nanPoint, nanPoint.size()),
         "The file \"%1\" does not hold a graph of this program."},
        {"length far beyond the bytes", withPrefix(nanPoint, 0x7ffffff0),
         "The file \"%1\" ends before the graph it announces."},
    };
    start();
    const int windows = mdiArea()->subWindowList().size();
    for (const Case &c : cases) {
        const QString name = path("hostile.ghf");
        QFile f(name);
        // Every case reuses the same file name, so Truncate is needed to keep bytes of a longer
        // earlier case out of a shorter one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        // Cleared so that the comparison below demands exactly one message, the one for this case.
        messages.clear();
        choices = {TfrmOpenSave::ResultSingleSet};
        fileNames = {name};
        action("Open1")->trigger();
        EXPECT_EQ(messages, QStringList{QString(c.message).arg(QDir::toNativeSeparators(name))})
            << c.name;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(mdiArea()->subWindowList().size(), windows) << c.name;
    }
}

TEST_F(DataLoggerFilesTest, OpeningACollectionShowsItsFirstSet) {
    download();
    activate(loggerGraph());
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("sets.REC")};
    action("Save1")->trigger();
    answers = {Answer::No};
    loggerGraph()->parentWidget()->close();
    // The window must really be gone, otherwise the next Open would not show that it can create
    // one.
    ASSERT_EQ(loggerGraph(), nullptr);

    // The window comes even when the user cancels the file dialog.
    choices = {TfrmOpenSave::ResultSets};
    action("Open1")->trigger();
    ASSERT_NE(loggerGraph(), nullptr);
    EXPECT_EQ(fileRequests.last().filters, FileFilters::collectionOpen());
    // The window has come up with its first list row still blank, as no file was chosen.
    EXPECT_EQ(cell(ui<QTableWidget>(loggerGraph(), "Grid2"), 0, 1), "");

    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("sets.REC")};
    action("Open1")->trigger();
    EXPECT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 2);
    // The second row lists the set of 30 readings, while the label in the next check reads 12: the
    // first set is the one on display.
    EXPECT_EQ(cell(ui<QTableWidget>(loggerGraph(), "Grid2"), 1, 4), "30");
    EXPECT_EQ(ui<QLabel>(loggerGraph(), "txtDataNo")->text(), "12");
    EXPECT_TRUE(messages.isEmpty());
}

// A file opened as a collection that cannot be shown: the user is told why,
// and the sets on screen stay (they are not the file's).
TEST_F(DataLoggerFilesTest, AFileThatIsNoCollectionIsNamedWithWhatIsWrong) {
    download();
    activate(loggerGraph());
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("good.REC")};
    action("Save1")->trigger();
    // The copy keeps its length and its first set intact. The byte changed is at 1024 + 14 + 24 +
    // 2 = 1064, with two bytes for each reading, so the message has to name data set 2.
    QByteArray damaged = contents(path("good.REC"));
    // The second set's start marker, after the first set's 14 header bytes,
    // 12 readings and 2 end marker bytes.
    damaged[1024 + 14 + 12 * 2 + 2] = 0x00;
    QByteArray random(3000, '\0');
    // A fixed seed makes the bytes the same on every run. The unsigned arithmetic wraps at 32 bits
    // by definition, and bits 16 to 23 of each step become the next byte.
    quint32 seed = 7;
    for (char &b : random) {
        seed = seed * 1103515245u + 12345u;
        b = char(seed >> 16);
    }
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    // The expected texts differ by cause: an empty file counts as unreadable, one that is too
    // large is compared with the meter's memory, and only a file recognised as a collection gets a
    // message naming a set.
    const Case cases[] = {
        {"a PDF", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n" + QByteArray(2000, ' '),
         "The file \"%1\" is not a data set collection."},
        {"random bytes", random, "The file \"%1\" is not a data set collection."},
        {"13 bytes", QByteArray(13, '\x01'), "The file \"%1\" is not a data set collection."},
        {"empty", QByteArray(), "Cannot read file \"%1\"."},
        {"larger than the memory", QByteArray(64257, '\0'),
         "The file \"%1\" is larger than the meter's memory: it is not a data set collection."},
        {"damaged", damaged, "Data set 2 of the file \"%1\" is damaged: the file cannot be shown."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = path("case.REC");
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        messages.clear();
        choices = {TfrmOpenSave::ResultSets};
        fileNames = {name};
        action("Open1")->trigger();
        EXPECT_EQ(messages, QStringList{QString(c.message).arg(QDir::toNativeSeparators(name))});
        // Both downloaded sets must still be listed after each refusal, which also leaves the next
        // case the same starting point.
        EXPECT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 2);
        // A refused file must not enter the list of recent files.
        EXPECT_FALSE(window->program().settings.recentFiles.contains(name));
    }
}

// A collection opened while the temporary folder cannot be made: the folder is
// named, and the list, the chart and Save all show the opened sets, not the
// ones shown before.
TEST_F(DataLoggerFilesTest, CollectionOpenedWithoutATemporaryFolderIsShownAndSaved) {
    download();
    activate(loggerGraph());
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("two.REC")};
    action("Save1")->trigger();
    // Replaces the two sets with a single one of 7 readings. If opening two.REC left old data in
    // the list, the chart or the saved file, the counts below would show it.
    meter.memory() = LoggerMemory::build({dataSet(at(12, 0), 7)});
    action("LoadData1")->trigger();
    ASSERT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 1);

    // The folder is taken from the store's own path, so the test blocks exactly the place the
    // program writes to.
    const QString folder = QFileInfo(logger().temporaryStorePath()).path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A plain file with the folder's name keeps the directory from being created again.
    QFile blocker(folder); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    messages.clear();
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("two.REC")};
    action("Open1")->trigger();
    // The message consists of the folder's path alone, in the platform's notation.
    EXPECT_EQ(messages, QStringList{QDir::toNativeSeparators(folder)});
    auto *grid = ui<QTableWidget>(loggerGraph(), "Grid2");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(cell(grid, 1, 4), "30");
    EXPECT_EQ(ui<QLabel>(loggerGraph(), "txtDataNo")->text(), "12");
    // A table receives its mouse events on the viewport, and visualItemRect gives viewport
    // coordinates, so the click lands on the second row. The label must then change from 12 to 30.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(1, 0)).center());
    EXPECT_EQ(ui<QLabel>(loggerGraph(), "txtDataNo")->text(), "30");

    activate(loggerGraph());
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("again.REC")};
    action("Save1")->trigger();
    // With a file in the folder's place there can be no temporary store beneath it, so equal bytes
    // mean that Save wrote the opened sets from elsewhere.
    EXPECT_EQ(contents(path("again.REC")), contents(path("two.REC")));
}

TEST_F(DataLoggerFilesTest, ClosingTheDataLoggerWindowAsksToSaveUnsavedData) {
    download();
    answers = {Answer::Cancel};
    // The graph is the content of an MDI subwindow, so it is the parent that has to be closed, as
    // the user would do it.
    loggerGraph()->parentWidget()->close();
    EXPECT_EQ(questions, QStringList{"Save DataLogger Data ?"});
    ASSERT_NE(loggerGraph(), nullptr);
    EXPECT_TRUE(logger().DataLoggerUnsaved);

    // Yes saves through the Save command's choice, with this window.
    answers = {Answer::Yes};
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("closing.REC")};
    loggerGraph()->parentWidget()->close();
    EXPECT_EQ(loggerGraph(), nullptr);
    // Just one choice dialog in all: answering Cancel in the first attempt did not lead to the
    // save choice.
    EXPECT_EQ(choiceDialogs.size(), 1);
    EXPECT_EQ(contents(path("closing.REC")), contents(logger().temporaryStorePath()));
    EXPECT_FALSE(logger().DataLoggerUnsaved);

    // Another download; closing any graph window takes the flag down.
    questions.clear();
    // Downloading again brings the window back and raises the flag anew.
    action("LoadData1")->trigger();
    ASSERT_TRUE(logger().DataLoggerUnsaved);
    window->realTime().frame()->close();
    EXPECT_FALSE(logger().DataLoggerUnsaved);
    loggerGraph()->parentWidget()->close();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(loggerGraph(), nullptr);
}

// Yes, and then no collection saved: the choice or the file dialog
// cancelled, a write that failed, or only one set kept. The downloaded sets
// would be lost with the window, so it stays, and so does the program.
TEST_F(DataLoggerFilesTest, YesWithoutTheCollectionSavedKeepsTheWindowAndTheProgram) {
    download();
    // An empty file name stands for a cancelled file dialog, and a path in a folder that does not
    // exist makes the write fail. The window has to survive each case, since the next one closes
    // it again.
    const struct {
        const char *what;
        int choice;
        QString file;
    } cases[] = {
        {"choice cancelled", TfrmOpenSave::ResultCancel, QString()},
        {"dialog cancelled", TfrmOpenSave::ResultSets, QString()},
        {"write failed", TfrmOpenSave::ResultSets, path("no/such/folder/sets.REC")},
        {"one set only", TfrmOpenSave::ResultSingleSet, path("set1.ghf")},
    };
    for (const auto &c : cases) {
        answers = {Answer::Yes};
        choices = {c.choice};
        fileNames = {c.file};
        // close() returns false when the window refuses to close, which is the result wanted here.
        EXPECT_FALSE(loggerGraph()->parentWidget()->close()) << c.what;
        ASSERT_NE(loggerGraph(), nullptr) << c.what;
        EXPECT_TRUE(logger().DataLoggerUnsaved) << c.what;
    }
    // The single set was written, yet the flag stayed up: one set on disk does not count as saving
    // the collection.
    EXPECT_TRUE(QFile::exists(path("set1.ghf")));

    // Exit asks the same question. With the file dialog cancelled after Yes, both the main window
    // and the data logger window must remain.
    answers = {Answer::Yes};
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {QString()};
    action("Exit1")->trigger();
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(loggerGraph(), nullptr);
}

} // namespace
