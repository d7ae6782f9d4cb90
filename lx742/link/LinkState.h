#pragma once

#include "Packets.h"

#include <QByteArray>
#include <QStringList>

namespace lx742 {

// The program-wide state of the meter link. The busy flags keep the port's
// users apart: handlers that wait while processing events can meet each other.
struct LinkState {
    // Port list as shown in the tool bar's port box; ports that fail to open
    // during the search are removed from it.
    QStringList ports;
    int selectedPort = -1; // the port box's selection
    int CurrentPortIndex = 0;
    int lastConnectedPort = 0;
    int lastConnectedModel = IdentReply::kModel;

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

    bool TickBusy = false;  // the watchdog tick runs
    bool RxBusy = false;    // the frame receiver runs
    bool BlinkBusy = false; // the MAX/MIN blink tick runs

    // The two packets whose command byte is rewritten to send a command.
    CommandPacket LinkPacket{Cmd::Identify};
    CommandPacket LoggerPacket{0};

    QString portText() const {
        return selectedPort >= 0 && selectedPort < ports.size() ? ports[selectedPort] : QString();
    }
};

} // namespace lx742
