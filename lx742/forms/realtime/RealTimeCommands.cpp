#include "forms/realtime/RealTimeCommands.h"

#include "forms/graph/ChartPoints.h"
#include "forms/graph/GraphPreparation.h"
#include "forms/graph/GraphSaving.h"
#include "forms/shell/Messages.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/graph/Ugraph.h"
#include "forms/shell/Umain.h"
#include "forms/realtime/Usetuprealtime.h"
#include "graph/DateTimeValue.h"
#include "graph/GraphText.h"
#include "session/MeterSession.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

using namespace lx742;

namespace {
constexpr const char *kCaption = "Real-Time Graph";
} // namespace

RealTimeCommands::RealTimeCommands(TfrmMain &main) : QObject(&main), main_(main) {
    recording().setSampleObserver(
        [this](const RealTimeRecording::SampleResult &result) { showSample(result); });
}

RealTimeCommands::~RealTimeCommands() {
    recording().setSampleObserver(nullptr);
    recording().graphClosed();
}

RealTimeRecording &RealTimeCommands::recording() {
    return main_.session().recording();
}

double RealTimeCommands::now() const {
    return toDateTimeValue(main_.session().platform().now());
}

void RealTimeCommands::OpenRealTimeGraph() {
    graph_ = main_.newGraphWindow(kCaption);
    frame_ = qobject_cast<QMdiSubWindow *>(graph_->parentWidget());
    main_.updateMenus();
    graph_->showClearButton(true);
    points_ = std::make_unique<ChartPoints>(*graph_->Chart1);

    const double t = now();
    GraphShape shape;
    shape.minX = t;
    shape.maxX =
        t + double(recording().RealTimeRate) * RealTimeRecording::kGraphPoints / kSecondsPerDay;
    shape.points = RealTimeRecording::kGraphPoints;
    if (const QString error = PrepareGraph(*graph_->Chart1, shape); !error.isEmpty())
        showMessage(&main_, error);
    ChartSettings s = graph_->Chart1->settings();
    s.yAxisLabel = "dB";
    graph_->Chart1->setSettings(s);
    recording().graphOpened(*points_, t);

    // Only here may the user pick the rate, and only from the list.
    graph_->txtSamplingRate->setEditable(false);
    graph_->pnlSamplingRate->setEnabled(true);
    selectRateItem();
    connect(graph_->txtSamplingRate, &QComboBox::activated, this,
            &RealTimeCommands::txtSamplingRateChange);
    connect(graph_->tbntClr, &QToolButton::clicked, this, &RealTimeCommands::tbntClrClick);
    graph_->closeQuery = [this] { return closeQuery(); };
    connect(graph_, &TfrmGraph::closed, this, &RealTimeCommands::graphClosed);
}

void RealTimeCommands::selectRateItem() {
    if (graph_ && recording().SelectedRateItem >= 0) {
        const QSignalBlocker blocker(graph_->txtSamplingRate);
        graph_->txtSamplingRate->setCurrentIndex(recording().SelectedRateItem);
    }
}

void RealTimeCommands::btnRunClick() {
    if (!main_.session().link().MeterConnected)
        return;
    if (graph_) {
        frame_->showNormal();
        if (recording().hasRecording()) {
            const Answer answer =
                askQuestion(&main_,
                            "There are datas in Real_Time graph ,it have to reset the graph.\n"
                            "Do you want to save the Real-Time graph ?",
                            Choices::YesNoCancel);
            main_.mdiArea->setActiveSubWindow(frame_);
            if (answer == Answer::Cancel)
                return;
            if (answer == Answer::Yes)
                SaveGraphAs(&main_, *graph_->Chart1, main_.program());
        }
    } else {
        OpenRealTimeGraph();
    }
    if (!graph_)
        return;

    TfrmSetupRealTime setup(&main_);
    setup.txtRate->setEditText(graph_->txtSamplingRate->currentText());
    setup.edtPeriod->setText(recording().initialPeriodText());
    if (setup.exec() != QDialog::Accepted)
        return;
    const RealTimeRecording::RunResult result =
        recording().run(setup.txtRate->currentText(), setup.edtRealTimeNo->text(),
                        main_.program().conventions().locale, now());
    if (result.outcome == RealTimeRecording::RunOutcome::InvalidRate) {
        showMessage(&main_, notANumberText(setup.txtRate->currentText()));
        return;
    }
    if (result.outcome == RealTimeRecording::RunOutcome::InvalidCount) {
        showMessage(&main_, result.countText + " is not valid.\n");
        return;
    }
    selectRateItem();
    for (QLabel *field :
         {graph_->txtAvgAll, graph_->txtMax, graph_->txtMin, graph_->txtMaxTime, graph_->txtMinTime,
          graph_->txtCursorA, graph_->txtCursorATime, graph_->txtCursorB, graph_->txtCursorBTime,
          graph_->txtMaxAB, graph_->txtMaxABTime, graph_->txtMinAB, graph_->txtMinABTime,
          graph_->txtAvgAB})
        field->clear();
    graph_->txtStartTime->setText(
        timeStampText(recording().StartTime, main_.program().conventions()));
    graph_->tbntClr->setEnabled(false);
    main_.updateMenus();
}

void RealTimeCommands::showSample(const RealTimeRecording::SampleResult &result) {
    if (!graph_ || !result.taken)
        return;
    const Conventions &c = main_.program().conventions();
    const RealTimeRecording &r = recording();
    if (result.newMaximum) {
        graph_->txtMax->setText(levelText(r.RealTimeMax, c.locale));
        graph_->txtMaxTime->setText(timeStampText(r.RealTimeMaxTime, c));
    }
    if (result.newMinimum) {
        graph_->txtMin->setText(levelText(r.RealTimeMin, c.locale));
        graph_->txtMinTime->setText(timeStampText(r.RealTimeMinTime, c));
    }
    graph_->txtDataNo->setText(QString::number(r.RealTimeCount));
    if (result.stopped) {
        main_.updateMenus();
        showStop(result.stop);
    }
}

void RealTimeCommands::btnStopClick() {
    const RealTimeRecording::StopResult result = recording().Stop(now());
    main_.updateMenus();
    showStop(result);
}

void RealTimeCommands::showStop(const RealTimeRecording::StopResult &result) {
    if (!graph_ || !result.graphExists)
        return;
    frame_->showNormal();
    graph_->tbntClr->setEnabled(true);
    graph_->txtAvgAll->setText(levelText(result.average, main_.program().conventions().locale));
    graph_->Slider1->setRange(result.slider.minimum, result.slider.maximum);
    graph_->Slider1->setValue1(result.slider.value1);
    graph_->Slider1->setValue2(result.slider.value2);
    graph_->Chart1->refresh();
}

void RealTimeCommands::tbntClrClick() {
    if (!graph_ || recording().RealTimeRunning)
        return;
    const double t = now();
    GraphShape shape;
    shape.minX = t;
    shape.maxX = t + RealTimeRecording::kClearedSpanSeconds / kSecondsPerDay;
    shape.points = RealTimeRecording::kClearedPoints;
    if (const QString error = PrepareGraph(*graph_->Chart1, shape); !error.isEmpty())
        showMessage(&main_, error);
    recording().Clear(t);
    graph_->clearUserAnnotations();
}

void RealTimeCommands::txtSamplingRateChange(int item) {
    const RealTimeRecording::RateChange change = recording().samplingRateChanged(
        item, graph_->txtSamplingRate->itemText(item), main_.program().conventions().locale);
    if (change == RealTimeRecording::RateChange::RefusedWhileRunning) {
        selectRateItem();
        showMessage(&main_, "Can not change Sampling Rate while Real-Time is running.");
    }
}

bool RealTimeCommands::closeQuery() {
    if (!recording().RealTimeUnsaved)
        return true;
    const Answer answer = askQuestion(&main_, "Save Real-Time Graph ?", Choices::YesNoCancel);
    if (answer == Answer::Cancel)
        return false;
    recording().RealTimeUnsaved = false;
    if (answer == Answer::Yes && graph_)
        SaveGraphAs(&main_, *graph_->Chart1, main_.program());
    return true;
}

void RealTimeCommands::graphClosed() {
    recording().graphClosed();
    points_.reset();
    graph_ = nullptr;
    frame_ = nullptr;
    main_.updateMenus();
}
