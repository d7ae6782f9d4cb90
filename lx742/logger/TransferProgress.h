#pragma once

namespace lx742 {

// What a block transfer tells the window that shows it. The default bodies
// let tests implement only what they watch.
class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    // The "Information" window of a download: shown while the link is being
    // paused and drained and the size is read, closed when the transfer
    // begins or the download ends before it.
    virtual void preparing(bool shown) { (void)shown; }
    // The transfer of totalBytes begins (the download's progress window opens).
    virtual void started(int totalBytes) { (void)totalBytes; }
    // A good block arrived; bytes is the count received so far.
    virtual void received(int bytes) { (void)bytes; }
    // Runs the pending window events. The transfer calls it after every block
    // and at least every 100 ms while it waits, as do the preparations of the
    // download and the recall. True: the user asked to stop.
    virtual bool processEvents() { return false; }
    // The transfer is over (the progress window closes).
    virtual void finished() {}
};

} // namespace lx742
