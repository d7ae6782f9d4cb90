/*
 * Finds the meter by sending the Identify packet on one listed port after another, then watches
 * the link from a timer tick. A search leaves the answering port open, and afterSearch turns its
 * result into the link's status and port in use. restartStream reopens the port, asks for the
 * stream and starts the timer. From then on each tick looks for received frames, and while the
 * meter is not connected it reopens or probes the port. All of this shares link_.state, where
 * keepPortOpen decides whether a tick may reopen a closed port.
 */
#include "ConnectionManager.h"

#include <algorithm>

namespace lx742 {

namespace {
constexpr int kBeforeOpenMs = 300;
constexpr int kIdentReplyMs = 500;
constexpr int kReopenDelayMs = 500;
constexpr int kSettleMs = 100;
} // namespace

void ConnectionManager::selectPort(int index) {
    LinkState &s = link_.state;
    s.selectedPort = index;
    link_.observer->linkChanged();
}

ConnectionManager::SearchResult ConnectionManager::SearchMeter() {
    LinkState &s = link_.state;
    SearchResult result;
    s.status = LinkStatus::Searching;
    // The reply is read directly from the port below, so no handler may take its bytes first;
    // attachReceiver follows once the search is over.
    link_.port.setRxHandler(nullptr);

    // As many tries as entries at the start; a port that fails to open is
    // removed and the entry that takes its place is tried next.
    const int tries = s.ports.size();
    int index = 0;
    for (int attempt = 0; attempt < tries && !result.found; ++attempt) {
        if (index >= s.ports.size())
            continue;
        const QString name = s.ports[index];
        selectPort(index);
        link_.port.setDeviceName(name);
        link_.observer->searchingPort(name);
        link_.platform.BusyWait(kBeforeOpenMs);
        try {
            link_.port.open();
        } catch (const PortError &e) {
            if (e.kind == PortError::Kind::PermissionDenied)
                result.permissionDenied << name;
            else if (e.kind == PortError::Kind::InUse)
                result.busy << name;
            // Index stays as it is: if the second of three ports fails, the third moves to index 1
            // and is tried next. When the last entry goes, the selection steps back to the new
            // last one, or to -1 in an empty list.
            s.ports.removeAt(index);
            selectPort(std::min(index, int(s.ports.size()) - 1));
            continue;
        }
        try {
            sender_.sendRaw(s.LinkPacket); // still the initial Identify
            link_.platform.BusyWait(kIdentReplyMs);
            // A reply still short of kSize after the wait counts as no meter, and nothing is read.
            if (link_.port.bytesWaiting() >= IdentReply::kSize &&
                IdentReply::identifiesMeter(link_.port.read(IdentReply::kSize))) {
                s.MeterModel = IdentReply::kModel;
                s.MeterConnected = true;
                s.CurrentPortIndex = index;
                result.found = true;
                break;
            }
        } catch (const PortError &) {
            // A port that fails mid-question is no meter's.
        }
        // Reached after a missing or wrong reply or a port error; the break above skips it, so the
        // meter's port stays open.
        link_.port.close();
        ++index;
    }
    attachReceiver();
    return result;
}

void ConnectionManager::afterSearch(const SearchResult &result) {
    LinkState &s = link_.state;
    s.permissionDenied = result.permissionDenied;
    s.portsBusy = result.busy;
    if (result.found) {
        s.lastConnectedModel = s.MeterModel;
        s.CurrentPortIndex = s.selectedPort;
        s.status = LinkStatus::Connected;
        link_.observer->linkChanged();
        return;
    }
    s.MeterModel = IdentReply::kModel;
    // A remembered port beyond today's list (its adapter unplugged since)
    // gives way to the first port, which is then the one in use.
    s.CurrentPortIndex = s.lastConnectedPort;
    // With two ports left, a remembered index of 3 becomes 0; with none left it becomes -1.
    if (s.CurrentPortIndex < 0 || s.CurrentPortIndex >= s.ports.size())
        s.CurrentPortIndex = s.ports.isEmpty() ? -1 : 0;
    s.status = LinkStatus::Off;
    link_.port.setDeviceName(s.portInUse());
    selectPort(s.CurrentPortIndex);
}

void ConnectionManager::restartStream() {
    LinkState &s = link_.state;
    link_.port.close();
    link_.platform.BusyWait(kReopenDelayMs);
    attachReceiver();
    // Set before the open, so that later ticks try again if it fails.
    s.keepPortOpen = !link_.port.deviceName().isEmpty();
    OpenPortQuietly();
    link_.platform.BusyWait(kSettleMs);
    try {
        // A failed open raises nothing here, so isOpen has to tell. Input from before the restart
        // is dropped before the stream is asked for.
        if (link_.port.isOpen()) {
            link_.port.clearInput();
            s.LinkPacket.setCode(Cmd::ResumeStream);
            sender_.sendRaw(s.LinkPacket);
        }
    } catch (const PortError &) {
        // The watchdog finds out that no frames come.
    }
    // Started even with the port closed, since the ticks do the reopening.
    link_.mainTimer.start();
}

void ConnectionManager::MainTimerTimer() {
    LinkState &s = link_.state;
    BusyScope busy(s.TickBusy);
    const qint64 now = link_.platform.tickMs();

    // The flag is cleared on every tick, so it tells only of frames since the last one. A single
    // frame resets the count of misses.
    if (s.FrameSeen) {
        s.FrameSeen = false;
        s.MissedTicks = 0;
    } else if (++s.MissedTicks >= kMissedTickLimit) {
        declareLost();
    }
    // Comes after the loss check, so a link lost on this tick is reopened at once, and a port just
    // reopened gets its probe on the same tick.
    if (!s.MeterConnected)
        reopenIfDeviceCameBack(now);
    if (!s.MeterConnected && link_.port.isOpen())
        sender_.sendLinkRaw(Cmd::LinkProbe);

    if (s.firstTick)
        s.firstTick = false;
    else
        trimInterval(now - s.previousTickMs);
    s.previousTickMs = now;
}

void ConnectionManager::reopenIfDeviceCameBack(qint64 now) {
    LinkState &s = link_.state;
    if (!s.keepPortOpen || link_.port.isOpen())
        return;
    // The first try is immediate. The time is noted before the open, so failed tries are spaced
    // out as well.
    if (s.lastReopenTryMs && now - *s.lastReopenTryMs < kReopenEveryMs)
        return;
    s.lastReopenTryMs = now;
    OpenPortQuietly();
}

void ConnectionManager::trimInterval(qint64 sinceLastTickMs) {
    // The tick count, not the wall clock: a clock change must not stall the watchdog.
    const qint64 drift = sinceLastTickMs - 1000;
    // Steers ticks towards 1000 ms apart: with an interval of 1000 and a tick after 1030, the next
    // interval is 970. After a long stall the result can be negative, hence the lower limit.
    const qint64 interval = link_.mainTimer.interval() - drift;
    link_.mainTimer.setInterval(interval <= kMinTickMs ? kMinTickMs : int(interval));
}

void ConnectionManager::declareLost() {
    LinkState &s = link_.state;
    // Runs again after each further kMissedTickLimit silent ticks, but the buffer is emptied only
    // when a connected link is lost.
    if (s.MeterConnected)
        s.RxBuffer.clear();
    s.MeterConnected = false;
    s.MissedTicks = 0;
    s.status = LinkStatus::Lost;
    link_.observer->linkChanged();
}

void ConnectionManager::ComboBoxDeviceNameChange(int index) {
    LinkState &s = link_.state;
    // Lets a running tick finish first, so the port is not closed and renamed in the middle of it.
    link_.processEventsWhile(s.TickBusy);
    link_.port.close();
    s.selectedPort = index;
    link_.port.setDeviceName(s.portText());
    s.keepPortOpen = !link_.port.deviceName().isEmpty();
    OpenPortQuietly();
    s.CurrentPortIndex = index;
    s.lastConnectedPort = index;
    link_.observer->linkChanged();
}

void ConnectionManager::refreshPorts(const QStringList &available) {
    LinkState &s = link_.state;
    const QString inUse = link_.port.deviceName();
    QStringList ports = available;
    // A port in use that is no longer listed is put back at its old index, or at the nearest end
    // if the list is now too short, so it can still be shown as selected.
    if (!inUse.isEmpty() && !ports.contains(inUse))
        ports.insert(std::clamp(s.CurrentPortIndex, 0, int(ports.size())), inUse);
    s.ports = ports;
    s.CurrentPortIndex = inUse.isEmpty() ? -1 : int(ports.indexOf(inUse));
    selectPort(s.CurrentPortIndex);
}

void ConnectionManager::closePort() {
    // Cleared before closing, otherwise the next tick could open the port again.
    link_.state.keepPortOpen = false;
    link_.port.close();
}

bool ConnectionManager::OpenPortQuietly() {
    try {
        link_.port.open();
    } catch (const PortError &) {
        // The port stays closed; the watchdog keeps the link down.
    }
    return true;
}

} // namespace lx742
