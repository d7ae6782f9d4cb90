/*
 * Ties one meter's serial port, timers, link state, frame decoder and recording together and
 * offers the window's commands on top. Received bytes go through the receiver to the decoder,
 * which hands readings on to the recording. The main timer drives the connection manager. Commands
 * first pass refusal(), then run in a short-lived exchange object that works on the shared link
 * context. While another action owns the port, key presses, port changes and commands are turned
 * away.
 */
#include "MeterSession.h"

#include "graph/DateTimeValue.h"

namespace lx742 {

namespace {
constexpr int kMaxMinBlinkMs = 500;
constexpr int kCloseSettleMs = 100;
constexpr int kSearches = 2;
// How often a running link looks for frames; they come twice a second.
constexpr int kLivePollMs = 20;
} // namespace

// The port must not be null, as the context takes a reference to it. Members are initialised in
// the order of their declaration, so the port and the timers have to be declared before the
// context, and the context before the objects built on it. The handlers capture this, which ties
// them to the session's address.
MeterSession::MeterSession(Platform &platform, std::unique_ptr<SerialPort> port,
                           LinkObserver *observer)
    : platform_(platform), port_(std::move(port)),
      mainTimer_(platform.createTimer(ConnectionManager::kInitialTickMs)),
      maxMinTimer_(platform.createTimer(kMaxMinBlinkMs)),
      context_{platform_, *port_, linkState_, *mainTimer_, observer ? observer : &defaultObserver_,
               {}},
      sender_(context_), decoder_(platform_, displayState_, *maxMinTimer_, linkState_.BlinkBusy),
      receiver_(context_, sender_,
                [this](const QByteArray &frame) { decoder_.DecodeDisplayFrame(frame); }),
      connection_(context_, sender_) {
    context_.receiveHandler = [this] { silently([this] { receiver_.Comm1RxChar(); }); };
    mainTimer_->setHandler([this] { silently([this] { connection_.MainTimerTimer(); }); });
    maxMinTimer_->setHandler([this] { decoder_.MaxMinTimerTimer(); });
    decoder_.setRealTimeSampler(
        [this](float reading, const QDateTime &frameTime) { sampleRealTime(reading, frameTime); });
    // Made last, because its callback goes through pressKey to the sender.
    maxMinKey_ = std::make_unique<MaxMinKey>(platform_, linkState_,
                                             [this](std::uint8_t code) { pressKey(code); });
}

void MeterSession::sampleRealTime(float reading, const QDateTime &frameTime) {
    // The decoder has noted the frame's weighting before it hands the reading on.
    recording_.SampleRealTime(toDateTimeValue(frameTime), reading, toDateTimeValue(platform_.now()),
                              displayState_.lastWeighting);
}

// The sources of callbacks are shut off first: key, timers, then the receive handler. Only then is
// the port closed, so that no handler runs into a session being taken apart.
MeterSession::~MeterSession() {
    maxMinKey_.reset();
    mainTimer_->stop();
    maxMinTimer_->stop();
    port_->setRxHandler(nullptr);
    port_->close();
}

// The observer is not owned and must live until it is replaced; null brings back the default one,
// so the pointer can be used without a check.
void MeterSession::setObserver(LinkObserver *observer) {
    context_.observer = observer ? observer : &defaultObserver_;
}

// Selects the first port, or index -1 and an empty device name when there is none. The port is
// neither opened nor searched here.
void MeterSession::setPorts(const QStringList &ports) {
    linkState_.ports = ports;
    linkState_.selectedPort = ports.isEmpty() ? -1 : 0;
    port_->setDeviceName(ports.isEmpty() ? QString() : ports.first());
    context_.observer->linkChanged();
}

// Searches at most twice and ends early once a meter is found or a port was refused. The stream is
// restarted even when no meter was found, and the observer hears of it beforehand.
ConnectionManager::SearchResult MeterSession::startLink() {
    ConnectionManager::SearchResult result;
    silently([&] {
        for (int attempt = 0; attempt < kSearches && !result.found; ++attempt) {
            result = connection_.SearchMeter();
            // A refused port is out of the list: a second search would forget why.
            if (!result.permissionDenied.isEmpty() || !result.busy.isEmpty())
                break;
        }
        connection_.afterSearch(result);
    });
    context_.observer->streamStarting();
    silently([&] { connection_.restartStream(); });
    return result;
}

void MeterSession::closeLink() {
    // Stopped first, so that no tick works on a port that is being closed.
    mainTimer_->stop();
    connection_.closePort();
    platform_.BusyWait(kCloseSettleMs);
}

bool MeterSession::isRawKey(std::uint8_t code) {
    return code == Cmd::KeyUp || code == Cmd::KeyDown || code == Cmd::KeyBacklight;
}

// Dropped without a message while an action owns the port, since a key's bytes would mix with that
// action's exchange.
void MeterSession::pressKey(std::uint8_t code) {
    if (linkState_.PortOwned)
        return;
    silently([&] {
        if (isRawKey(code)) {
            sender_.sendLinkRaw(code);
        } else {
            // This packet is part of the shared link state and is changed in place, not copied.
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

// The order decides which reason is given: an owned port comes before a missing connection, and
// that before a recording. Calibration needs only a free port. Erase and Setup do not ask for a
// connection, so they can run on a meter the link has not found.
Refusal MeterSession::refusal(MeterCommand command) const {
    if (linkState_.PortOwned)
        return Refusal::PortOwned;
    if (command == MeterCommand::Calibration)
        return Refusal::None;
    const bool transfer = command == MeterCommand::Download || command == MeterCommand::Recall;
    if (transfer && !linkState_.MeterConnected)
        return Refusal::NotConnected;
    // The meter writes its memory while it records: nothing may read or change it then.
    if (displayState_.MeterRecording)
        return Refusal::Recording;
    return Refusal::None;
}

// When refused, the result keeps its initial value, so callers should look at refusal first.
DownloadOutcome MeterSession::download(DataLogger &logger, DownloadListener &listener,
                                       bool graphJustOpened) {
    DownloadOutcome outcome;
    outcome.refusal = refusal(MeterCommand::Download);
    if (outcome.refusal == Refusal::None)
        outcome.result =
            LoggerExchanges(context_, sender_).download(logger, listener, graphJustOpened);
    return outcome;
}

RecallOutcome MeterSession::recall(Progress &progress) {
    RecallOutcome outcome;
    outcome.refusal = refusal(MeterCommand::Recall);
    if (outcome.refusal == Refusal::None)
        outcome.recalled = LoggerExchanges(context_, sender_).recall(progress);
    return outcome;
}

// Runs the action only when nothing stands against it. Refusal tells a command that never ran from
// one that ran and failed, which shows in done.
template <class Action>
CommandOutcome MeterSession::command(MeterCommand command, Action &&action) {
    CommandOutcome outcome;
    outcome.refusal = refusal(command);
    if (outcome.refusal == Refusal::None)
        outcome.done = action();
    return outcome;
}

CommandOutcome MeterSession::eraseMemory() {
    return command(MeterCommand::Erase,
                   [&] { return SetupExchanges(context_, sender_).EraseMeterMemory(); });
}

CommandOutcome MeterSession::adjustClock(CommandPacket *sent) {
    return command(MeterCommand::Setup,
                   [&] { return SetupExchanges(context_, sender_).AdjustClock(sent); });
}

CommandOutcome MeterSession::adjustInterval(const RecordingInterval &interval) {
    return command(MeterCommand::Setup,
                   [&] { return SetupExchanges(context_, sender_).AdjustInterval(interval); });
}

// When refused, info is left as it was; otherwise it is overwritten, even by a partial read.
CommandOutcome MeterSession::readInformation(SetupReport *report, MeterInformation *info) {
    return command(MeterCommand::Setup, [&] {
        const MeterInformation found = SetupExchanges(context_, sender_, report).ReadInformation();
        if (info)
            *info = found;
        // The memory test is the last step, so its presence proves that the earlier ones
        // succeeded. Done is therefore true even if the test itself failed.
        return found.memoryTest.has_value();
    });
}

CommandOutcome MeterSession::runAll(const std::optional<RecordingInterval> &interval,
                                    SetupReport *report, MeterInformation *info) {
    return command(MeterCommand::Setup, [&] {
        return SetupExchanges(context_, sender_, report).RunAll(interval, info);
    });
}

// Null when another action owns the port. The calibration keeps a reference to the context, so it
// must be destroyed before the session.
std::unique_ptr<Calibration> MeterSession::startCalibration() {
    if (refusal(MeterCommand::Calibration) != Refusal::None)
        return nullptr;
    return std::make_unique<Calibration>(context_);
}

// A negative forMs sets no time limit, and 0 returns without handling any events. Stop is asked
// before each pass, the first included. Time is checked only between passes: with 50 ms and idle
// events, passes begin at about 0, 20 and 40 ms and the loop ends near 60.
void MeterSession::runLink(qint64 forMs, const std::function<bool()> &stop) {
    const qint64 start = platform_.tickMs();
    while (!(stop && stop()) && (forMs < 0 || platform_.tickMs() - start < forMs)) {
        platform_.processEvents();
        platform_.sleepMs(kLivePollMs);
    }
}

// Readings go to the given callback instead of the recording for as long as this runs, so a
// running recording gets no samples meanwhile.
void MeterSession::streamReadings(qint64 forMs, const std::function<bool()> &stop,
                                  const LiveReading &reading) {
    PanelRecord panel;
    displayState_.PanelRefreshAll = true;
    decoder_.setPanel(&panel);
    decoder_.setRealTimeSampler([&](float level, const QDateTime &frameTime) {
        if (reading)
            reading(panel, level, frameTime);
    });
    runLink(forMs, stop);
    // The panel is a local object and the sampler refers to local variables, so both must be
    // detached before returning. The sampler set next is the constructor's again.
    decoder_.setPanel(nullptr);
    decoder_.setRealTimeSampler(
        [this](float level, const QDateTime &frameTime) { sampleRealTime(level, frameTime); });
}

} // namespace lx742
