/*
 * Plays the meter as a set of timed events on one millisecond clock. Bytes from the line are
 * queued with their arrival times, and advanceTo runs what is due: bytes grow into packets,
 * packets change the display state, the memory or the stream, and answers wait in outbox_ until
 * their time. An active transfer sees a packet first, then a pending clock setting, then the setup
 * commands, then the plain codes. Time stands still between calls, so the owner must keep calling
 * advanceTo.
 */
#include "SimulatedMeter.h"

#include <algorithm>

namespace lx742::sim {

namespace {
// How long after SetClock its data packet is accepted: with SetClock heard at 1000 ms, up to and
// including 4000 ms.
constexpr qint64 kClockDataWindowMs = 3000;
constexpr int kWanderLow = 300;
constexpr int kWanderHigh = 1200;
// The intervals the INTV key steps through, in seconds.
constexpr int kIntervalSteps[] = {1, 2, 5, 10, 30, 60};

// The text is padded with zeros to the five argument bytes, so "tc" matches only 't' 'c' 0 0 0.
bool argsAre(const CommandPacket &p, const char *text) {
    for (int i = 0; i < 5; ++i) {
        const std::uint8_t want = *text ? std::uint8_t(*text++) : 0;
        if (p.bytes[2 + i] != want)
            return false;
    }
    return true;
}

bool argsZero(const CommandPacket &p) {
    return argsAre(p, "");
}

bool isBcd(std::uint8_t b) {
    return (b >> 4) < 10 && (b & 0x0F) < 10;
}

// A clock data packet (02 YY MM DD hh mm ss 03) that forms a real date and time.
QDateTime clockData(const CommandPacket &p) {
    for (int i = 1; i <= 6; ++i)
        if (!isBcd(p.bytes[i]))
            return {};
    const QDate d(2000 + bcdToInt(p.bytes[1]), bcdToInt(p.bytes[2]), bcdToInt(p.bytes[3]));
    const QTime t(bcdToInt(p.bytes[4]), bcdToInt(p.bytes[5]), bcdToInt(p.bytes[6]));
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}
} // namespace

SimulatedMeter::SimulatedMeter(QDateTime clockAtZero, quint32 seed)
    : clockAtZero_(std::move(clockAtZero)) {
    setSeed(seed);
}

// ---- event machine --------------------------------------------------------

void SimulatedMeter::received(const QByteArray &bytes, qint64 atMs) {
    // atMs is when the last byte has arrived; the ones before it came a
    // byte time (about 1.04 ms) apart.
    // Never before what the meter has already lived through.
    const qint64 n = bytes.size();
    qint64 floor = inbox_.empty() ? nowMs_ : inbox_.back().atMs;
    for (qint64 i = 0; i < n; ++i) {
        // For 8 bytes ending at 100 ms the first is dated 93 and the last 100; the max keeps the
        // queue in time order when two calls overlap.
        floor = std::max(floor, atMs - ((n - 1 - i) * 1042) / 1000);
        inbox_.push_back({floor, std::uint8_t(bytes[i])});
    }
}

qint64 SimulatedMeter::nextEventAt() const {
    // The measurement tick is always pending, so there is always a next event; the frame and
    // sample timers use -1 for off and are then skipped.
    qint64 next = nextMeasureAtMs_;
    auto consider = [&](qint64 t) {
        if (t >= 0 && t < next)
            next = t;
    };
    if (!inbox_.empty())
        consider(inbox_.front().atMs);
    if (!outbox_.empty())
        consider(outbox_.begin()->first);
    consider(nextFrameAtMs_);
    consider(nextSampleAtMs_);
    return next;
}

qint64 SimulatedMeter::nextOutputAtMs() const {
    // Any event counts here, not only output, so a caller that sleeps until this time also wakes
    // for measurements and samples.
    return std::max(nextEventAt(), nowMs_);
}

void SimulatedMeter::advanceTo(qint64 nowMs) {
    // The next event is looked up again after each one, because handling it may add more that fall
    // due in the same call, such as an echo 3 ms after its packet.
    for (qint64 t = nextEventAt(); t <= nowMs; t = nextEventAt()) {
        nowMs_ = std::max(nowMs_, t);
        runEventAt(t);
    }
    nowMs_ = std::max(nowMs_, nowMs);
}

// Runs one event due at t; at equal times what the meter hears comes first,
// then its own ticks, then what it says.
void SimulatedMeter::runEventAt(qint64 t) {
    if (!inbox_.empty() && inbox_.front().atMs <= t) {
        const InByte b = inbox_.front();
        inbox_.pop_front();
        hearByte(b.byte, t);
    } else if (nextMeasureAtMs_ <= t) {
        // Counted from the due time and not from the call, so late calls do not shift the 500 ms
        // grid.
        nextMeasureAtMs_ += kMeasureIntervalMs;
        measure(t);
    } else if (nextSampleAtMs_ >= 0 && nextSampleAtMs_ <= t) {
        takeSample(t);
    } else if (!outbox_.empty() && outbox_.begin()->first <= t) {
        const QByteArray bytes = outbox_.begin()->second;
        outbox_.erase(outbox_.begin());
        // A reply that falls due while unplugged is lost, not kept for later.
        if (sink_ && !faults_.unplugged)
            sink_->send(bytes, t);
    } else if (nextFrameAtMs_ >= 0 && nextFrameAtMs_ <= t) {
        nextFrameAtMs_ += kFrameIntervalMs;
        sendFrame(t);
    }
}

// Replies with equal times go out in the order they were scheduled, as a multimap keeps equal keys
// in insertion order.
void SimulatedMeter::schedule(qint64 atMs, const QByteArray &bytes) {
    outbox_.emplace(atMs, bytes);
}

void SimulatedMeter::setClock(const QDateTime &clock, qint64 atMs) {
    // Stored as the clock at line time 0: 10:00:05 set at 5000 ms is kept as 10:00:00, and
    // clockAt(6000) gives 10:00:06.
    clockAtZero_ = clock.addMSecs(-atMs);
}

// ---- hearing --------------------------------------------------------------

void SimulatedMeter::hearByte(std::uint8_t byte, qint64 t) {
    if (faults_.unplugged) {
        partial_.clear();
        return;
    }
    if (!partial_.empty() && t - lastByteAtMs_ > kPacketTimeoutMs)
        partial_.clear();
    lastByteAtMs_ = t;
    if (partial_.empty() && byte != kStartByte)
        return;
    partial_.push_back(byte);
    if (int(partial_.size()) < CommandPacket::kSize)
        return;
    if (partial_.back() == kEndByte) {
        CommandPacket p;
        std::copy(partial_.begin(), partial_.end(), p.bytes.begin());
        partial_.clear();
        handlePacket(p, t);
        return;
    }
    // Not a packet: start again at the next start byte.
    auto next = std::find(partial_.begin() + 1, partial_.end(), kStartByte);
    partial_.erase(partial_.begin(), next);
}

void SimulatedMeter::echo(const CommandPacket &p, qint64 t, const QByteArray &after) {
    // Echo and answer bytes form one entry, so no frame can slip between them.
    schedule(t + kReplyDelayMs + faults_.echoDelayMs, p.toBytes() + after);
}

void SimulatedMeter::handlePacket(const CommandPacket &p, qint64 t) {
    // A long-running meter keeps only its recent history (a FrameAck comes twice a second).
    constexpr std::size_t kHeardLimit = 100000;
    // Dropping half at once keeps the costly shift of the vector to one packet in 50000.
    if (heard_.size() >= kHeardLimit)
        heard_.erase(heard_.begin(), heard_.begin() + kHeardLimit / 2);
    heard_.push_back(p);
    const std::uint8_t code = p.code();
    // The packet is already in heard_, but a running transfer and a pending clock setting stay as
    // they are.
    if (faults_.noEchoFor.count(code))
        return;
    // Asked first because the code that stops a transfer means KeyRecall outside one.
    if (transfer_ && handleTransferPacket(p, t))
        return;
    // The next packet ends the wait, whatever it holds. If it is late or forms no valid date, it
    // goes on below as an ordinary command.
    if (awaitingClockUntilMs_ >= 0) {
        const bool inTime = t <= awaitingClockUntilMs_;
        awaitingClockUntilMs_ = -1;
        const QDateTime clock = clockData(p);
        if (inTime && clock.isValid()) {
            setClock(clock, t);
            echo(p, t);
            return;
        }
    }
    if (handleSetupPacket(p, t))
        return;

    switch (code) {
    case Cmd::Identify:
        pauseStream();
        schedule(t + kReplyDelayMs, identReply_);
        return;
    case Cmd::ResumeStream:
    case Cmd::LinkProbe:
        commandMode_ = false;
        resumeStream(t);
        return;
    case Cmd::FrameAck:
    case Cmd::BlockAck:
    case Cmd::BlockNak:
        return;
    case Cmd::KeyUp:
        stepRecall(+1);
        return;
    case Cmd::KeyDown:
        stepRecall(-1);
        return;
    case Cmd::KeyBacklight:
        state_.backlight = !state_.backlight;
        return;
    case Cmd::Calibrate:
        calibration_.lo = p.bytes[2];
        calibration_.hi = p.bytes[3];
        ++calibration_.writes;
        return;
    case Cmd::DumpStart:
        pauseStream();
        echo(p, t);
        // Counted from the echo, so the gap before the first block stays 30 ms under any echo
        // delay: a packet at 1000 is echoed at 1003 and the block follows at 1033.
        startTransfer(t + kReplyDelayMs + faults_.echoDelayMs);
        return;
    case Cmd::ReadByte:
    case Cmd::WriteByte: {
        if (p.bytes[2] != 'E')
            return;
        pauseStream();
        // High byte first: 00 01 40 is address 320.
        const int address = p.bytes[3] << 16 | p.bytes[4] << 8 | p.bytes[5];
        if (code == Cmd::ReadByte) {
            echo(p, t, QByteArray(1, char(memory_.read(address))));
        } else {
            memory_.write(address, p.bytes[6]);
            // Counts down to the chosen write, then stays at 0. Flipping the lowest bit makes the
            // stored value differ from the one sent: 0x41 becomes 0x40.
            if (faults_.badWriteReadBackIn > 0 && --faults_.badWriteReadBackIn == 0)
                memory_.write(address, std::uint8_t(p.bytes[6] ^ 0x01));
            // In command mode the meter reads the byte back after writing it.
            echo(p, t, commandMode_ ? QByteArray(1, char(memory_.read(address))) : QByteArray());
        }
        return;
    }
    case Cmd::EraseMemory:
        if (!argsZero(p))
            return;
        pauseStream();
        eraseLogger();
        echo(p, t);
        return;
    case Cmd::KeyRecall:
        // With leftover argument bytes this is a logger packet's DumpStop
        // after its transfer has ended: nothing to do.
        if (!argsZero(p))
            return;
        [[fallthrough]];
    case Cmd::KeyFastSlow:
    case Cmd::KeyAC:
    case Cmd::KeyRec:
    case Cmd::KeyMaxMin:
    case Cmd::KeyMaxMinExit:
    case Cmd::KeyIntv:
    case Cmd::KeyMem:
    case Cmd::KeyClock:
        // These keys stop the frames until the host resumes them, while KeyUp, KeyDown and
        // KeyBacklight leave the stream alone and get no echo.
        pauseStream();
        pressKey(code, t);
        echo(p, t);
        return;
    default:
        return; // not understood: no answer
    }
}

// During a block transfer: acks, naks, the stop, and a new start.
bool SimulatedMeter::handleTransferPacket(const CommandPacket &p, qint64 t) {
    switch (p.code()) {
    case Cmd::BlockAck:
        // An ack moves on and a nak repeats the same block. At kBlockCount sendBlock sends
        // nothing, and the transfer stays open until another packet ends it.
        if (block_ < kBlockCount)
            ++block_;
        sendBlock(t + kNextBlockDelayMs);
        return true;
    case Cmd::BlockNak:
        sendBlock(t + kNextBlockDelayMs);
        return true;
    case Cmd::DumpStop:
        endTransfer(t);
        return true;
    case Cmd::RecallEnd:
        transfer_ = false;
        commandMode_ = false;
        resumeStream(t);
        return true;
    default:
        // Anything else ends the transfer and is handled as usual.
        transfer_ = false;
        return false;
    }
}

// The setup window's packets, told apart by their argument bytes.
bool SimulatedMeter::handleSetupPacket(const CommandPacket &p, qint64 t) {
    // The code alone does not decide: if the arguments do not fit either, false lets handlePacket
    // try the code as a key or memory command.
    const std::uint8_t code = p.code();
    if (code == Cmd::CommandMode && argsZero(p)) {
        pauseStream();
        // Gets no echo. The mode makes WriteByte answer with the stored byte and keeps the stream
        // paused after DumpStop.
        commandMode_ = true;
    } else if (code == Cmd::ReadVersion && argsZero(p)) {
        pauseStream();
        echo(p, t, QByteArray(1, char(version_)));
    } else if (code == 't' && argsAre(p, "i")) { // ReadClock
        pauseStream();
        const QDateTime c = clockAt(t);
        // Unlike the clock data packet this has a weekday, Monday being 1: Tuesday 15 December
        // 2026, 10:00:00 goes out as 26 02 12 15 10 00 00 00, without an echo.
        const std::uint8_t r[8] = {intToBcd(c.date().year() % 100), intToBcd(c.date().dayOfWeek()),
                                   intToBcd(c.date().month()),      intToBcd(c.date().day()),
                                   intToBcd(c.time().hour()),       intToBcd(c.time().minute()),
                                   intToBcd(c.time().second()),     0};
        schedule(t + kReplyDelayMs, QByteArray(reinterpret_cast<const char *>(r), 8));
    } else if (code == 'r' && argsAre(p, "tc")) { // SetClock; the clock data follows
        pauseStream();
        awaitingClockUntilMs_ = t + kClockDataWindowMs;
        echo(p, t);
    } else if (code == 'i' && p.bytes[2] == 'n' && p.bytes[3] == 't') { // SetInterval
        pauseStream();
        memory_.setIntervalBcd(p.bytes[4], p.bytes[5]);
        echo(p, t);
    } else if (code == 'b' && argsAre(p, "oot")) {
        reboot();
    } else if (code == 'e' && argsAre(p, "rase")) { // EraseAll, no answer
        pauseStream();
        eraseLogger();
    } else {
        return false;
    }
    return true;
}

// ---- keys -----------------------------------------------------------------

void SimulatedMeter::pressKey(std::uint8_t code, qint64 t) {
    using Sel = MeterDisplayState::Selector;
    MeterDisplayState &s = state_;
    switch (code) {
    case Cmd::KeyFastSlow:
        s.slow = !s.slow;
        break;
    case Cmd::KeyAC:
        s.weightingC = !s.weightingC;
        break;
    case Cmd::KeyRec:
        s.recording = !s.recording;
        // May clear the flag again and show full if the memory cannot begin a recording.
        syncRecording(t);
        break;
    case Cmd::KeyMaxMin:
        s.read = false;
        if (!s.hold) {
            s.hold = true;
            s.selector = Sel::Max;
            // The first press starts both extremes afresh from the current reading; further
            // presses only step the selector from Max to Min to Both and back to Max.
            s.max = s.min = s.reading;
        } else {
            s.selector = s.selector == Sel::Max   ? Sel::Min
                         : s.selector == Sel::Min ? Sel::Both
                                                  : Sel::Max;
        }
        break;
    case Cmd::KeyMaxMinExit:
        s.hold = false;
        s.selector = Sel::None;
        break;
    case Cmd::KeyIntv:
        if (!s.recording)
            cycleInterval();
        break;
    case Cmd::KeyMem:
        if (!s.read)
            memory_.addStoredReading({clockAt(t), !s.weightingC, !s.slow, s.reading});
        break;
    case Cmd::KeyRecall:
        if (s.read) {
            s.read = false;
        } else {
            // Hold and recall exclude each other: this ends hold, and KeyMaxMin ends recall.
            s.hold = false;
            s.selector = Sel::None;
            s.read = true;
            showRecalled(memory_.storedReadingCount());
        }
        break;
    case Cmd::KeyClock:
        s.clockShown = !s.clockShown;
        break;
    }
}

void SimulatedMeter::showRecalled(int number) {
    // Shown numbers start at 1 and memory indexes at 0. Number 0 means nothing is stored and shows
    // level 0.
    state_.readNumber = number;
    state_.readValue = number > 0 ? memory_.storedReading(number - 1).tenths : 0;
}

void SimulatedMeter::stepRecall(int delta) {
    const int count = memory_.storedReadingCount();
    if (!state_.read || count == 0)
        return;
    // Wraps at both ends: with 5 stored readings, up from 5 gives 1 and down from 1 gives 5.
    int n = state_.readNumber + delta;
    if (n < 1)
        n = count;
    if (n > count)
        n = 1;
    showRecalled(n);
}

void SimulatedMeter::cycleInterval() {
    const int now = memory_.intervalSeconds();
    // Stays the choice when no step is longer than the current interval, so 60 wraps to 1; an
    // interval of 7 set by the host goes to 10.
    int next = kIntervalSteps[0];
    for (int s : kIntervalSteps) {
        if (s > now) {
            next = s;
            break;
        }
    }
    memory_.setIntervalBcd(intToBcd(next / 60), intToBcd(next % 60));
}

// Leaves the stream paused until something resumes it. Replies already in outbox_ still go out.
void SimulatedMeter::reboot() {
    ++reboots_;
    pauseStream();
    commandMode_ = false;
    transfer_ = false;
    awaitingClockUntilMs_ = -1;
    state_.recording = false;
    syncRecording(nowMs_);
    state_.hold = false;
    state_.selector = MeterDisplayState::Selector::None;
    state_.read = false;
}

void SimulatedMeter::eraseLogger() {
    // The recording is ended before the erase, so that none is open while the memory is cleared.
    state_.recording = false;
    syncRecording(nowMs_);
    memory_.erase();
    state_.full = false;
    state_.read = false;
}

// ---- stream ---------------------------------------------------------------

void SimulatedMeter::setStreaming(bool on) {
    if (on)
        resumeStream(nowMs_);
    else
        pauseStream();
}

void SimulatedMeter::pauseStream() {
    streaming_ = false;
    nextFrameAtMs_ = -1;
}

void SimulatedMeter::resumeStream(qint64 t) {
    // A repeated resume must not restart the timer, or a host that sends it often would keep
    // pushing the next frame away.
    if (streaming_)
        return;
    streaming_ = true;
    nextFrameAtMs_ = t + kReplyDelayMs;
}

void SimulatedMeter::sendFrame(qint64 t) {
    // Returns before the faults are used up, so a counted fault waits for a frame that is really
    // sent.
    if (!sink_ || faults_.unplugged)
        return;
    QByteArray frame = state_.toFrame(clockAt(t));
    if (faults_.badFrameChecksums || faults_.badFrameChecksumCount > 0) {
        // Adding 1 makes the byte wrong whatever it was, as 0xFF wraps to 0.
        frame[DisplayFrame::kChecksum] = char(frame[DisplayFrame::kChecksum] + 1);
        if (faults_.badFrameChecksumCount > 0)
            --faults_.badFrameChecksumCount;
    }
    if (!faults_.garbageBeforeNextFrame.isEmpty()) {
        frame.prepend(faults_.garbageBeforeNextFrame);
        faults_.garbageBeforeNextFrame.clear();
    }
    sink_->send(frame, t);
}

// ---- block transfer -------------------------------------------------------

void SimulatedMeter::startTransfer(qint64 t) {
    transfer_ = true;
    block_ = 0;
    transferBlocks_ = 0;
    sendBlock(t + kBlockDelayMs);
}

void SimulatedMeter::sendBlock(qint64 t) {
    if (block_ >= kBlockCount)
        return; // the end of the logger memory: nothing more to send
    // Counts every block sent since DumpStart, repeats after a nak included; 0 silences the
    // transfer from its first block.
    if (faults_.silenceAfterBlocks >= 0 && transferBlocks_ >= faults_.silenceAfterBlocks)
        return;
    QByteArray bytes(kBlockSize + 1, 0);
    unsigned sum = 0;
    for (int i = 0; i < kBlockSize; ++i) {
        const std::uint8_t b = memory_.read(block_ * kBlockSize + i);
        bytes[i] = char(b);
        sum += b;
    }
    // Cleared once used, so the repeat after a nak carries the right sum. A block hit by this
    // fault does not use up badBlocksInRow.
    if (faults_.badBlockChecksum == block_) {
        ++sum;
        faults_.badBlockChecksum = -1;
    } else if (faults_.badBlocksInRow > 0) {
        ++sum;
        --faults_.badBlocksInRow;
    }
    // Low eight bits of the sum: 64 bytes of 0xFF add up to 0x3FC0 and give 0xC0.
    bytes[kBlockSize] = char(sum & 0xFF);
    if (faults_.cutBlock == block_) {
        bytes.truncate(faults_.cutBlockBytes);
        faults_.cutBlock = -1;
    }
    ++transferBlocks_;
    ++blocksSent_;
    schedule(t, bytes);
}

void SimulatedMeter::endTransfer(qint64 t) {
    transfer_ = false;
    // After a download the meter goes back to its display; the setup
    // window's header read (command mode) leaves it waiting for more.
    if (!commandMode_)
        resumeStream(t);
}

// ---- measuring and recording ----------------------------------------------

int SimulatedMeter::nextRandom(int span) {
    // xorshift32: small, deterministic, good enough for a wandering needle.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The result lies in 0..span-1, so span must be positive. The state must not be 0, which would
    // stay 0 forever; setSeed turns a zero seed into 1.
    return int(rng_ % quint32(span));
}

void SimulatedMeter::measure(qint64 t) {
    MeterDisplayState &s = state_;
    if (wander_) {
        const int step = nextRandom(7) - 3;                // -0.3 .. +0.3 dB
        // Integer division leaves no pull within 19 tenths of the centre; at 650 with the centre
        // at 550 it is -5.
        const int pull = (wanderCentre_ - s.reading) / 20; // back towards the centre
        s.reading = std::clamp(s.reading + step + pull, kWanderLow, kWanderHigh);
    }
    s.max = std::max(s.max, s.reading);
    s.min = std::min(s.min, s.reading);
    // Picks up a recording flag that was changed directly through state().
    syncRecording(t);
}

// The REC flag of the display is the truth; the logger follows it.
void SimulatedMeter::syncRecording(qint64 t) {
    // Does nothing while flag and memory agree, so it can be called at any time and as often as
    // needed.
    if (state_.recording && !memory_.recording()) {
        if (!memory_.beginRecording(clockAt(t), memory_.intervalSeconds(), !state_.weightingC)) {
            state_.recording = false;
            state_.full = true;
            return;
        }
        // The first sample is due at once, not one interval later.
        nextSampleAtMs_ = t;
    } else if (!state_.recording && memory_.recording()) {
        memory_.endRecording();
        nextSampleAtMs_ = -1;
    }
}

void SimulatedMeter::takeSample(qint64 t) {
    // The flag may have been cleared through state() since the last measurement; then no further
    // sample is stored.
    syncRecording(t);
    if (!memory_.recording()) {
        nextSampleAtMs_ = -1;
        return;
    }
    if (!memory_.appendReading(state_.reading)) {
        state_.recording = false;
        state_.full = true;
        syncRecording(t);
        return;
    }
    // The interval is read anew for each sample: at 10 seconds, a sample at 2000 ms is followed by
    // one at 12000.
    nextSampleAtMs_ = t + memory_.intervalSeconds() * 1000;
}

} // namespace lx742::sim
