/*
 * Keeps a single Noise Figures window, built on the first click and reused after that. The
 * QPointer turns null when the window is destroyed, so the next click builds and places a new one.
 */
#include "forms/figures/NoiseFiguresCommands.h"

#include "forms/common/Workspace.h"
#include "forms/figures/Unoisefigures.h"

#include <algorithm>

NoiseFiguresCommands::NoiseFiguresCommands(lx742::ProgramState &program, Workspace &workspace)
    : program_(program), workspace_(workspace) {}

void NoiseFiguresCommands::NoiseFigures1Click(TfrmGraph *graph) {
    if (!window_) {
        window_ = new TfrmNoiseFigures(program_);
        workspace_.addWindow(*window_);
        // At the right of the area, over as little of the graph as fits.
        const QSize area = workspace_.areaSize();
        // The parent is the frame only once addWindow has put the window into the area, so this
        // must come after it.
        QWidget *frame = window_->parentWidget();
        // In an area 1000 wide, a frame 400 wide goes to x 600; a wider frame is cut to the area
        // and starts at 0.
        const QSize size = frame->size().boundedTo(area);
        workspace_.placeWindow(window_,
                               QRect(QPoint(std::max(0, area.width() - size.width()), 0), size));
    }
    window_->setGraph(graph);
    workspace_.showWindow(window_);
    workspace_.activateChildWindow(window_);
}

// A null graph leaves the window on the graph it already shows.
void NoiseFiguresCommands::graphActivated(TfrmGraph *graph) {
    if (window_ && graph)
        window_->setGraph(graph);
}

TfrmNoiseFigures *NoiseFiguresCommands::window() const {
    return window_;
}
