#include "forms/figures/NoiseFiguresCommands.h"

#include "forms/common/Workspace.h"
#include "forms/figures/Unoisefigures.h"

NoiseFiguresCommands::NoiseFiguresCommands(lx742::ProgramState &program, Workspace &workspace)
    : program_(program), workspace_(workspace) {}

void NoiseFiguresCommands::NoiseFigures1Click(TfrmGraph *graph) {
    if (!window_) {
        window_ = new TfrmNoiseFigures(program_);
        workspace_.addWindow(*window_);
    }
    window_->setGraph(graph);
    workspace_.showWindow(window_);
    workspace_.activateChildWindow(window_);
}

void NoiseFiguresCommands::graphActivated(TfrmGraph *graph) {
    if (window_ && graph)
        window_->setGraph(graph);
}

TfrmNoiseFigures *NoiseFiguresCommands::window() const {
    return window_;
}
