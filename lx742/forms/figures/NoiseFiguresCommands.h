#pragma once

#include <QPointer>

class TfrmGraph;
class TfrmNoiseFigures;
class Workspace;

namespace lx742 {
class ProgramState;
}

// The Noise Figures window: one for the program, showing the figures of the
// graph worked in last.
class NoiseFiguresCommands {
public:
    NoiseFiguresCommands(lx742::ProgramState &program, Workspace &workspace);

    // The menu item: the window, opened or brought to the front, for graph.
    void NoiseFigures1Click(TfrmGraph *graph);
    // A graph became the window worked in: the open window follows it.
    void graphActivated(TfrmGraph *graph);
    // Null while it is not open.
    TfrmNoiseFigures *window() const;

private:
    lx742::ProgramState &program_;
    Workspace &workspace_;
    QPointer<TfrmNoiseFigures> window_;
};
