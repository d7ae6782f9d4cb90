/*
 * Wires the link's parts together and routes events between them. Received bytes go to the
 * receiver, its frames to the decoder, and the decoder's readings to the recording, while the main
 * timer drives the connection manager. The parts share one LinkContext that refers to members
 * built before it, so the order of the members matters. Key presses and port changes are dropped
 * while PortOwned is set.
 */
#include "MeterSession.h"

#include "graph/DateTimeValue.h"

namespace lx742 {

namespace {
constexpr int kMaxMinBlinkMs = 500;
constexpr int kCloseSettleMs = 100;
} // namespace

MeterSession::MeterSession(Platform &platform, std::unique_ptr<SerialPort> port, LinkObserver *observer)
    : platform_(platform), port_(std::move(port)),
      mainTimer_(platform.createTimer(ConnectionManager::kInitialTickMs)),
      maxMinTimer_(platform.createTimer(kMaxMinBlinkMs)),
      context_{platform_, *port_, linkState_, *mainTimer_, observer ? observer : &defaultObserver_, {}},
      sender_(context_), decoder_(platform_, displayState_, *maxMinTimer_, linkState_.BlinkBusy),
      receiver_(context_, sender_,
                [this](const QByteArray &frame) { decoder_.DecodeDisplayFrame(frame); }),
      connection_(context_, sender_) {
    context_.receiveHandler = [this] { silently([this] { receiver_.Comm1RxChar(); }); };
    mainTimer_->setHandler([this] { silently([this] { connection_.MainTimerTimer(); }); });
    maxMinTimer_->setHandler([this] { decoder_.MaxMinTimerTimer(); });
    decoder_.setRealTimeSampler([this](float reading, const QDateTime &frameTime) {
        // The decoder has noted the frame's weighting before it hands the reading on.
        recording_.SampleRealTime(toDateTimeValue(frameTime), reading,
                                  toDateTimeValue(platform_.now()), displayState_.lastWeighting);
    });
    maxMinKey_ = std::make_unique<MaxMinKey>(platform_, linkState_,
                                             [this](std::uint8_t code) { pressKey(code); });
}

// The handlers capture this, so the key, the timers and the receive handler are shut off before
// the members they call are destroyed.
MeterSession::~MeterSession() {
    maxMinKey_.reset();
    mainTimer_->stop();
    maxMinTimer_->stop();
    port_->setRxHandler(nullptr);
    port_->close();
}

void MeterSession::setObserver(LinkObserver *observer) {
    // Null selects the built-in observer, so calls through context_.observer need no null check.
    context_.observer = observer ? observer : &defaultObserver_;
}

void MeterSession::setPorts(const QStringList &ports) {
    linkState_.ports = ports;
    linkState_.selectedPort = ports.isEmpty() ? -1 : 0;
    port_->setDeviceName(ports.isEmpty() ? QString() : ports.first());
    context_.observer->linkChanged();
}

ConnectionManager::SearchResult MeterSession::startLink() {
    ConnectionManager::SearchResult result;
    // Search and restart are guarded apart: after a PortError in the search the restart is still
    // tried, and the result keeps whatever was assigned before the error.
    silently([&] {
        result = connection_.SearchMeter();
        connection_.afterSearch(result);
    });
    context_.observer->streamStarting();
    silently([&] { connection_.restartStream(); });
    return result;
}

void MeterSession::closeLink() {
    // Stopped first, so that no tick acts on the port during the close or the wait.
    mainTimer_->stop();
    connection_.closePort();
    platform_.BusyWait(kCloseSettleMs);
}

bool MeterSession::isRawKey(std::uint8_t code) {
    return code == Cmd::KeyUp || code == Cmd::KeyDown || code == Cmd::KeyBacklight;
}

void MeterSession::pressKey(std::uint8_t code) {
    if (linkState_.PortOwned)
        return;
    silently([&] {
        if (isRawKey(code)) {
            sender_.sendLinkRaw(code);
        } else {
            // The link state's own packet is reused, so the key's code stays in it after the send.
            linkState_.LinkPacket.setCode(code);
            sender_.SendLinkCommand(linkState_.LinkPacket);
        }
    });
}

void MeterSession::refreshPorts(const QStringList &available) {
    connection_.refreshPorts(available);
}

void MeterSession::changePort(int index) {
    if (linkState_.PortOwned)
        return;
    silently([&] { connection_.ComboBoxDeviceNameChange(index); });
}

} // namespace lx742
