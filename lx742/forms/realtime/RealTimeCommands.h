#pragma once

#include "realtime/RealTimeRecording.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QMdiSubWindow;
class TfrmGraph;
class TfrmMain;

namespace lx742 {
class ChartPoints;
}

// The real-time graph and its commands: opening it, Run with its setup,
// Stop, Clear, the sampling-rate list and the close prompt. The recording's
// rules are the session's recording model; this turns its outcomes into the
// window's fields, buttons and messages.
class RealTimeCommands : public QObject {
    Q_OBJECT
public:
    explicit RealTimeCommands(TfrmMain &main);
    ~RealTimeCommands() override;

    TfrmGraph *RealTimeGraph() const { return graph_; }
    QMdiSubWindow *frame() const { return frame_; }
    void OpenRealTimeGraph();
    void btnRunClick();
    void btnStopClick();

private:
    void tbntClrClick();
    void txtSamplingRateChange(int item);
    bool closeQuery();
    void graphClosed();
    void showSample(const lx742::RealTimeRecording::SampleResult &result);
    void showStop(const lx742::RealTimeRecording::StopResult &result);
    void selectRateItem();
    double now() const;
    lx742::RealTimeRecording &recording();

    TfrmMain &main_;
    QPointer<TfrmGraph> graph_;
    QMdiSubWindow *frame_ = nullptr;
    std::unique_ptr<lx742::ChartPoints> points_;
};
