#pragma once

#include "Packets.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace lx742 {

// Where the link stands, as the windows show it.
enum class LinkStatus {
    Searching, // the start-up search has not ended
    Connected, // a meter answers on the port in use
    Off,       // the search found no meter
    Lost,      // the watchdog missed the meter's frames
};

// The program-wide state of the meter link. The busy flags keep the port's
// users apart: handlers that wait while processing events can meet each other.
struct LinkState {
    // Port list as shown in the tool bar's port box; ports that fail to open
    // during the search are removed from it.
    QStringList ports;
    int selectedPort = -1;    // the port box's selection
    int CurrentPortIndex = 0; // the port in use; -1 when there is none
    int lastConnectedPort = 0;
    int lastConnectedModel = IdentReply::kModel;

    LinkStatus status = LinkStatus::Searching;
    // The ports the last search could not open for want of permission.
    QStringList permissionDenied;
    // The ports the last search found held by another program.
    QStringList portsBusy;

    bool MeterConnected = false;
    int MeterModel = IdentReply::kModel;

    // Frame receiver.
    QByteArray RxBuffer;
    quint64 FramesFramed = 0;
    quint64 ChecksumErrors = 0;
    bool FrameSeen = false;

    // Watchdog.
    int MissedTicks = 0;
    bool firstTick = true;
    qint64 previousTickMs = 0;
    // The port in use is meant to be open: when its device goes away and the
    // port closes by itself, the watchdog reopens it once the device is back.
    bool keepPortOpen = false;
    std::optional<qint64> lastReopenTryMs;

    bool TickBusy = false;  // the watchdog tick runs
    bool RxBusy = false;    // the frame receiver runs
    bool BlinkBusy = false; // the MAX/MIN blink tick runs
    // A long exchange (download, repair, recall) owns the port: no other
    // command may talk to the meter until it ends.
    bool PortOwned = false;

    // The packet whose command byte is rewritten to send a link command.
    CommandPacket LinkPacket{Cmd::Identify};

    QString portText() const { return portAt(selectedPort); }
    QString portInUse() const { return portAt(CurrentPortIndex); }
    QString portAt(int index) const {
        return index >= 0 && index < ports.size() ? ports[index] : QString();
    }
};

} // namespace lx742
