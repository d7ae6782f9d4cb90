#pragma once

#include "LinkContext.h"
#include "PacketSender.h"

namespace lx742 {

// Finds the meter on the serial ports, keeps the once-a-second watchdog on the
// link and lets the user pick another port.
class ConnectionManager {
public:
    static constexpr int kMissedTickLimit = 3;
    static constexpr int kInitialTickMs = 100;
    static constexpr int kMinTickMs = 500;
    static constexpr int kReopenEveryMs = 1000;

    struct SearchResult {
        bool found = false;
        // Ports dropped because the user may not open them.
        QStringList permissionDenied;
        // Ports dropped because another program holds them.
        QStringList busy;
    };

    ConnectionManager(LinkContext &link, PacketSender &sender) : link_(link), sender_(sender) {}

    // Tries every port of the list for the meter; leaves a found meter's port open.
    SearchResult SearchMeter();
    // Status, panel and port selection after the search.
    void afterSearch(const SearchResult &result);
    // Reopens the port, restarts the display stream and the watchdog.
    void restartStream();

    // The watchdog tick.
    void MainTimerTimer();
    // The user picked another entry of the port list.
    void ComboBoxDeviceNameChange(int index);
    // Opens the port, ignoring a failure. Always true.
    bool OpenPortQuietly();
    // Takes a fresh list of the system's ports. The port in use keeps its
    // place in the box even when its device is away, so it is found again.
    void refreshPorts(const QStringList &available);
    // The port is closed for good (the program ends).
    void closePort();

    void attachReceiver() { link_.port.setRxHandler(link_.receiveHandler); }

private:
    void selectPort(int index);
    void declareLost();
    void reopenIfDeviceCameBack(qint64 now);
    void trimInterval(qint64 sinceLastTickMs);

    LinkContext &link_;
    PacketSender &sender_;
};

} // namespace lx742
