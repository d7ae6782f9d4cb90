#pragma once

namespace lx742 {

// How a writer shows its progress and learns that the user cancelled. The
// progress window implements it.
class WriteProgress {
public:
    virtual ~WriteProgress() = default;
    // Before the first line: the bar's maximum.
    virtual void start(int steps) { (void)steps; }
    // One line written.
    virtual void advance() = 0;
    // Asked after each line; pending events may be processed here.
    virtual bool cancelRequested() = 0;
};

} // namespace lx742
