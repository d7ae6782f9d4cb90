#pragma once

#include "display/DisplayDecoder.h"
#include "display/DisplayState.h"
#include "display/MaxMinKey.h"
#include "link/ConnectionManager.h"
#include "link/FrameReceiver.h"
#include "link/LinkContext.h"
#include "link/PacketSender.h"
#include "realtime/RealTimeRecording.h"

#include <memory>

namespace lx742 {

// The program-wide state and operations of the meter link and the live
// display, created with the main window. Every entry point that the event
// loop or a window calls ends silently on a port error, as the meter's users
// expect from an unplugged adapter: the watchdog then shows the lost link.
class MeterSession {
public:
    MeterSession(Platform &platform, std::unique_ptr<SerialPort> port, LinkObserver *observer = nullptr);
    ~MeterSession();
    MeterSession(const MeterSession &) = delete;
    MeterSession &operator=(const MeterSession &) = delete;

    void setObserver(LinkObserver *observer);
    LinkObserver &observer() { return *context_.observer; }

    // Fills the port list and selects its first entry.
    void setPorts(const QStringList &ports);
    // Searches the ports for the meter, shows the outcome, and starts the
    // display stream and the watchdog. Between the search and the restart the
    // observer hears that the stream starts.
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

    LinkState &link() { return linkState_; }
    const LinkState &link() const { return linkState_; }
    DisplayState &display() { return displayState_; }
    DisplayDecoder &decoder() { return decoder_; }
    PacketSender &sender() { return sender_; }
    ConnectionManager &connection() { return connection_; }
    // What the link's parts share, for the exchanges that borrow the port.
    LinkContext &context() { return context_; }
    FrameReceiver &receiver() { return receiver_; }
    SerialPort &port() { return *port_; }
    Platform &platform() { return platform_; }
    Timer &mainTimer() { return *mainTimer_; }
    Timer &maxMinTimer() { return *maxMinTimer_; }
    MaxMinKey &maxMinKey() { return *maxMinKey_; }
    // The real-time recording that the decoded frames feed.
    RealTimeRecording &recording() { return recording_; }

    static bool isRawKey(std::uint8_t code);

private:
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
