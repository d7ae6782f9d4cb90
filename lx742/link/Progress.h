#pragma once

namespace lx742 {

// How long work shows how far it has come and learns that the user wants it
// stopped: a file written or read line by line, a graph filled row by row,
// the logger's block transfers. Each front end adapts it: the windows'
// progress windows, the terminal's progress line. The default bodies let an
// adapter implement only what it shows.
class Progress {
public:
    virtual ~Progress() = default;
    // A stage of unknown length before the counted work (the download's
    // "Information" window while the link is prepared): shown, then taken
    // away before the counted work begins or when the work ends before it.
    virtual void preparing(bool shown) { (void)shown; }
    // The counted work begins: total steps (lines, rows, bytes).
    virtual void started(int total) { (void)total; }
    // position steps are done.
    virtual void advanced(int position) { (void)position; }
    // Asked after every step and at least every 100 ms of a long wait;
    // pending events may run here. True: the user asked to stop.
    virtual bool cancelRequested() { return false; }
    // The counted work is over, however it ended.
    virtual void finished() {}
};

} // namespace lx742
