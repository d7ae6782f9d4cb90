#pragma once

#include "realtime/RealTimeRecording.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QMdiSubWindow;
class TfrmGraph;
class Workspace;

namespace lx742 {
class MeterSession;
class ProgramState;
} // namespace lx742

// The real-time graph and its commands: opening it, Run with its setup,
// Stop, Clear, the sampling-rate list and the close prompt. The recording's
// rules are the session's recording model; this turns its outcomes into the
// window's figures and messages. Menus and buttons are the main window's:
// it hears of every change of state through stateChanged().
class RealTimeCommands : public QObject {
    Q_OBJECT
public:
    RealTimeCommands(lx742::ProgramState &program, lx742::MeterSession &session,
                     Workspace &workspace, QObject *parent = nullptr);
    ~RealTimeCommands() override;

    TfrmGraph *RealTimeGraph() const { return graph_; }
    QMdiSubWindow *frame() const { return frame_; }
    void OpenRealTimeGraph();
    void btnRunClick();
    void btnStopClick();
    // window's points were saved: when it is the real-time graph, its
    // recording no longer counts as unsaved.
    void graphSaved(QWidget *window);

signals:
    // The recording started or stopped, or the graph opened or closed.
    void stateChanged();

private:
    void tbntClrClick();
    void txtSamplingRateChange(int item, const QString &text);
    bool closeQuery();
    // Save As for the graph; true, and the recording saved, only when every point was written.
    bool saveWhole();
    void graphClosed();
    void showSample(const lx742::RealTimeRecording::SampleResult &result);
    void showStop(const lx742::RealTimeRecording::StopResult &result);
    void selectRateItem();
    double now() const;
    lx742::RealTimeRecording &recording();

    QWidget *dialogParent();

    lx742::ProgramState &program_;
    lx742::MeterSession &session_;
    Workspace &workspace_;
    QPointer<TfrmGraph> graph_;
    QMdiSubWindow *frame_ = nullptr;
};
