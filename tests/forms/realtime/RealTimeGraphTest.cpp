/*
 * Runs recordings against a simulated meter in virtual time: start() brings up the window,
 * runWith() goes through the setup dialog, and platform.advance() lets the meter's frames arrive
 * and be sampled. What a recording leaves behind is then read from the graph's fields, its chart,
 * the session and the saved files. Much of the rest concerns when a recording counts as saved,
 * since that decides whether closing, Exit or Run asks first. Replies to questions, file names and
 * dialogs have to be set before the click that needs them, because the click returns only after
 * the prompts are over.
 */
#include "chart/Chart.h"
#include "files/GraphFile.h"
#include "forms/GraphChart.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/Uscope.h"
#include "forms/graph/ChartAnnotations.h"
#include "forms/graph/GraphWindowFixture.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/graph/Ugraph.h"
#include "forms/realtime/RealTimeCommands.h"
#include "forms/realtime/Usetuprealtime.h"
#include "forms/shell/MainWindowFixture.h"
#include "session/MeterSession.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The real-time graph driven through the real windows: the tool bar's Run and
// Stop, the setup dialog, the graph's fields, and saving it as text.
class RealTimeGraphTest : public MainWindowTest {
protected:
    RealTimeGraphTest() {
        setQuestionAnswerer([this](const QString &text) {
            questions << text;
            // With nothing queued the reply is No, which declines to save and lets the command go
            // on. Tests that need the recording kept queue Cancel.
            return answers.isEmpty() ? Answer::No : answers.takeFirst();
        });
        // The same name is returned for each request until a test changes it; an empty one stands
        // for a cancelled dialog.
        setFileDialogAnswerer([this](const FileDialogRequest &) { return savedAs; });
    }
    ~RealTimeGraphTest() override {
        setQuestionAnswerer(nullptr);
        setFileDialogAnswerer(nullptr);
    }
    // Asked anew each time, since it gives null once the graph is closed and another graph after
    // it is reopened.
    TfrmGraph *graph() { return window->realTime().RealTimeGraph(); }
    // Answers the next modal window of type W once it is shown.
    template <class W> void whenShown(std::function<void(W &)> answer) {
        // The timer is set before the click and fires inside the modal dialog's own event loop. It
        // fires once, so each expected dialog needs its own call. If no window of type W is modal
        // by then, the answer is dropped without a failure.
        QTimer::singleShot(0, window.get(), [answer] {
            if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()))
                answer(*w);
        });
    }
    void runWith(const QString &count, const QString &rate) {
        whenShown<TfrmSetupRealTime>([count, rate](TfrmSetupRealTime &setup) {
            // The texts go in unchanged, so blanks as in " 3" or "  " reach the dialog's own check
            // of the count.
            ui<QLineEdit>(setup, "edtRealTimeNo")->setText(count);
            ui<QComboBox>(setup, "txtRate")->setEditText(rate);
            ui<QPushButton>(setup, "btnOpenSingleSet")->click();
        });
        button("btnRun")->click();
    }

    QStringList questions;
    QList<Answer> answers;
    QString savedAs;
};

TEST_F(RealTimeGraphTest, OpensBesideThePanelReadyForARecording) {
    start();
    ASSERT_NE(graph(), nullptr);
    EXPECT_EQ(graph()->windowTitle(), "Real-Time Graph");
    const QWidget *frame = graph()->parentWidget();
    // Positions belong to the sub-window frames, hence parentWidget(): the graph starts where the
    // panel's frame ends and is as tall.
    EXPECT_EQ(frame->x(), panel()->parentWidget()->width());
    EXPECT_EQ(frame->height(), panel()->parentWidget()->height());
    // Shown on the tool bar (a narrow window may fold it into the overflow menu).
    bool clearShown = false;
    for (QAction *a : ui<QToolBar>(graph(), "ToolBar1")->actions())
        if (ui<QToolBar>(graph(), "ToolBar1")->widgetForAction(a) ==
            ui<QToolButton>(graph(), "tbntClr"))
            clearShown = a->isVisible();
    EXPECT_TRUE(clearShown);
    EXPECT_TRUE(ui<QWidget>(graph(), "pnlSamplingRate")->isEnabled());
    EXPECT_EQ(ui<QComboBox>(graph(), "txtSamplingRate")->currentIndex(), 1); // 0.2 s
    EXPECT_EQ(chartOf(graph()).points(), 2000);
    EXPECT_TRUE(action("RealTimeGraph1")->isChecked());
    EXPECT_TRUE(button("btnRun")->isEnabled());
}

TEST_F(RealTimeGraphTest, RunSamplesUntilTheCountThenStopsAndSavesAsText) {
    start();
    // The meter's reading is in tenths: 555 is shown as 55.5. It stays constant, so the average,
    // the maximum, Leq and L90 must all agree.
    meter.state().reading = 555;
    runWith(" 3", "0.2");
    EXPECT_FALSE(button("btnRun")->isEnabled());
    EXPECT_TRUE(button("btnStop")->isEnabled());
    EXPECT_FALSE(ui<QToolButton>(graph(), "tbntClr")->isEnabled());
    EXPECT_FALSE(ui<QLabel>(graph(), "txtStartTime")->text().isEmpty());

    // Longer than three samples need, so the count of 3 also shows that nothing is added after the
    // recording has ended itself.
    platform.advance(2000); // frames every 0.5 s: each one samples
    EXPECT_EQ(ui<QLabel>(graph(), "txtDataNo")->text(), "3");
    EXPECT_TRUE(button("btnRun")->isEnabled());
    EXPECT_FALSE(button("btnStop")->isEnabled());
    EXPECT_EQ(chartOf(graph()).points(), 3);
    EXPECT_EQ(ui<QLabel>(graph(), "txtAvgAll")->text(), "55.5");
    EXPECT_EQ(ui<QLabel>(graph(), "txtMax")->text(), "55.5");
    // The acoustic row after Stop, named by the meter's weighting.
    EXPECT_EQ(ui<QLabel>(graph(), "lblLeq")->text(), "LAeq");
    EXPECT_EQ(ui<QLabel>(graph(), "txtLeq")->text(), "55.5");
    EXPECT_EQ(ui<QLabel>(graph(), "txtL90")->text(), "55.5");
    // For a recording the slider runs to the last index, 2 for three samples, and the thumbs land
    // on samples 1 and 2.
    EXPECT_EQ(ui<TwoThumbSlider>(graph(), "Slider1")->maximum(), 2);
    EXPECT_EQ(ui<TwoThumbSlider>(graph(), "Slider1")->Value1(), 1);
    EXPECT_EQ(ui<TwoThumbSlider>(graph(), "Slider1")->Value2(), 2);
    EXPECT_TRUE(ui<QToolButton>(graph(), "tbntClr")->isEnabled());

    savedAs = dir.filePath("run.txt");
    whenShown<TfrmScope>([](TfrmScope &range) { ui<QPushButton>(range, "BitBtn1")->click(); });
    // Save1 belongs to the main window and names no graph, so the graph's sub-window is made the
    // active one first.
    mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(graph()->parentWidget()));
    action("Save1")->trigger();
    QFile file(savedAs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines and the end after the last
    for (int i = 0; i < 3; ++i) {
        // Two tabs make three fields with the level last. The text was split at the line feed
        // alone, so the carriage return is still there.
        EXPECT_TRUE(lines[i].endsWith("\t55.5\r")) << lines[i].toStdString();
        EXPECT_EQ(lines[i].count('\t'), 2);
    }
}

TEST_F(RealTimeGraphTest, StopBeforeTheFirstSampleAndRunAgainAfterTheResetPrompt) {
    start();
    // At 30 s between samples, Stop comes before the first one, and the average must cope with a
    // count of zero.
    runWith("100", "30");
    button("btnStop")->click();
    EXPECT_EQ(ui<QLabel>(graph(), "txtAvgAll")->text(), "0.0");
    EXPECT_TRUE(button("btnRun")->isEnabled());

    // Data in the graph: Run asks first; Cancel keeps everything.
    runWith("5", "0.2");
    // With frames 0.5 s apart, 1200 ms is too short for five samples, so the recording is still
    // running when Stop is clicked.
    platform.advance(1200);
    button("btnStop")->click();
    // The exact number does not matter here; the text is kept to show that Cancel leaves it as it
    // was.
    const QString samples = ui<QLabel>(graph(), "txtDataNo")->text();
    EXPECT_NE(samples, "0");
    answers = {Answer::Cancel};
    // No answer for the setup dialog is prepared, as Cancel must end the command before that
    // dialog opens.
    button("btnRun")->click();
    EXPECT_EQ(questions.last(), "There are datas in Real_Time graph ,it have to reset the "
                                "graph.\nDo you want to save the Real-Time graph ?");
    EXPECT_EQ(ui<QLabel>(graph(), "txtDataNo")->text(), samples);
    EXPECT_TRUE(button("btnRun")->isEnabled());
}

TEST_F(RealTimeGraphTest, InvalidCountIsNamedAndRateCannotChangeWhileRunning) {
    start();
    runWith("  ", "0.2");
    // The message starts with the text as typed: the two blanks, then the one before "is".
    EXPECT_EQ(messages.last(), "   is not valid.\n");
    EXPECT_TRUE(button("btnRun")->isEnabled());

    runWith("50", "0.5");
    EXPECT_EQ(ui<QComboBox>(graph(), "txtSamplingRate")->currentIndex(), 2);
    ui<QComboBox>(graph(), "txtSamplingRate")->setCurrentIndex(4);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the signal is sent by hand. The list must then go back to index 2, the 0.5 s in
    // use.
    emit ui<QComboBox>(graph(), "txtSamplingRate")->activated(4);
    EXPECT_EQ(messages.last(), "Can not change Sampling Rate while Real-Time is running.");
    EXPECT_EQ(ui<QComboBox>(graph(), "txtSamplingRate")->currentIndex(), 2);
}

TEST_F(RealTimeGraphTest, ClosingAnUnsavedGraphAsksAndCancelKeepsIt) {
    start();
    runWith("5", "0.2");
    platform.advance(1200);
    answers = {Answer::Cancel};
    // close() returns false when the window refuses, which is how Cancel shows here.
    EXPECT_FALSE(graph()->parentWidget()->close());
    EXPECT_EQ(questions.last(), "Save Real-Time Graph ?");
    ASSERT_NE(graph(), nullptr);

    answers = {Answer::No};
    EXPECT_TRUE(graph()->parentWidget()->close());
    // Lets events posted by closing be handled before graph() is expected to be null.
    QApplication::processEvents();
    EXPECT_EQ(graph(), nullptr);
    EXPECT_FALSE(action("RealTimeGraph1")->isChecked());
    // Only part of the five samples had been taken, so closing with No must also end the running
    // recording.
    EXPECT_FALSE(window->session().recording().RealTimeRunning);

    // The menu brings an empty graph prepared for 2000 points.
    action("RealTimeGraph1")->trigger();
    ASSERT_NE(graph(), nullptr);
    EXPECT_EQ(chartOf(graph()).points(), 2000);
    EXPECT_TRUE(action("RealTimeGraph1")->isChecked());
    // Chosen again while the graph is open, it only shows the graph: the mark stays.
    action("RealTimeGraph1")->trigger();
    EXPECT_TRUE(action("RealTimeGraph1")->isChecked());
}

TEST_F(RealTimeGraphTest, ExitOffersToSaveAnUnsavedRecordingAndCancelStays) {
    start();
    runWith("5", "0.2");
    platform.advance(1200);
    answers = {Answer::Cancel};
    action("Exit1")->trigger();
    EXPECT_EQ(questions.last(), "Save Real-Time Graph ?");
    // Cancel must stop the whole exit, not just the closing of the graph: the main window stays as
    // well.
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(graph(), nullptr);

    answers = {Answer::No};
    action("Exit1")->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(RealTimeGraphTest, ASavedRecordingClosesWithoutAsking) {
    start();
    runWith("3", "0.2");
    platform.advance(2000);
    mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(graph()->parentWidget()));

    // No file chosen, the line range cancelled, or an extension that is
    // no graph kind: nothing saved, the prompt still comes.
    for (const QString &name : {QString(), dir.filePath("run.txt"), dir.filePath("run.dat")}) {
        savedAs = name;
        // Only the text name leads to the line range, so only that round prepares an answer for
        // it; BitBtn2 cancels.
        if (name.endsWith(".txt"))
            whenShown<TfrmScope>(
                [](TfrmScope &range) { ui<QPushButton>(range, "BitBtn2")->click(); });
        action("Save1")->trigger();
        answers = {Answer::Cancel};
        questions.clear();
        EXPECT_FALSE(graph()->parentWidget()->close()) << name.toStdString();
        // The list was cleared just before closing, so this also shows that the question came
        // exactly once.
        EXPECT_EQ(questions, QStringList{"Save Real-Time Graph ?"}) << name.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("run.txt")));
    // Nor does any of them count as a recent file.
    EXPECT_TRUE(window->program().settings.recentFiles.isEmpty());

    savedAs = dir.filePath("run.txt");
    // BitBtn1 accepts the range as the dialog offers it, which covers the whole recording and so
    // counts as saving it.
    whenShown<TfrmScope>([](TfrmScope &range) { ui<QPushButton>(range, "BitBtn1")->click(); });
    action("Save1")->trigger();
    ASSERT_TRUE(QFile::exists(savedAs));
    EXPECT_EQ(window->program().settings.recentFiles, QStringList{savedAs});
    // The number of questions before closing is compared with the number after it; an equal count
    // means that no prompt came.
    const int asked = questions.size();
    EXPECT_TRUE(graph()->parentWidget()->close());
    EXPECT_EQ(questions.size(), asked);
}

// The weighting comes from the meter's frames (also with the control panel
// closed); switched during the recording, the graph says so, and its graph
// file keeps it.
TEST_F(RealTimeGraphTest, ARecordingWhoseWeightingWasSwitchedSaysSoInItsGraphFile) {
    start();
    panel()->parentWidget()->close();
    meter.state().weightingC = true;
    // Gives frames with the C weighting time to arrive before Run, so that the recording starts as
    // LCeq.
    platform.advance(1000);
    runWith("4", "0.2");
    EXPECT_EQ(ui<QLabel>(graph(), "lblLeq")->text(), "LCeq");
    // Waits for two of the four samples under C, for at most 5000 ms, so that the switch falls
    // inside the recording with samples still to come.
    ASSERT_TRUE(platform.advanceUntil(
        [this] { return window->session().recording().RealTimeCount >= 2; }, 5000));
    meter.state().weightingC = false;
    platform.advance(2000);
    ASSERT_FALSE(window->session().recording().RealTimeRunning);
    // With both weightings in one recording, neither letter would be true of the figures, so the
    // names carry none.
    EXPECT_EQ(ui<QLabel>(graph(), "lblLeq")->text(), "Leq");
    EXPECT_EQ(ui<QLabel>(graph(), "lblSEL")->text(), "SEL");
    const auto weightingRow = [](const TfrmGraph &g) {
        for (const auto &row : g.reportFigures().statistics)
            if (row.first == "Weighting")
                return row.second;
        // A text of its own for a missing row, so a failed comparison tells it from a row that is
        // empty.
        return QString("(none)");
    };
    EXPECT_EQ(weightingRow(*graph()), "A and C (switched while recording)");

    savedAs = dir.filePath("switched.ghf");
    mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(graph()->parentWidget()));
    action("Save1")->trigger();
    QByteArray block;
    ASSERT_EQ(GraphFile::load(savedAs, block), GraphFile::LoadResult::Ok);
    // A new chart that has seen no recording, so Mixed can only have come from the saved block.
    Chart reopened;
    ASSERT_TRUE(reopened.restoreState(block));
    EXPECT_EQ(reopened.weighting(), Weighting::Mixed);
}

TEST_F(RealTimeGraphTest, AGraphSavedAtItsClosePromptIsARecentFile) {
    start();
    runWith("5", "0.2");
    platform.advance(1200);
    savedAs = dir.filePath("closing.ghf");
    // One reply is enough: Yes leads straight to the file dialog, and a .ghf name needs no line
    // range.
    answers = {Answer::Yes};
    EXPECT_TRUE(graph()->parentWidget()->close());
    ASSERT_TRUE(QFile::exists(savedAs));
    EXPECT_EQ(window->program().settings.recentFiles, QStringList{savedAs});
}

// Some of the recording's lines saved are not the recording saved; lines
// that hold no point write nothing, say so and leave the file there alone.
TEST_F(RealTimeGraphTest, ARangeOfTheRecordingIsNotTheRecordingSaved) {
    start();
    runWith("3", "0.2");
    platform.advance(2000);
    ASSERT_EQ(ui<QLabel>(graph(), "txtDataNo")->text(), "3");
    mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(graph()->parentWidget()));
    const auto saveLines = [this](const QString &name, const QString &from, const QString &to) {
        savedAs = name;
        whenShown<TfrmScope>([from, to](TfrmScope &range) {
            // radNo makes the dialog use the two line numbers rather than the whole graph. Lines
            // count from 1, both ends included: 2 to 3 writes two lines.
            ui<QRadioButton>(range, "radNo")->setChecked(true);
            ui<QLineEdit>(range, "edtSelFrom")->setText(from);
            ui<QLineEdit>(range, "edtSelTo")->setText(to);
            ui<QPushButton>(range, "BitBtn1")->click();
        });
        action("Save1")->trigger();
    };
    const auto closeAsks = [this] {
        // Cancel keeps the graph open, so this can be asked again after each save. It is true only
        // if the close was refused and the one question was the save prompt.
        answers = {Answer::Cancel};
        questions.clear();
        return graph() && !graph()->parentWidget()->close() &&
               questions == QStringList{"Save Real-Time Graph ?"};
    };
    const auto contents = [](const QString &name) {
        QFile file(name);
        // "(none)" contains no line feed, so a file that was not written counts as zero lines and
        // never equals the kept text.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };

    const QString part = dir.filePath("part.txt");
    // One range leaves out the first sample and the other the last; either gap must keep the
    // recording unsaved. Both write the same file, which must hold two lines each time and appear
    // once in the recent files.
    for (const auto &[from, to] : {std::pair{"2", "3"}, std::pair{"1", "2"}}) {
        saveLines(part, from, to);
        EXPECT_EQ(contents(part).count('\n'), 2) << from;
        EXPECT_EQ(window->program().settings.recentFiles, QStringList{part}) << from;
        EXPECT_TRUE(closeAsks()) << from;
    }

    // 2,000 lines, three of them with data.
    const QString old = dir.filePath("old.txt");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept\r\n");
    }
    // 4 begins just after the last sample, and 2500 lies beyond all 2,000 lines. The dialog
    // accepts both, so it is the save that must find them empty before it touches the file.
    for (const auto &[from, to] : {std::pair{"4", "10"}, std::pair{"2500", "3000"}}) {
        messages.clear();
        saveLines(old, from, to);
        EXPECT_EQ(messages, QStringList{"There is no data in the chosen lines: " +
                                        QDir::toNativeSeparators(old) + " was not written."})
            << from;
        EXPECT_EQ(contents(old), "kept\r\n") << from;
        EXPECT_TRUE(closeAsks()) << from;
    }

    // Lines 1 to 3 hold every point recorded: the recording is saved.
    saveLines(dir.filePath("all.txt"), "1", "3");
    EXPECT_EQ(contents(dir.filePath("all.txt")).count('\n'), 3);
    questions.clear();
    // No reply is queued and the default would be No, so the empty list of questions is what
    // proves that nothing was asked.
    EXPECT_TRUE(graph()->parentWidget()->close());
    EXPECT_TRUE(questions.isEmpty());
}

// Yes to a question that offers to save, and then no save: a cancelled file
// dialog or line range, a write that failed. The recording stays, in its
// window and in the program; Run does not clear it.
TEST_F(RealTimeGraphTest, YesWithASaveThatDidNotHappenKeepsTheRecording) {
    start();
    runWith("3", "0.2");
    platform.advance(2000);
    // Each case is tried twice, by closing the graph and by Exit, as both offer to save and both
    // must stay when no file results.
    const struct {
        const char *what;
        QString file;
        bool rangeCancelled;
    } cases[] = {
        {"dialog cancelled", QString(), false},
        {"range cancelled", dir.filePath("r.txt"), true},
        {"write failed", dir.filePath("no/such/folder/r.ghf"), false},
    };
    for (const auto &c : cases) {
        savedAs = c.file;
        if (c.rangeCancelled)
            whenShown<TfrmScope>(
                [](TfrmScope &range) { ui<QPushButton>(range, "BitBtn2")->click(); });
        answers = {Answer::Yes};
        EXPECT_FALSE(graph()->parentWidget()->close()) << c.what;
        ASSERT_NE(graph(), nullptr) << c.what;

        savedAs = c.file;
        // The answer prepared for the close prompt has been used up, so the range dialog that Exit
        // brings needs another.
        if (c.rangeCancelled)
            whenShown<TfrmScope>(
                [](TfrmScope &range) { ui<QPushButton>(range, "BitBtn2")->click(); });
        answers = {Answer::Yes};
        action("Exit1")->trigger();
        EXPECT_TRUE(window->isVisible()) << c.what;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("r.txt")));

    bool setupShown = false;
    // The setup dialog is not expected. If it did open, this would note it and reject it, so that
    // the test fails instead of waiting in a modal dialog.
    whenShown<TfrmSetupRealTime>([&setupShown](TfrmSetupRealTime &setup) {
        setupShown = true;
        setup.reject();
    });
    // An empty name makes the file dialog count as cancelled, so Run gets a Yes that saved
    // nothing.
    savedAs.clear();
    answers = {Answer::Yes};
    button("btnRun")->click();
    EXPECT_FALSE(setupShown);
    EXPECT_EQ(ui<QLabel>(graph(), "txtDataNo")->text(), "3");
    // The field could keep its text while the chart was emptied, so the time of the third sample
    // is read from the chart itself.
    EXPECT_EQ(chartOf(graph()).x(0, 2) != 0.0, true);

    // Saved whole at the question, the window goes.
    savedAs = dir.filePath("kept.ghf");
    answers = {Answer::Yes};
    // The same reply as in the failed cases now closes the window, because this time the file is
    // written.
    EXPECT_TRUE(graph()->parentWidget()->close());
    EXPECT_TRUE(QFile::exists(savedAs));
}

TEST_F(RealTimeGraphTest, ClearEmptiesTheStoppedGraphAndTakesOffTheNotes) {
    start();
    runWith("2", "0.2");
    platform.advance(1500); // two samples end the recording
    ASSERT_EQ(chartOf(graph()).points(), 2);
    lx742::ChartAnnotations store(chartOf(graph()));
    const double x = chartOf(graph()).x(0, 0);
    // addCross returns the number under which the chart holds the note, here 5, and the checks
    // below use it. The note is placed at the time of the first sample.
    EXPECT_EQ(window->program().annotations.addCross(store, x, 60), 5);
    EXPECT_TRUE(chartOf(graph()).isGraphAnnotationShown(5));

    ui<QToolButton>(graph(), "tbntClr")->click();
    // points() is the room in the chart, not the number of samples: after Clear it is 200 with the
    // first point null, while RealTimeCount is 0.
    EXPECT_EQ(chartOf(graph()).points(), 200);
    EXPECT_TRUE(chartOf(graph()).isNull(0, 0));
    // Moved out of the time range, to X 0 and Y 0.
    EXPECT_EQ(chartOf(graph()).graphAnnotation(5).x, 0.0);
    EXPECT_EQ(chartOf(graph()).graphAnnotation(5).y, 0.0);
    EXPECT_EQ(window->program().annotations.AnnotationCount, 3);
    EXPECT_EQ(window->session().recording().RealTimeCount, 0);
}

TEST_F(RealTimeGraphTest, AStoredRatePastTheListIsShownAndRecorded) {
    // Written before start(), so that the window finds the rate when it comes up.
    store.setValue("RealTimeRate", 45.0);
    start();
    QComboBox *list = ui<QComboBox>(graph(), "txtSamplingRate");
    // The expected text is made with the same locale, as the decimal sign may be a comma.
    const QString shown = QLocale().toString(45.0, 'f', 1);
    EXPECT_EQ(list->currentText(), shown);

    // Run starts from the list's text: the setup offers the stored rate.
    QString offered;
    // runWith() would overwrite the rate, so the dialog is answered here without touching it: its
    // text is noted and then accepted.
    whenShown<TfrmSetupRealTime>([&offered](TfrmSetupRealTime &setup) {
        offered = ui<QComboBox>(setup, "txtRate")->currentText();
        ui<QPushButton>(setup, "btnOpenSingleSet")->click();
    });
    button("btnRun")->click();
    EXPECT_EQ(offered, shown);
    EXPECT_TRUE(window->session().recording().RealTimeRunning);
    EXPECT_FLOAT_EQ(window->session().recording().RealTimeRate, 45.0f);
    EXPECT_EQ(list->currentText(), shown);
}

TEST_F(RealTimeGraphTest, EveryStopPutsTheCursorsOnTheSamplesJustTaken) {
    start();
    // 50.0 in the first run and 60.0 in the second tell from a field's value which run it
    // describes.
    meter.state().reading = 500;
    runWith("3", "0.2");
    platform.advance(2000);
    ASSERT_EQ(ui<QLabel>(graph(), "txtDataNo")->text(), "3");
    EXPECT_EQ(ui<QLabel>(graph(), "txtCursorA")->text(), "50.0");
    const double firstA = chartOf(graph()).lineCursor(0).x;

    // The same count again: the thumbs land where they were.
    meter.state().reading = 600;
    // No discards the first recording without saving and goes on to the setup dialog.
    answers = {Answer::No};
    runWith("3", "0.2");
    // The cursor fields are blank while the second run is going on. Thumbs that land on 1 and 2
    // again do not move, so the fields must be filled without relying on such a move.
    EXPECT_TRUE(ui<QLabel>(graph(), "txtCursorA")->text().isEmpty());
    platform.advance(2000);
    ASSERT_EQ(ui<QLabel>(graph(), "txtDataNo")->text(), "3");
    for (const char *field : {"txtCursorA", "txtCursorB", "txtMaxAB", "txtAvgAB"})
        EXPECT_EQ(ui<QLabel>(graph(), field)->text(), "60.0") << field;
    // Thumbs 1 and 2 stand for the second and third sample, so the line cursors must have the
    // times of those samples.
    EXPECT_DOUBLE_EQ(chartOf(graph()).lineCursor(0).x, chartOf(graph()).x(0, 1));
    EXPECT_DOUBLE_EQ(chartOf(graph()).lineCursor(1).x, chartOf(graph()).x(0, 2));
    // The level alone would not show that the cursor moved in time; its X must be later than in
    // the first run.
    EXPECT_GT(chartOf(graph()).lineCursor(0).x, firstA);
}

TEST_F(RealTimeGraphTest, ACountOfZeroStopsAtTheFirstFrameWithNothingToShow) {
    start();
    // Zero is accepted as a count, unlike blanks: the recording starts and ends without a sample.
    runWith("0", "0.2");
    platform.advance(1000);
    EXPECT_TRUE(button("btnRun")->isEnabled());
    EXPECT_EQ(chartOf(graph()).points(), 0);
    // The overall average falls back to 0.0, while the fields that depend on the cursors stay
    // blank because there is no sample to put a cursor on.
    EXPECT_EQ(ui<QLabel>(graph(), "txtAvgAll")->text(), "0.0");
    EXPECT_TRUE(ui<QLabel>(graph(), "txtCursorA")->text().isEmpty());
    EXPECT_TRUE(ui<QLabel>(graph(), "txtAvgAB")->text().isEmpty());
}

} // namespace
