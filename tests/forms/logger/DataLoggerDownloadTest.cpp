/*
 * Fills the simulated meter's memory or gives it a fault, triggers a menu command and then looks
 * at the windows, the messages and the link. trigger() returns when the command is over, so what
 * has to happen midway is arranged before it: answers and onQuestion serve the questions, and a
 * timer without interval plays the user or the cable during a transfer. Downloads that are
 * cancelled or broken off are followed until the link to the meter works again.
 */
#include "chart/Chart.h"
#include "forms/GraphChart.h"
#include "forms/common/Uinfo.h"
#include "forms/common/Uscope.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/logger/DataLoggerFixture.h"
#include "forms/panel/KeyArea.h"
#include "forms/panel/Upanel.h"
#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Load Data and Erase Memory through the menus, against the simulated meter.
using DataLoggerDownloadTest = DataLoggerTest;

// Gives null while no such window is visible, so a timer can ask again and again. Only class and
// visibility are checked, not the caption.
TfrmScope *progressWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *scope = qobject_cast<TfrmScope *>(w); scope && scope->isVisible())
            return scope;
    return nullptr;
}

TEST_F(DataLoggerDownloadTest, CompleteDownloadShowsTheFirstSetAndListsThemAll) {
    // Sets of 10, 20 and 5 readings taken 60, 5 and 2 seconds apart; the list shows the first two
    // steps as 01:00 and 00:05. The extra argument of the third set makes its last column C where
    // the first set has A.
    meter.memory() = LoggerMemory::build(
        {dataSet(at(10, 30), 10, 60), dataSet(at(11, 0), 20, 5), dataSet(at(12, 0), 5, 2, 0x00)});
    start();
    action("LoadData1")->trigger();

    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    EXPECT_TRUE(questions.isEmpty());
    TfrmGraph *graph = loggerGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->windowTitle(), "DataLogger");
    EXPECT_TRUE(ui<QWidget>(graph, "pnlDataSets")->isVisible());
    ASSERT_EQ(ui<QTableWidget>(graph, "Grid2")->rowCount(), 3);
    EXPECT_EQ((QStringList{cell(ui<QTableWidget>(graph, "Grid2"), 0, 0),
                           cell(ui<QTableWidget>(graph, "Grid2"), 0, 1),
                           cell(ui<QTableWidget>(graph, "Grid2"), 0, 2),
                           cell(ui<QTableWidget>(graph, "Grid2"), 0, 3),
                           cell(ui<QTableWidget>(graph, "Grid2"), 0, 4),
                           cell(ui<QTableWidget>(graph, "Grid2"), 0, 5)}),
              (QStringList{"1", shortDate(QDate(2024, 3, 15)), "10:30:00", "01:00", "10", "A"}));
    EXPECT_EQ(cell(ui<QTableWidget>(graph, "Grid2"), 1, 3), "00:05");
    EXPECT_EQ(cell(ui<QTableWidget>(graph, "Grid2"), 2, 5), "C");

    EXPECT_EQ(ui<QLabel>(graph, "txtDataNo")->text(), "10");
    // The readings rise by 0.1 from 60.0, so the tenth is 60.9.
    EXPECT_EQ(ui<QLabel>(graph, "txtMax")->text(), "60.9");
    EXPECT_EQ(ui<QLabel>(graph, "txtMin")->text(), "60.0");
    EXPECT_EQ(chartOf(graph).points(), 10);
    EXPECT_FLOAT_EQ(chartOf(graph).y(0, 9), 60.9f);
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->maximum(), 10);
    // With 10 readings the thumbs stand at 3 and 6, a third and two thirds of the way rounded
    // down.
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->Value1(), 3);
    EXPECT_EQ(ui<TwoThumbSlider>(graph, "Slider1")->Value2(), 6);
    EXPECT_TRUE(logger().DataLoggerUnsaved);
    EXPECT_EQ(mdiArea()->activeSubWindow(), graph->parentWidget());
    EXPECT_TRUE(linkRestored());
    EXPECT_TRUE(action("LoadData1")->isEnabled());
    EXPECT_TRUE(QFile::exists(logger().temporaryStorePath()));

    // A row of the list puts its set on the chart.
    QTest::mouseClick(ui<QTableWidget>(graph, "Grid2")->viewport(), Qt::LeftButton, {},
                      ui<QTableWidget>(graph, "Grid2")
                          ->visualRect(ui<QTableWidget>(graph, "Grid2")->model()->index(2, 1))
                          .center());
    EXPECT_EQ(ui<QLabel>(graph, "txtDataNo")->text(), "5");
    EXPECT_EQ(chartOf(graph).points(), 5);

    // The window stays and is used again by the next download.
    action("LoadData1")->trigger();
    EXPECT_EQ(loggerGraph(), graph);
    // The third set was on the chart; a new download goes back to the first one with its 10
    // readings.
    EXPECT_EQ(ui<QLabel>(graph, "txtDataNo")->text(), "10");
}

TEST_F(DataLoggerDownloadTest, TemporaryFolderThatCannotBeMadeIsNamed) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 8)});
    start();
    const QString folder = QFileInfo(logger().temporaryStorePath()).path();
    // Only the parent is made, as the file that blocks the folder needs a place to stand in.
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    action("LoadData1")->trigger();
    EXPECT_EQ(messages, QStringList{QDir::toNativeSeparators(folder)});
    // Only the temporary copy failed: the data set is shown all the same.
    EXPECT_EQ(ui<QLabel>(loggerGraph(), "txtDataNo")->text(), "8");
    EXPECT_TRUE(linkRestored());
}

TEST_F(DataLoggerDownloadTest, EmptyOrOverfullMemoryIsReportedAndNothingIsShown) {
    struct Case {
        int sets;
        int countInHeader;
        const char *message;
    };
    // The second case holds one real set, and just the count in the header claims 4001.
    const Case cases[] = {
        {0, 0, "There is not any recorded data in memory!"},
        {1, 4001, "Memory error!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<DataSetSpec> sets;
        for (int i = 0; i < c.sets; ++i)
            sets.push_back(dataSet(at(10, i), 4));
        meter.memory() = LoggerMemory::build(sets);
        // The count takes bytes 9 and 10, high byte first: 4001 is 0x0FA1, so 0x0F and then 0xA1.
        meter.memory().write(9, std::uint8_t(c.countInHeader >> 8));
        meter.memory().write(10, std::uint8_t(c.countInHeader));
        // Started once and kept for the second case, so that one also finds a logger window
        // already open.
        if (!window)
            start();
        messages.clear();
        action("LoadData1")->trigger();
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_TRUE(questions.isEmpty());
        ASSERT_NE(loggerGraph(), nullptr);
        EXPECT_EQ(cell(ui<QTableWidget>(loggerGraph(), "Grid2"), 0, 1), "");
        // The window the command opened stays the active one.
        EXPECT_EQ(mdiArea()->activeSubWindow(), loggerGraph()->parentWidget());
        EXPECT_FALSE(logger().DataLoggerUnsaved);
        EXPECT_TRUE(linkRestored());
    }
}

TEST_F(DataLoggerDownloadTest, ReadErrorOffersRetryThatDownloadsAgainOrCancelThatEnds) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 100), dataSet(at(11, 0), 7)});
    start();
    meter.faults().silenceAfterBlocks = 2;
    // The user fixes the cable before answering.
    onQuestion = [this](const QString &) { meter.faults().silenceAfterBlocks = -1; };
    answers = {Answer::Retry};
    action("LoadData1")->trigger();
    EXPECT_EQ(questions, QStringList{"There was error when reading data from meter"});
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_NE(loggerGraph(), nullptr);
    EXPECT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 2);
    EXPECT_TRUE(logger().DataLoggerUnsaved);

    questions.clear();
    // Without this the fault set next would be lifted at the question.
    onQuestion = nullptr;
    meter.faults().silenceAfterBlocks = 2;
    // One set of 3 readings, unlike the two sets on screen, so anything taken over from the failed
    // download would show in the row count or in the number of readings.
    meter.memory() = LoggerMemory::build({dataSet(at(9, 0), 3)});
    answers = {Answer::Cancel};
    action("LoadData1")->trigger();
    EXPECT_EQ(questions, QStringList{"There was error when reading data from meter"});
    // The data sets of the last good download stay on screen.
    EXPECT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 2);
    EXPECT_EQ(ui<QLabel>(loggerGraph(), "txtDataNo")->text(), "100");
    EXPECT_TRUE(linkRestored());
}

TEST_F(DataLoggerDownloadTest, DataErrorOnTheThirdSetRepairsTheMeterHeaderOnOk) {
    const test::DamagedMemory damaged = test::memoryWithDamagedThirdSet();
    const int third = damaged.thirdSet;
    meter.memory() = damaged.memory;
    start();
    // Retry loads the same damaged memory and brings the same question again, which is why it is
    // expected twice; OK then starts the repair.
    answers = {Answer::Retry, Answer::Ok};
    action("LoadData1")->trigger();

    const QString dataError =
        "Data error ! It may be owing to connect meter with PC while meter was recording data. "
        "It is recommended that don't connect meter with PC while recording  Choose Retry to "
        "reload or OK to delete the error data set.";
    EXPECT_EQ(questions, (QStringList{dataError, dataError}));
    EXPECT_EQ(messages, QStringList{"Please power off and power on meter before recording data "
                                    "or loading again!"});
    // The repair cuts the memory off just before the damaged set, so its last used address is one
    // below that set's start. The header takes it as three bytes, high byte first: an end of 300
    // would be 0, 1, 44.
    const int end = third - 1;
    EXPECT_EQ(
        (std::vector<int>{meter.memory().read(9), meter.memory().read(10), meter.memory().read(11),
                          meter.memory().read(12), meter.memory().read(13)}),
        (std::vector<int>{0, 2, (end >> 16) & 0xFF, (end >> 8) & 0xFF, end & 0xFF}));
    EXPECT_FALSE(logger().DataLoggerUnsaved);
    EXPECT_TRUE(linkRestored());

    // The meter now holds the two good sets.
    questions.clear();
    messages.clear();
    // Loading again without a question shows that the rewritten header is consistent, not merely
    // that its bytes were changed.
    action("LoadData1")->trigger();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 2);
}

TEST_F(DataLoggerDownloadTest, RepairWritesThatAreNotEchoedAreEachReported) {
    LoggerMemory memory;
    memory.appendDataSet(dataSet(at(10, 0), 6));
    const int second = memory.appendDataSet(dataSet(at(10, 10), 6));
    // Damages the second set, at whose address the append has just placed it, so that the download
    // ends in the data error question.
    memory.write(second + 1, 0x00);
    meter.memory() = memory;
    start();
    answers = {Answer::Ok};
    // The fault starts only with the question, so the download before it runs undisturbed and the
    // repair alone goes without echoes.
    onQuestion = [this](const QString &) { meter.faults().noEchoFor.insert(Cmd::WriteByte); };
    action("LoadData1")->trigger();
    // One report for each of the five header bytes, 9 to 13: a write that fails does not keep the
    // next from being tried.
    EXPECT_EQ(messages.count("Fixing error failed !"), 5);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(),
              "Please power off and power on meter before recording data or loading again!");
    EXPECT_TRUE(linkRestored());
}

// From Load Data to the progress window something on screen moves: the
// "Information" window's bar, until the progress window takes its place.
TEST_F(DataLoggerDownloadTest, PreparationShowsAMovingBarUntilTheProgressWindow) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 300)});
    start();
    QSet<int> values;
    QString shown; // one letter a look: i(nformation), p(rogress), -(neither)
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        TfrmInfo *info = window->findChild<TfrmInfo *>();
        if (info)
            values << ui<QProgressBar>(info, "barActivity")->value();
        // While the information window exists it counts, even if the progress window is up
        // already.
        const QChar look = info ? 'i' : progressWindow() ? 'p' : '-';
        // A letter is added only when the look changes, so shown lists the changes and not the
        // ticks.
        if (!shown.endsWith(look))
            shown += look;
    });
    user.start();
    action("LoadData1")->trigger();
    user.stop();
    ASSERT_TRUE(shown.contains('i')) << qPrintable(shown);
    // The letter after the first i has to be p at once; a '-' there would be a moment with neither
    // window on screen.
    EXPECT_EQ(shown.mid(shown.indexOf('i'), 2), "ip") << qPrintable(shown);
    // values is a set, so at least five different positions were seen: a bar standing still would
    // leave one.
    EXPECT_GE(values.size(), 5);
    EXPECT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 1);
}

// A port lost during the repair ends it without a word, as everywhere else,
// and the link comes back as usual once the port works again.
TEST_F(DataLoggerDownloadTest, PortLostDuringTheRepairEndsItSilently) {
    LoggerMemory memory;
    memory.appendDataSet(dataSet(at(10, 0), 6));
    const int second = memory.appendDataSet(dataSet(at(10, 10), 6));
    memory.write(second + 1, 0x00);
    meter.memory() = memory;
    start();
    answers = {Answer::Ok};
    // The port fails while the question is up, so the repair chosen with OK is the first to meet
    // it.
    onQuestion = [this](const QString &) { port->failIo(true); };
    action("LoadData1")->trigger();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(" | "));
    EXPECT_FALSE(window->session().link().PortOwned);
    // The port has been given up, but the timer that looks for the meter goes on running; without
    // it the link could not come back below.
    EXPECT_TRUE(parts(window->session()).mainTimer().isActive());

    port->failIo(false);
    platform.advance(5000);
    EXPECT_TRUE(window->session().link().MeterConnected);
}

TEST_F(DataLoggerDownloadTest, RefusalsWhileRecordingOrWithoutConnection) {
    start({"/dev/ttyA"});
    // The refusals expected here depend on it, so the test stops if a meter was found after all.
    ASSERT_FALSE(window->session().link().MeterConnected);
    action("LoadData1")->trigger();
    action("RECALL1")->trigger();
    EXPECT_EQ(messages, (QStringList{"There is no connection with multimeter !",
                                     "There is no connection with Decibra1 !"}));
    EXPECT_EQ(loggerGraph(), nullptr);
    // The capture window is opened and cleared before the refusal.
    EXPECT_NE(commands().CaptureWindow(), nullptr);
}

TEST_F(DataLoggerDownloadTest, RefusalsWhileTheMeterRecords) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 6)});
    start();
    // Set after the start, so the link is already up; the time that passes next lets the display
    // learn that the meter records.
    meter.state().recording = true;
    platform.advance(1500);
    ASSERT_TRUE(window->session().display().MeterRecording);
    action("LoadData1")->trigger();
    action("EraseMemory1")->trigger();
    action("RECALL1")->trigger();
    EXPECT_EQ(
        messages,
        (QStringList{"The meter is recording data, please stop recording before loading data.",
                     "The meter is recording data, please stop recording before erasing data.",
                     "The Decibra1 is recording data, please stop recording before loading "
                     "data."}));
    EXPECT_TRUE(questions.isEmpty());
    // The refusal comes before anything is asked of the memory, not after a transfer has begun.
    EXPECT_EQ(meter.blocksSent(), 0);
}

TEST_F(DataLoggerDownloadTest, CancelStopsTheTransferAndRestoresTheLinkWithoutAWord) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 3000)});
    start();
    struct Seen {
        bool info = false;
        QString caption, total;
        int maximum = 0;
        // These start as true, so the EXPECT_FALSE below fails if the timer never got its look at
        // the controls.
        bool loadData = true, loggerButton = true, erase = true, recall = true, portBox = true,
             key = true;
    } seen;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        TfrmScope *scope = progressWindow();
        // Waits for 1024 bytes, 16 blocks of 64, so that Cancel falls in the middle of a running
        // transfer.
        if (!scope || ui<QLabel>(scope, "lblBytesReceived")->text().toInt() < 1024)
            return;
        seen.caption = scope->windowTitle();
        seen.total = ui<QLabel>(scope, "lblTotalBytes")->text();
        seen.maximum = ui<QProgressBar>(scope, "Progress1")->maximum();
        seen.loadData = action("LoadData1")->isEnabled();
        seen.loggerButton = button("btnDataLogger")->isEnabled();
        seen.erase = action("EraseMemory1")->isEnabled();
        seen.recall = action("RECALL1")->isEnabled();
        seen.portBox = portBox()->isEnabled();
        seen.key = onPanel<KeyArea>("btnREC")->isEnabled();
        // Stopped before the click, so the controls are noted once, as they were during the
        // transfer.
        user.stop();
        ui<QPushButton>(scope, "BitBtn2")->click();
    });
    user.start();
    // The information window is gone again before the progress window is looked at, so it is
    // caught at the moment it becomes active.
    QObject::connect(mdiArea(), &QMdiArea::subWindowActivated, [&](QMdiSubWindow *w) {
        if (auto *info = w ? qobject_cast<TfrmInfo *>(w->widget()) : nullptr)
            seen.info = info->windowTitle() == "Information" &&
                        ui<QLabel>(info, "Label1")->text() == "Preparing to load .....";
    });
    action("LoadData1")->trigger();
    user.stop();

    const int size = meter.memory().endAddress() + 1;
    // Rounded up to whole blocks of 64 bytes, as the meter sends no partial one: 9000 bytes would
    // make 141 blocks, or 9024.
    const int total = (size + 63) / 64 * 64;
    EXPECT_TRUE(seen.info);
    EXPECT_EQ(seen.caption, "Data Retriving Progress");
    EXPECT_EQ(seen.total, QString::number(total));
    EXPECT_EQ(seen.maximum, total);
    EXPECT_FALSE(seen.loadData || seen.loggerButton || seen.erase || seen.recall || seen.portBox ||
                 seen.key);
    // Fewer blocks than the whole memory takes: the transfer was really cut short.
    EXPECT_LT(meter.blocksSent(), total / 64);
    // Gives the simulated meter time to hear the stop command and end its transfer.
    platform.advance(200);
    EXPECT_GE(heard(Cmd::DumpStop), 1);
    EXPECT_FALSE(meter.transferActive());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_EQ(window->findChild<TfrmInfo *>(), nullptr);
    EXPECT_FALSE(logger().DataLoggerUnsaved);
    EXPECT_TRUE(linkRestored());
    EXPECT_TRUE(action("LoadData1")->isEnabled() && button("btnDataLogger")->isEnabled() &&
                action("EraseMemory1")->isEnabled() && action("RECALL1")->isEnabled() &&
                portBox()->isEnabled() && onPanel<KeyArea>("btnREC")->isEnabled());
    // The stream comes back: the panel follows the meter again.
    meter.state().reading = 777;
    platform.advance(1500);
    EXPECT_TRUE(window->session().link().MeterConnected);
}

TEST_F(DataLoggerDownloadTest, PortFailingMidwayEndsWithoutAWordAndGivesTheLinkBack) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 3000)});
    start();
    QTimer cable;
    cable.setInterval(0);
    QObject::connect(&cable, &QTimer::timeout, [&] {
        if (TfrmScope *scope = progressWindow();
            scope && ui<QLabel>(scope, "lblBytesReceived")->text().toInt() >= 1024) {
            // The timer stops first, so the port fails just once, at a point where part of the
            // data has arrived.
            cable.stop();
            port->failIo(true);
        }
    });
    cable.start();
    action("LoadData1")->trigger();
    cable.stop();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_FALSE(window->session().link().PortOwned);
    EXPECT_TRUE(parts(window->session()).mainTimer().isActive());
    EXPECT_TRUE(action("LoadData1")->isEnabled() && action("RECALL1")->isEnabled() &&
                portBox()->isEnabled());

    port->failIo(false);
    // Enough simulated time for the program to find the port working and the meter on it.
    platform.advance(5000);
    EXPECT_TRUE(window->session().link().MeterConnected);
}

TEST_F(DataLoggerDownloadTest, EraseMemoryOnlyOnYes) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 6)});
    start();
    answers = {Answer::No};
    action("EraseMemory1")->trigger();
    EXPECT_EQ(questions, QStringList{"Are you sure to erase memory ?"});
    EXPECT_EQ(heard(Cmd::EraseMemory), 0);
    // The data set is counted as well as the command, since the memory itself is what No has to
    // protect.
    EXPECT_EQ(meter.memory().dataSetCount(), 1);

    answers = {Answer::Yes};
    action("EraseMemory1")->trigger();
    EXPECT_GE(heard(Cmd::EraseMemory), 1);
    EXPECT_EQ(meter.memory().dataSetCount(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

// The real box: Return alone must not erase the meter.
TEST_F(DataLoggerDownloadTest, ReturnOnTheEraseQuestionKeepsTheMemory) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 6)});
    start();
    // The real message box is shown, as its default button is what is being tested.
    setQuestionAnswerer(nullptr);
    QString asked;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->text();
        // Makes sure that the box is on screen and its focus is settled before the key is sent.
        box->show();
        QApplication::processEvents();
        QWidget *focus = box->focusWidget();
        // Return goes to the widget with the focus, as it would from a keyboard, or to the box
        // itself if none has it.
        QTest::keyClick(focus ? focus : box, Qt::Key_Return);
    });
    action("EraseMemory1")->trigger();
    EXPECT_EQ(asked, "Are you sure to erase memory ?");
    EXPECT_EQ(heard(Cmd::EraseMemory), 0);
    EXPECT_EQ(meter.memory().dataSetCount(), 1);
}

} // namespace
