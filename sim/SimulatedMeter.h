#pragma once

#include "LineDevice.h"
#include "LoggerMemory.h"
#include "MeterDisplayState.h"
#include "MeterFaults.h"
#include "link/Packets.h"

#include <QDateTime>
#include <deque>
#include <map>
#include <vector>

namespace lx742::sim {

// The meter's side of the serial protocol: display frame stream, echoes,
// identification, keys, the logger memory with its block transfer and byte
// access, the setup and calibration packets, and injectable faults.
//
// The meter is a small discrete-event machine on the line's millisecond time
// base: bytes it hears, replies it has scheduled, stream frames and its own
// measurement and recording ticks are handled in time order as the line
// advances it. The same object serves the in-process port on virtual time
// and the pseudo-terminal program on real time.
class SimulatedMeter : public LineDevice {
public:
    static constexpr qint64 kFrameIntervalMs = 500;
    static constexpr qint64 kMeasureIntervalMs = 500;
    static constexpr qint64 kReplyDelayMs = 3;
    // Time to fetch the first memory block; keeps a gap after the DumpStart
    // echo, so a host that counts exactly 8 echo bytes sees them alone.
    static constexpr qint64 kBlockDelayMs = 30;
    // The next block follows an acknowledgement at once, as at the wire rate.
    static constexpr qint64 kNextBlockDelayMs = 1;
    // A packet whose bytes are further apart than this is dropped unfinished.
    static constexpr qint64 kPacketTimeoutMs = 100;
    static constexpr int kBlockSize = 64;
    static constexpr int kBlockCount = LoggerMemory::kLoggerSize / kBlockSize;

    explicit SimulatedMeter(QDateTime clockAtZero = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)),
                            quint32 seed = 1);

    // LineDevice.
    void setSink(ByteSink *sink) override { sink_ = sink; }
    void received(const QByteArray &bytes, qint64 atMs) override;
    void advanceTo(qint64 nowMs) override;
    qint64 nextOutputAtMs() const override;

    // What the LCD shows; change it freely between calls.
    MeterDisplayState &state() { return state_; }
    LoggerMemory &memory() { return memory_; }
    MeterFaults &faults() { return faults_; }

    // The 4 bytes answered to Identify ("L742" by default).
    void setIdentReply(const QByteArray &reply) { identReply_ = reply; }
    void setFirmwareVersion(std::uint8_t version) { version_ = version; }
    // The reading drifts a little every measurement (twice a second) and is
    // pulled back towards centre; deterministic for a given seed.
    void setWander(bool on, int centreTenths = 550) {
        wander_ = on;
        wanderCentre_ = centreTenths;
    }
    void setSeed(quint32 seed) { rng_ = seed ? seed : 1; }

    // Starts or stops the frame stream as ResumeStream does, at the meter's current time.
    void setStreaming(bool on);
    bool streaming() const { return streaming_; }
    bool commandMode() const { return commandMode_; }
    bool transferActive() const { return transfer_; }

    // The meter clock at a moment of the line's time base.
    QDateTime clockAt(qint64 ms) const { return clockAtZero_.addMSecs(ms); }
    void setClock(const QDateTime &clock, qint64 atMs);

    // Observations for tests (heard() keeps the most recent packets only).
    const std::vector<CommandPacket> &heard() const { return heard_; }
    struct Calibration {
        int lo = -1;
        int hi = -1;
        int writes = 0;
    };
    Calibration calibration() const { return calibration_; }
    int blocksSent() const { return blocksSent_; }
    int rebootCount() const { return reboots_; }

private:
    struct InByte {
        qint64 atMs;
        std::uint8_t byte;
    };
    qint64 nextEventAt() const;
    void runEventAt(qint64 t);

    void hearByte(std::uint8_t byte, qint64 t);
    void handlePacket(const CommandPacket &p, qint64 t);
    bool handleTransferPacket(const CommandPacket &p, qint64 t);
    bool handleSetupPacket(const CommandPacket &p, qint64 t);
    void pressKey(std::uint8_t code, qint64 t);
    void stepRecall(int delta);
    void showRecalled(int number);
    void cycleInterval();
    void reboot();
    void eraseLogger();

    void schedule(qint64 atMs, const QByteArray &bytes);
    void echo(const CommandPacket &p, qint64 t, const QByteArray &after = {});
    void pauseStream();
    void resumeStream(qint64 t);
    void sendFrame(qint64 t);
    void startTransfer(qint64 t);
    void sendBlock(qint64 t);
    void endTransfer(qint64 t);

    void measure(qint64 t);
    void syncRecording(qint64 t);
    void takeSample(qint64 t);
    int nextRandom(int span);

    ByteSink *sink_ = nullptr;
    MeterDisplayState state_;
    LoggerMemory memory_;
    MeterFaults faults_;
    QDateTime clockAtZero_;

    QByteArray identReply_ = "L742";
    std::uint8_t version_ = 112;
    bool wander_ = true;
    int wanderCentre_ = 550;
    quint32 rng_ = 1;

    qint64 nowMs_ = 0;
    std::deque<InByte> inbox_;
    std::multimap<qint64, QByteArray> outbox_;
    std::vector<std::uint8_t> partial_;
    qint64 lastByteAtMs_ = 0;

    bool streaming_ = false;
    qint64 nextFrameAtMs_ = -1;
    qint64 nextMeasureAtMs_ = kMeasureIntervalMs;
    qint64 nextSampleAtMs_ = -1;

    bool commandMode_ = false;
    qint64 awaitingClockUntilMs_ = -1; // after SetClock, until the clock data packet
    bool transfer_ = false;
    int block_ = 0;
    int transferBlocks_ = 0;

    std::vector<CommandPacket> heard_;
    Calibration calibration_;
    int blocksSent_ = 0;
    int reboots_ = 0;
};

} // namespace lx742::sim
