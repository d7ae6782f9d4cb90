#pragma once

class QWidget;

namespace lx742 {
class Platform;
class ProgramState;
} // namespace lx742

// What a window's Save works with: the parent for its dialogs, the program's
// state (the user's files folder, the conventions, the recent files list, the
// data logger's sets) and the platform, whose event pump lets a long save
// be cancelled.
struct SaveContext {
    QWidget *dialogParent;
    lx742::ProgramState &program;
    lx742::Platform &platform;
};

// A child window that the File menu's Save saves: each kind knows its file
// types and its writer. A file written, whole or in part, goes first in the
// recent files list.
class SavableWindow {
public:
    virtual ~SavableWindow() = default;
    // True only when a graph's points were saved whole.
    virtual bool save(const SaveContext &context) = 0;
};
