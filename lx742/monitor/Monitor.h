#pragma once

#include "MonitorObserver.h"
#include "link/Platform.h"
#include "link/SerialPort.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lx742 {

class AdapterFinder;
class DayFileWriter;

struct MonitorSettings {
    QString port;
    QString folder;
    int syncSeconds = 10;
};

// What the monitor can tell at any moment.
struct MonitorStatus {
    QDateTime since; // when it started
    qint64 readingsKept = 0;
    int gaps = 0;
    qint64 gapMs = 0;
    bool meterPresent = false;
    QString port; // where the meter is, or was last looked for
    std::optional<KeptReading> last;
};

// Every reading of the meter into day files, for days on end, whatever the
// meter and its cable do meanwhile: an absent or lost meter is looked for
// again until the monitor is told to stop. Runs on the platform's clock and
// event pump; the front end chooses the words for what it reports.
class Monitor {
public:
    // A closed port for a device path.
    using PortFactory = std::function<std::unique_ptr<SerialPort>(const QString &path)>;
    enum class Outcome { Stopped, FolderNotWritable, FolderLocked };

    // How often the loop looks for frames; they come twice a second.
    static constexpr int kPollMs = 20;
    // How long to wait before looking for an absent meter again.
    static constexpr int kRetryMs = 5000;

    Monitor(Platform &platform, PortFactory openPort, MonitorSettings settings);
    ~Monitor();
    Monitor(const Monitor &) = delete;
    Monitor &operator=(const Monitor &) = delete;

    // Observers are told in the order they were added; they outlive run().
    void addObserver(MonitorObserver *observer);
    // Where the adapter the meter was found on can be told apart from others
    // (a /dev/serial/by-id name, a USB serial number), a lost meter is also
    // looked for under the device name that adapter comes back with. Without
    // a finder only the given path is looked at. It outlives run().
    void setAdapterFinder(AdapterFinder *finder) { finder_ = finder; }
    // Runs until stop() holds; a second monitor on the folder is refused.
    Outcome run(const std::function<bool()> &stop);
    MonitorStatus status() const { return status_; }

private:
    class Loop;
    Platform &platform_;
    PortFactory openPort_;
    AdapterFinder *finder_ = nullptr;
    MonitorSettings settings_;
    std::vector<MonitorObserver *> observers_;
    MonitorStatus status_;
};

} // namespace lx742
