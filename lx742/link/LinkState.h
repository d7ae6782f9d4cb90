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
    int currentPortIndex = 0;
    int lastConnectedPort = 0;
    int lastConnectedModel = IdentReply::kModel;

    bool meterConnected = false;
    int meterModel = IdentReply::kModel;

    // Frame receiver.
    QByteArray rxBuffer;
    quint64 framesFramed = 0;
    quint64 checksumErrors = 0;
    bool frameSeen = false;

    // Watchdog.
    int missedTicks = 0;
    bool firstTick = true;
    qint64 previousTickMs = 0;

    bool tickBusy = false;  // the watchdog tick runs
    bool rxBusy = false;    // the frame receiver runs
    bool blinkBusy = false; // the MAX/MIN blink tick runs

    // The two packets whose command byte is rewritten to send a command.
    CommandPacket linkPacket{Cmd::Identify};
    CommandPacket loggerPacket{0};

    QString portText() const {
        return selectedPort >= 0 && selectedPort < ports.size() ? ports[selectedPort] : QString();
    }
};

} // namespace lx742
