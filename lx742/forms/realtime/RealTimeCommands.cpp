/*
 * Runs the real-time graph window on top of the session's recording. User actions arrive from the
 * main window or as signals of the graph; they are passed to the recording, and what it returns is
 * turned into figures, messages and button states. Samples take another path: the recording calls
 * an observer set in the constructor, which leads to showSample(). The recording works on the
 * graph's own samples, so it is told when the graph opens and when it closes. Unsaved points are
 * guarded by RealTimeUnsaved, which closeQuery() checks before the window may go.
 */
#include "forms/realtime/RealTimeCommands.h"

#include "forms/common/Messages.h"
#include "forms/common/Workspace.h"
#include "forms/graph/GraphSaving.h"
#include "forms/graph/GraphWindowOpening.h"
#include "forms/graph/Ugraph.h"
#include "forms/realtime/Usetuprealtime.h"
#include "graph/DateTimeValue.h"
#include "graph/GraphText.h"
#include "link/Packets.h"
#include "realtime/SamplingRates.h"
#include "session/MeterSession.h"
#include "session/ProgramState.h"
#include "settings/RecentFiles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>

using namespace lx742;

namespace {
constexpr const char *kCaption = "Real-Time Graph";
} // namespace

// The observer holds this object's address until the destructor takes it back, so the session must
// outlive this object.
RealTimeCommands::RealTimeCommands(ProgramState &program, MeterSession &session,
                                   Workspace &workspace, QObject *parent)
    : QObject(parent), program_(program), session_(session), workspace_(workspace) {
    recording().setSampleObserver(
        [this](const RealTimeRecording::SampleResult &result) { showSample(result); });
}

// First no more samples may come in here, then the recording is told that the graph it was given
// is gone.
RealTimeCommands::~RealTimeCommands() {
    recording().setSampleObserver(nullptr);
    recording().graphClosed();
}

RealTimeRecording &RealTimeCommands::recording() {
    return session_.recording();
}

// Date-time values count in days, which is why spans in seconds are divided by kSecondsPerDay
// before they are added to one.
double RealTimeCommands::now() const {
    return toDateTimeValue(session_.platform().now());
}

QWidget *RealTimeCommands::dialogParent() {
    return workspace_.dialogParent();
}

void RealTimeCommands::OpenRealTimeGraph() {
    const double t = now();
    GraphShape shape;
    shape.minX = t;
    // The axis spans the time a full graph takes at the current rate. At 2 seconds a point, 1000
    // points would need 2000 s, or about 0.023 of a day.
    shape.maxX =
        t + double(recording().RealTimeRate) * RealTimeRecording::kGraphPoints / kSecondsPerDay;
    shape.points = RealTimeRecording::kGraphPoints;
    const OpenedGraphWindow opened =
        openGraphWindow(workspace_, {kCaption, GraphRole::RealTime, std::nullopt, shape,
                                     program_.templateReadPath()});
    // The graph is used even when opening reported an error; the text is shown and the set-up goes
    // on.
    graph_ = opened.graph;
    frame_ = qobject_cast<QMdiSubWindow *>(graph_->parentWidget());
    if (!opened.error.isEmpty())
        showMessage(dialogParent(), opened.error);
    graph_->setLevelAxisLabel("dB");
    // Gives the recording the graph's samples to fill, with the same start time as the axis.
    recording().graphOpened(graph_->samples(), t);

    if (RealTimeRecording::rateToItem(recording().RealTimeRate))
        selectRateItem();
    else
        // A rate past the list's last item (one stored by an earlier run)
        // is shown as it is, so that Run, which starts from the list's
        // text, records at that rate.
        recording().SelectedRateItem = graph_->showOtherSamplingRate(
            rateText(recording().RealTimeRate, program_.conventions().locale));
    // Connected only after the rate has been put into the list, so that this first selection does
    // not come back as a choice by the user.
    connect(graph_, &TfrmGraph::samplingRateChosen, this, &RealTimeCommands::txtSamplingRateChange);
    connect(graph_, &TfrmGraph::clearClicked, this, &RealTimeCommands::tbntClrClick);
    // The window asks this before it closes; false keeps it open.
    graph_->closeQuery = [this] { return closeQuery(); };
    connect(graph_, &TfrmGraph::closed, this, &RealTimeCommands::graphClosed);
    emit stateChanged();
}

// A negative item stands for no selection, and the list is then left alone.
void RealTimeCommands::selectRateItem() {
    if (graph_ && recording().SelectedRateItem >= 0)
        graph_->selectSamplingRate(recording().SelectedRateItem);
}

// Goes through up to three stages: settle what happens to points already recorded, ask for rate
// and count, then start. Leaving at any of them starts no run. Without a connected meter nothing
// happens, not even a message.
void RealTimeCommands::btnRunClick() {
    if (!session_.link().MeterConnected)
        return;
    if (graph_) {
        workspace_.showWindow(graph_);
        // No is the one answer that goes straight on and gives up the old points; Yes goes on only
        // after a complete save.
        if (recording().hasRecording()) {
            const Answer answer =
                askQuestion(dialogParent(),
                            "There are datas in Real_Time graph ,it have to reset the graph.\n"
                            "Do you want to save the Real-Time graph ?",
                            Choices::YesNoCancel);
            workspace_.activateChildWindow(graph_);
            if (answer == Answer::Cancel)
                return;
            // The new run clears the graph: one that was to be saved and
            // was not saved whole stays as it is.
            if (answer == Answer::Yes && !saveWhole())
                return;
        }
    } else {
        OpenRealTimeGraph();
    }
    // graph_ is a QPointer and turns null if the window is deleted, for example while the question
    // was open. The setup below reads the rate from the graph.
    if (!graph_)
        return;

    TfrmSetupRealTime setup(dialogParent());
    // The rate goes in before the pace, because setMeterPace() compares the pace with the rate
    // text already in the box. The dialog is still hidden, so neither call recalculates the period
    // text set last.
    setup.setRateText(graph_->samplingRateText());
    setup.setMeterPace(recording().pace().periodMs());
    setup.setPeriodText(recording().initialPeriodText());
    if (setup.exec() != QDialog::Accepted)
        return;
    // The texts go in as typed, and the recording reads them by the program's locale. Both
    // refusals return before the window's list and figures are touched.
    const RealTimeRecording::RunResult result =
        recording().run(setup.rateText(), setup.countText(), program_.conventions().locale, now(),
                        session_.display().lastWeighting);
    if (result.outcome == RealTimeRecording::RunOutcome::InvalidRate) {
        showMessage(dialogParent(), notANumberText(setup.rateText()));
        return;
    }
    if (result.outcome == RealTimeRecording::RunOutcome::InvalidCount) {
        showMessage(dialogParent(), result.countText + " is not valid.\n");
        return;
    }
    selectRateItem();
    graph_->clearFigures();
    // The meter's weighting as the recording starts names its acoustic figures.
    graph_->setWeighting(recording().RealTimeWeighting);
    GraphStatisticTexts texts;
    texts.startTime = timeStampText(recording().StartTime, program_.conventions());
    graph_->showStatistics(texts);
    // Stays off until showStop() enables it again; tbntClrClick() also refuses by itself while a
    // run is on.
    graph_->setClearEnabled(false);
    emit stateChanged();
}

// Called for every sample result, including those that came to nothing. Only the fields that
// changed are filled in texts.
void RealTimeCommands::showSample(const RealTimeRecording::SampleResult &result) {
    if (!graph_ || !result.taken)
        return;
    const Conventions &c = program_.conventions();
    const RealTimeRecording &r = recording();
    GraphStatisticTexts texts;
    // Maximum and minimum are tested separately, since one sample can be both.
    if (result.newMaximum) {
        texts.max = levelText(r.RealTimeMax, c.locale);
        texts.maxTime = timeStampText(r.RealTimeMaxTime, c);
    }
    if (result.newMinimum) {
        texts.min = levelText(r.RealTimeMin, c.locale);
        texts.minTime = timeStampText(r.RealTimeMinTime, c);
    }
    texts.dataNo = QString::number(r.RealTimeCount);
    graph_->showStatistics(texts);
    if (result.weightingChanged)
        graph_->setWeighting(r.RealTimeWeighting);
    // The recording can end a run by itself with this sample. The result then carries the same
    // figures Stop() returns, and the steps are those of btnStopClick().
    if (result.stopped) {
        emit stateChanged();
        showStop(result.stop);
    }
}

void RealTimeCommands::btnStopClick() {
    const RealTimeRecording::StopResult result = recording().Stop(now());
    emit stateChanged();
    showStop(result);
}

// Shared ending for a run stopped by the user and one that ended itself. The average is shown only
// here, not with each sample.
void RealTimeCommands::showStop(const RealTimeRecording::StopResult &result) {
    if (!graph_ || !result.graphExists)
        return;
    workspace_.showWindow(graph_);
    graph_->setClearEnabled(true);
    GraphStatisticTexts texts;
    texts.avgAll = levelText(result.average, program_.conventions().locale);
    graph_->showStatistics(texts);
    graph_->placeSlider(result.slider);
    graph_->refreshChart();
}

void RealTimeCommands::tbntClrClick() {
    if (!graph_ || recording().RealTimeRunning)
        return;
    const double t = now();
    GraphShape shape;
    shape.minX = t;
    shape.maxX = t + RealTimeRecording::kClearedSpanSeconds / kSecondsPerDay;
    shape.points = RealTimeRecording::kClearedPoints;
    // As on opening, a template error is reported but does not stop the clearing. Axis and
    // recording both restart from the same t.
    if (const QString error = graph_->prepare(shape, program_.templateReadPath()); !error.isEmpty())
        showMessage(dialogParent(), error);
    recording().Clear(t);
    graph_->clearUserAnnotations();
}

void RealTimeCommands::txtSamplingRateChange(int item, const QString &text) {
    const RealTimeRecording::RateChange change =
        recording().samplingRateChanged(item, text, program_.conventions().locale);
    if (change == RealTimeRecording::RateChange::RefusedWhileRunning) {
        // The list is set back before the message appears, so it already shows the rate in use
        // while the user reads.
        selectRateItem();
        showMessage(dialogParent(), "Can not change Sampling Rate while Real-Time is running.");
    }
}

// The test for null matters when no graph is open: a null window would otherwise equal the null
// graph_.
void RealTimeCommands::graphSaved(QWidget *window) {
    if (window && window == graph_)
        recording().RealTimeUnsaved = false;
}

bool RealTimeCommands::closeQuery() {
    if (!recording().RealTimeUnsaved)
        return true;
    const Answer answer =
        askQuestion(dialogParent(), "Save Real-Time Graph ?", Choices::YesNoCancel);
    if (answer == Answer::Cancel)
        return false;
    // Yes and a save that failed, was cancelled or wrote only some of the
    // points: the window stays open rather than lose the recording.
    if (answer == Answer::Yes && !saveWhole())
        return false;
    // After No the points count as given up, so a second query during the same closing does not
    // ask again.
    recording().RealTimeUnsaved = false;
    return true;
}

bool RealTimeCommands::saveWhole() {
    if (!graph_)
        return false;
    QString saved;
    const bool whole = SaveGraphAs(dialogParent(), *graph_, program_, session_.platform(), &saved);
    addRecentFile(program_.settings.recentFiles, saved);
    if (whole)
        recording().RealTimeUnsaved = false;
    return whole;
}

// The recording is told first, as it was given the samples of this window. frame_ is a plain
// pointer and has to be cleared by hand. The signal comes last, so that listeners already find no
// graph.
void RealTimeCommands::graphClosed() {
    recording().graphClosed();
    graph_ = nullptr;
    frame_ = nullptr;
    emit stateChanged();
}
