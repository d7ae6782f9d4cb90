#pragma once

#include "display/DisplayDecoder.h"
#include "display/DisplayState.h"
#include "display/MaxMinKey.h"
#include "display/PanelRecord.h"
#include "link/ConnectionManager.h"
#include "link/FrameReceiver.h"
#include "link/LinkContext.h"
#include "link/PacketSender.h"
#include "logger/LoggerExchanges.h"
#include "realtime/RealTimeRecording.h"
#include "service/Calibration.h"
#include "service/SetupExchanges.h"

#include <functional>
#include <memory>
#include <optional>

namespace lx742 {

// The meter's commands, by what they must wait for.
enum class MeterCommand { Download, Recall, Erase, Setup, Calibration };

// Why a command did not start. Front ends say it in their own words.
enum class Refusal {
    None,
    PortOwned,    // another exchange holds the port
    NotConnected, // there is no meter on the link (the transfers only)
    Recording,    // the meter is recording into its memory
};

// A command that ends done or not.
struct CommandOutcome {
    Refusal refusal = Refusal::None;
    bool done = false;
};

struct DownloadOutcome {
    Refusal refusal = Refusal::None;
    DownloadResult result = DownloadResult::PortLost;
};

struct RecallOutcome {
    Refusal refusal = Refusal::None;
    LoggerExchanges::Recalled recalled;
};

// The program-wide state and operations of the meter link and the live
// display, created with the main window or by a command of lx742-cli. It is
// the one way into the meter for every front end: each meter command below
// takes the port guard, waits, retries and refuses inside, and returns its
// outcome; front ends choose the words. Every entry point that the event
// loop or a window calls ends silently on a port error, as the meter's users
// expect from an unplugged adapter: the watchdog then shows the lost link.
class MeterSession {
public:
    MeterSession(Platform &platform, std::unique_ptr<SerialPort> port,
                 LinkObserver *observer = nullptr);
    ~MeterSession();
    MeterSession(const MeterSession &) = delete;
    MeterSession &operator=(const MeterSession &) = delete;

    void setObserver(LinkObserver *observer);
    LinkObserver &observer() { return *context_.observer; }

    // Fills the port list and selects its first entry.
    void setPorts(const QStringList &ports);
    // Searches the ports for the meter, shows the outcome, and starts the
    // display stream and the watchdog. Between the search and the restart the
    // observer hears that the stream starts. A meter still streaming from the
    // run before answers the first Identify behind a display frame, and that
    // Identify paused its stream: so a search that found no meter is made
    // again, unless a port was refused.
    ConnectionManager::SearchResult startLink();
    // Closes the port for good (the main window closes).
    void closeLink();

    // A key of the control panel: echoed keys go through the link echo check,
    // the arrow and backlight keys raw. The result is not needed by the keys.
    // Keys and port changes are refused while a long exchange owns the port.
    void pressKey(std::uint8_t code);
    // The user picked another port.
    void changePort(int index);
    // The system's ports as they are now (the user opens the port box).
    void refreshPorts(const QStringList &available);

    // Whether command could start now; every command below asks it first.
    Refusal refusal(MeterCommand command) const;

    // The logger memory downloaded into logger (see LoggerExchanges::download).
    DownloadOutcome download(DataLogger &logger, DownloadListener &listener,
                             bool graphJustOpened = false);
    // The stored readings of the memory header.
    RecallOutcome recall(Progress &progress);
    // The erase through the link; done when the meter echoed it.
    CommandOutcome eraseMemory();
    // The setup window's actions (see SetupExchanges); report hears of their progress.
    CommandOutcome adjustClock(CommandPacket *sent = nullptr);
    CommandOutcome adjustInterval(const RecordingInterval &interval);
    CommandOutcome readInformation(SetupReport *report = nullptr, MeterInformation *info = nullptr);
    CommandOutcome runAll(const std::optional<RecordingInterval> &interval,
                          SetupReport *report = nullptr, MeterInformation *info = nullptr);
    // The calibration's hold on the link while its dialog is open; none
    // while another exchange holds the port.
    std::unique_ptr<Calibration> startCalibration();

    // Lets the link run (its events processed every few milliseconds) until
    // stop() says so or forMs have passed (negative: no limit).
    void runLink(qint64 forMs, const std::function<bool()> &stop = {});
    // The live stream of readings: reading() hears every display frame that
    // carries one, with the panel as the frame shows it, while the link runs
    // as runLink() lets it; the real-time recording hears nothing meanwhile.
    using LiveReading =
        std::function<void(const PanelRecord &panel, float reading, const QDateTime &frameTime)>;
    void streamReadings(qint64 forMs, const std::function<bool()> &stop,
                        const LiveReading &reading);

    LinkState &link() { return linkState_; }
    const LinkState &link() const { return linkState_; }
    DisplayState &display() { return displayState_; }
    const DisplayState &display() const { return displayState_; }
    DisplayDecoder &decoder() { return decoder_; }
    Platform &platform() { return platform_; }
    MaxMinKey &maxMinKey() { return *maxMinKey_; }
    // The real-time recording that the decoded frames feed.
    RealTimeRecording &recording() { return recording_; }

    static bool isRawKey(std::uint8_t code);

private:
    // The link's parts, for tests and benchmarks only.
    friend class MeterSessionParts;

    void sampleRealTime(float reading, const QDateTime &frameTime);

    template <class Action> CommandOutcome command(MeterCommand command, Action &&action);
    template <class F> static void silently(F &&operation) {
        try {
            operation();
        } catch (const PortError &) {
            // Port errors abort the operation without a message.
        }
    }

    Platform &platform_;
    std::unique_ptr<SerialPort> port_;
    LinkObserver defaultObserver_;
    LinkState linkState_;
    RealTimeRecording recording_;
    DisplayState displayState_;
    std::unique_ptr<Timer> mainTimer_;
    std::unique_ptr<Timer> maxMinTimer_;
    LinkContext context_;
    PacketSender sender_;
    DisplayDecoder decoder_;
    FrameReceiver receiver_;
    ConnectionManager connection_;
    std::unique_ptr<MaxMinKey> maxMinKey_;
};

} // namespace lx742
