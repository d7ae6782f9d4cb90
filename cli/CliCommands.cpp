#include "CliCommands.h"

#include "files/CaptureFile.h"
#include "files/GraphTextWriter.h"
#include "files/GridTextWriter.h"
#include "graph/GraphPoints.h"
#include "logger/DataLogger.h"
#include "logger/DataSetSummary.h"
#include "logger/MemoryDownload.h"
#include "logger/MemoryLayout.h"
#include "logger/StoredReadings.h"
#include "service/SetupExchanges.h"
#include "session/MeterSession.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

namespace lx742::cli {

namespace {

struct Command {
    const char *name;
    const char *usage;
    const char *help;
    int (*run)(const QStringList &args, Environment &env);
};

// Options of the form --name value, flags of the form --name, and the rest
// in order. False on an option that is not known or lacks its value.
struct Arguments {
    std::map<QString, QString> options;
    QStringList flags;
    QStringList positional;
};

bool parse(const QStringList &args, const QStringList &valued, const QStringList &flags,
           Arguments &parsed) {
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (valued.contains(a)) {
            if (i + 1 >= args.size())
                return false;
            parsed.options[a] = args[++i];
        } else if (flags.contains(a)) {
            parsed.flags.append(a);
        } else if (a.startsWith("--")) {
            return false;
        } else {
            parsed.positional.append(a);
        }
    }
    return true;
}

void line(std::ostream *stream, const QString &text) {
    *stream << text.toLocal8Bit().constData() << '\n';
    stream->flush();
}

int failure(Environment &env, const QString &text);

int usageError(Environment &env, const Command &command) {
    line(env.err, QString("usage: lx742-cli %1 %2").arg(command.name, command.usage).trimmed());
    return BadUsage;
}

int failure(Environment &env, const QString &text) {
    line(env.err, text);
    return MeterOrFileError;
}

// A collection file read as "Open" reads it, into a logger whose temporary
// store lives only as long as the command.
class Collection {
public:
    // Empty when read; otherwise the line that says why not.
    QString open(const QString &fileName, Environment &env) {
        logger_ = std::make_unique<DataLogger>([this] { return folder_.path(); });
        const QDateTime now = env.platform ? env.platform->now() : QDateTime::currentDateTime();
        switch (logger_->OpenDataSetCollection(fileName, now)) {
        case DataLogger::OpenResult::Opened:
        case DataLogger::OpenResult::FolderFailed:
            return {};
        case DataLogger::OpenResult::NotRead:
            return QString("cannot read %1").arg(fileName);
        case DataLogger::OpenResult::TooLarge:
            return QString("%1 is larger than the meter's memory").arg(fileName);
        case DataLogger::OpenResult::Refused:
            break;
        }
        // Refused says not why: a parse of its own tells a damaged set apart.
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray image = file.readAll();
            DataSetStore scratch;
            BadSet bad;
            const int end = MemoryLayout::endAddressOf(image);
            if (end >= 0 &&
                ParseMemoryImage(image, end, now, scratch, bad) == ParseResult::DataError)
                return QString("%1: damaged data set %2").arg(fileName).arg(bad.BadSetIndex + 1);
        }
        return QString("%1 is not a data set collection").arg(fileName);
    }
    const DataSetStore &store() const { return logger_->store(); }

private:
    QTemporaryDir folder_;
    std::unique_ptr<DataLogger> logger_;
};

// The meter behind a port, found as the window finds it at start. The port
// is closed again when the connection goes, as it was found.
class Connection {
public:
    explicit Connection(Environment &env) : env_(env) {}
    ~Connection() {
        if (session_)
            session_->closeLink();
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Empty when the meter answered; otherwise the line that says why not.
    QString open(const QString &path) {
        std::unique_ptr<SerialPort> port = env_.openPort(path);
        if (!port)
            return QString("cannot open %1").arg(path);
        session_ = std::make_unique<MeterSession>(*env_.platform, std::move(port));
        session_->setPorts({path});
        // The window's start (MeterSession::startLink), with a second search:
        // a meter still streaming from the run before answers the first
        // Identify behind a display frame, and that Identify paused its stream.
        ConnectionManager &connection = session_->connection();
        ConnectionManager::SearchResult found;
        for (int attempt = 0; attempt < kSearches && !found.found; ++attempt) {
            found = connection.SearchMeter();
            if (!found.permissionDenied.isEmpty())
                break;
        }
        connection.afterSearch(found);
        session_->observer().streamStarting();
        connection.restartStream();
        if (!found.permissionDenied.isEmpty())
            return QString("cannot open %1: permission denied").arg(path);
        if (!found.found)
            return QString("no connection with the meter on %1").arg(path);
        return {};
    }
    MeterSession &session() { return *session_; }
    // Lets the display frames of about a second arrive and be decoded.
    void settle() {
        Platform &platform = *env_.platform;
        const qint64 start = platform.tickMs();
        while (platform.tickMs() - start < kSettleMs) {
            platform.sleepMs(50);
            platform.processEvents();
        }
    }

private:
    static constexpr int kSettleMs = 1200;
    static constexpr int kSearches = 2;
    Environment &env_;
    std::unique_ptr<MeterSession> session_;
};

// Bytes received of the total on stderr, for a person at a terminal only.
class TerminalProgress : public TransferProgress {
public:
    explicit TerminalProgress(Environment &env) : env_(env) {}
    void started(int totalBytes) override {
        total_ = totalBytes;
        show(0);
    }
    void received(int bytes) override { show(bytes); }
    bool processEvents() override {
        env_.platform->processEvents();
        return env_.interrupted();
    }
    void finished() override {
        if (env_.errIsTerminal && total_ > 0)
            *env_.err << '\n' << std::flush;
    }

private:
    void show(int bytes) {
        if (!env_.errIsTerminal || total_ <= 0)
            return;
        *env_.err << "\r" << bytes << " of " << total_ << " bytes (" << (bytes * 100LL / total_)
                  << "%)" << std::flush;
    }
    Environment &env_;
    int total_ = 0;
};

QString downloadFailure(DownloadResult result) {
    switch (result) {
    case DownloadResult::TooManySets:
        return "memory error: more than 4000 data sets";
    case DownloadResult::Short:
        return "short read: the meter sent fewer bytes than announced";
    case DownloadResult::SizeUnreadable:
        return "the meter's memory size could not be read";
    case DownloadResult::NoEcho:
        return "no echo from the meter";
    case DownloadResult::NoSets:
        return "there is no recorded data in the meter's memory";
    case DownloadResult::PortLost:
        return "the port was lost";
    case DownloadResult::Cancelled:
        return "interrupted";
    case DownloadResult::Complete:
    case DownloadResult::DataError:
        break;
    }
    return {};
}

int runDownload(const QStringList &args, Environment &env);
int runRecall(const QStringList &args, Environment &env);
int runClock(const QStringList &args, Environment &env);
int runInterval(const QStringList &args, Environment &env);
int runLive(const QStringList &args, Environment &env);
int runSets(const QStringList &args, Environment &env);
int runExport(const QStringList &args, Environment &env);
int runPorts(const QStringList &args, Environment &env);

// How often the live display looks for frames; they come twice a second.
constexpr int kLivePollMs = 20;

const Command kCommands[] = {
    {"ports", "", "Lists the serial ports: path, description, USB vendor:product.", runPorts},
    {"sets", "FILE.rec", "One line per data set of a collection file, fields separated by TAB.",
     runSets},
    {"export", "FILE.rec --set N|all --format txt|csv --out PATH",
     "Writes the readings of a data set as text (date, time, level). With --set all one\n"
     "file per set, the set number before the extension of PATH.",
     runExport},
    {"download", "--port P --out FILE.rec [--repair]",
     "Downloads the data logger's memory and saves it as a data set collection. A damaged\n"
     "data set is reported by its number; --repair then drops it and the sets after it\n"
     "from the meter's memory header.",
     runDownload},
    {"recall", "--port P [--out FILE.CAP]",
     "Reads the readings stored with the meter's MEM key: one line each (level, date, time,\n"
     "weighting, response), or with --out a capture file.",
     runRecall},
    {"clock", "--port P --set-now", "Sets the meter's clock to the computer's.", runClock},
    {"interval", "--port P MM:SS",
     "Sets the data logger's recording interval (00:01 to 01:60) and restarts the meter.",
     runInterval},
    {"live", "--port P [--seconds N]",
     "One line per display frame: arrival time, level (or OVER/UNDER), weighting, response\n"
     "and the MAX, MIN, REC/FULL and battery indications. Ends after N seconds or Ctrl+C.",
     runLive},
};

const Command *findCommand(const QString &name) {
    for (const Command &c : kCommands)
        if (name == c.name)
            return &c;
    return nullptr;
}

int runPorts(const QStringList &args, Environment &env) {
    if (!args.isEmpty())
        return usageError(env, *findCommand("ports"));
    for (const PortLine &port : env.listPorts())
        line(env.out, portLineText(port));
    return Done;
}

int runSets(const QStringList &args, Environment &env) {
    Arguments a;
    if (!parse(args, {}, {}, a) || a.positional.size() != 1)
        return usageError(env, *findCommand("sets"));
    Collection collection;
    const QString problem = collection.open(a.positional[0], env);
    if (!problem.isEmpty())
        return failure(env, problem);
    for (const QString &text : dataSetSummaryLines(collection.store(), env.conventions, '\t'))
        line(env.out, text);
    return Done;
}

// PATH with the set number before its extension: out.csv -> out3.csv.
QString numberedPath(const QString &path, int number) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return path + QString::number(number);
    return path.left(path.size() - suffix.size() - 1) + QString::number(number) + "." + suffix;
}

int runExport(const QStringList &args, Environment &env) {
    const Command &command = *findCommand("export");
    Arguments a;
    if (!parse(args, {"--set", "--format", "--out"}, {}, a) || a.positional.size() != 1 ||
        !a.options.count("--set") || !a.options.count("--format") || !a.options.count("--out"))
        return usageError(env, command);
    const QString format = a.options["--format"];
    if (format != "txt" && format != "csv")
        return usageError(env, command);
    const QString setText = a.options["--set"];
    bool numeric = false;
    const int number = setText.toInt(&numeric);
    if (setText != "all" && (!numeric || number < 1))
        return usageError(env, command);

    Collection collection;
    const QString problem = collection.open(a.positional[0], env);
    if (!problem.isEmpty())
        return failure(env, problem);
    const DataSetStore &store = collection.store();
    if (numeric && number > store.size())
        return failure(env, QString("%1 holds %2 data sets, not %3")
                                .arg(a.positional[0])
                                .arg(store.size())
                                .arg(number));

    const char separator = format == "txt" ? '\t' : csvSeparator(env.conventions).toLatin1();
    const GraphTextWriter writer(env.conventions, separator);
    const int first = numeric ? number - 1 : 0;
    const int last = numeric ? number - 1 : store.size() - 1;
    for (int k = first; k <= last; ++k) {
        PointVectors points;
        const int begin = store.firstReading(k);
        for (int i = begin; i < begin + store.SetCount[k]; ++i) {
            points.xs.push_back(store.Times[i]);
            points.ys.push_back(store.Levels[i]);
        }
        const QString out = numeric ? a.options["--out"] : numberedPath(a.options["--out"], k + 1);
        const GraphTextWriter::Result written =
            writer.WriteGraphText(points, out, LineRange{1, points.count()});
        if (written.outcome != GraphTextWriter::Outcome::Written)
            return failure(env, QString("cannot write %1").arg(out));
    }
    return Done;
}

int runClock(const QStringList &args, Environment &env) {
    Arguments a;
    if (!parse(args, {"--port"}, {"--set-now"}, a) || !a.positional.isEmpty() ||
        !a.options.count("--port") || !a.flags.contains("--set-now"))
        return usageError(env, *findCommand("clock"));
    Connection connection(env);
    if (const QString problem = connection.open(a.options["--port"]); !problem.isEmpty())
        return failure(env, problem);
    MeterSession &session = connection.session();
    if (!SetupExchanges(session.context(), session.sender()).AdjustClock())
        return failure(env, "no echo from the meter: the clock was not set");
    return Done;
}

int runInterval(const QStringList &args, Environment &env) {
    Arguments a;
    if (!parse(args, {"--port"}, {}, a) || a.positional.size() != 1 || !a.options.count("--port"))
        return usageError(env, *findCommand("interval"));
    const QStringList fields = a.positional[0].split(':');
    const std::optional<RecordingInterval> interval =
        fields.size() == 2 ? RecordingInterval::parse(fields[0], fields[1]) : std::nullopt;
    if (!interval)
        return usageError(env, *findCommand("interval"));
    Connection connection(env);
    if (const QString problem = connection.open(a.options["--port"]); !problem.isEmpty())
        return failure(env, problem);
    MeterSession &session = connection.session();
    if (!SetupExchanges(session.context(), session.sender()).AdjustInterval(*interval))
        return failure(env, "no echo from the meter: the interval was not set");
    return Done;
}

// What the meter's display shows, kept as the decoder draws it.
class PanelRecord : public PanelView {
public:
    void setDigitImage(int, int) override {}
    void setMaxShown(bool shown) override { max = shown; }
    void setMinShown(bool shown) override { min = shown; }
    void setRecCaption(const QString &caption) override { rec = caption; }
    void setSpeedCaption(const QString &caption) override { speed = caption; }
    void setWeightingCaption(const QString &caption) override { weighting = caption; }
    void setUnderShown(bool shown) override { under = shown; }
    void setOverShown(bool shown) override { over = shown; }
    void setAutoOffShown(bool) override {}
    void setBatteryLevel(int level) override { battery = level; }
    void setClockShown(bool) override {}
    void setTimeText(const QString &) override {}
    void setDateText(const QString &) override {}
    void setReadShown(bool) override {}
    void setReadNumber(const QString &) override {}
    void setBarWidth(int) override {}
    void setNoConnectionShown(bool) override {}

    QString lineFor(float reading, const QDateTime &arrival) const {
        QStringList flags;
        if (max)
            flags << "MAX";
        if (min)
            flags << "MIN";
        if (!rec.isEmpty())
            flags << rec;
        flags << QString("BAT%1").arg(battery);
        const QString level = over    ? QString("OVER")
                              : under ? QString("UNDER")
                                      : QString::number(double(reading), 'f', 1);
        return QStringList{arrival.toString(Qt::ISODateWithMs), level, weighting, speed,
                           flags.join(' ')}
            .join('\t');
    }

    bool max = false, min = false, under = false, over = false;
    int battery = 0;
    QString rec, speed, weighting;
};

int runLive(const QStringList &args, Environment &env) {
    Arguments a;
    if (!parse(args, {"--port", "--seconds"}, {}, a) || !a.positional.isEmpty() ||
        !a.options.count("--port"))
        return usageError(env, *findCommand("live"));
    int seconds = -1;
    if (a.options.count("--seconds")) {
        bool ok = false;
        seconds = a.options["--seconds"].toInt(&ok);
        if (!ok || seconds < 1)
            return usageError(env, *findCommand("live"));
    }
    Connection connection(env);
    if (const QString problem = connection.open(a.options["--port"]); !problem.isEmpty())
        return failure(env, problem);
    MeterSession &session = connection.session();
    PanelRecord panel;
    session.display().PanelRefreshAll = true;
    session.decoder().setPanel(&panel);
    session.decoder().setRealTimeSampler([&](float reading, const QDateTime &frameTime) {
        line(env.out, panel.lineFor(reading, frameTime));
    });
    Platform &platform = *env.platform;
    const qint64 start = platform.tickMs();
    while (!env.interrupted() && (seconds < 0 || platform.tickMs() - start < seconds * 1000LL)) {
        platform.processEvents();
        platform.sleepMs(kLivePollMs);
    }
    session.decoder().setPanel(nullptr);
    session.decoder().setRealTimeSampler({});
    return Done;
}

constexpr const char *kRecording = "the meter is recording data: stop the recording first";

int runRecall(const QStringList &args, Environment &env) {
    Arguments a;
    if (!parse(args, {"--port", "--out"}, {}, a) || !a.positional.isEmpty() ||
        !a.options.count("--port"))
        return usageError(env, *findCommand("recall"));
    Connection connection(env);
    if (const QString problem = connection.open(a.options["--port"]); !problem.isEmpty())
        return failure(env, problem);
    MeterSession &session = connection.session();
    connection.settle();
    if (session.display().MeterRecording)
        return failure(env, kRecording);
    QByteArray image;
    try {
        PortGuard guard(session.context(), PortUse::Recall);
        TerminalProgress progress(env);
        MemoryDownload(session.context(), session.sender()).RecallHeader(guard, image, progress);
    } catch (const PortError &) {
        return failure(env, "the port was lost");
    }
    if (image.size() < MemoryLayout::kRecallBytes)
        return failure(env, QString("short read: %1 of %2 bytes of the memory header")
                                .arg(image.size())
                                .arg(MemoryLayout::kRecallBytes));
    std::vector<QStringList> rows;
    for (const StoredReading &reading : storedReadings(image))
        rows.push_back(captureRowTexts(reading, env.conventions));
    if (!a.options.count("--out")) {
        for (const QStringList &row : rows)
            line(env.out, row.join('\t'));
        return Done;
    }
    const QString out = a.options["--out"];
    if (const SaveError error = CaptureFile::save(out, rows); error != SaveError::None)
        return failure(env, QString("cannot write %1: %2").arg(out, saveErrorText(error)));
    return Done;
}

int runDownload(const QStringList &args, Environment &env) {
    Arguments a;
    if (!parse(args, {"--port", "--out"}, {"--repair"}, a) || !a.positional.isEmpty() ||
        !a.options.count("--port") || !a.options.count("--out"))
        return usageError(env, *findCommand("download"));
    const QString out = a.options["--out"];
    QTemporaryDir folder;
    DataLogger logger([&folder] { return folder.path(); });

    Connection connection(env);
    if (const QString problem = connection.open(a.options["--port"]); !problem.isEmpty())
        return failure(env, problem);
    MeterSession &session = connection.session();
    connection.settle();
    if (session.display().MeterRecording)
        return failure(env, kRecording);
    try {
        PortGuard guard(session.context(), PortUse::Download);
        QByteArray image;
        int lastAddress = 0;
        DownloadResult result;
        {
            TerminalProgress progress(env);
            result = MemoryDownload(session.context(), session.sender())
                         .DownloadMemory(guard, image, lastAddress, progress);
        }
        if (result != DownloadResult::PortLost && result != DownloadResult::Cancelled) {
            bool folderFailed = false;
            result = logger.acceptDownload(result, image, lastAddress, env.platform->now(),
                                           &folderFailed);
        }
        if (result == DownloadResult::DataError) {
            const int number = logger.badSet().BadSetIndex + 1;
            if (!a.flags.contains("--repair"))
                return failure(env, QString("damaged data set %1").arg(number));
            int failedAt = -1;
            const MemoryDownload::RepairResult repaired =
                MemoryDownload(session.context(), session.sender())
                    .RepairHeader(logger.badSet(), [&failedAt](int address) {
                        if (failedAt < 0)
                            failedAt = address;
                    });
            if (repaired == MemoryDownload::RepairResult::PortLost)
                return failure(env, QString("damaged data set %1; the port was lost during "
                                            "the repair")
                                        .arg(number));
            if (failedAt >= 0)
                return failure(env, QString("damaged data set %1; the repair failed at address %2")
                                        .arg(number)
                                        .arg(failedAt));
            return failure(env, QString("damaged data set %1 dropped from the meter's memory; "
                                        "power the meter off and on before recording or "
                                        "loading again")
                                    .arg(number));
        }
        if (result != DownloadResult::Complete)
            return failure(env, downloadFailure(result));
    } catch (const PortError &) {
        return failure(env, "the port was lost");
    }
    SaveError error = SaveError::None;
    if (!logger.SaveDataSetCollection(out, &error))
        return failure(env, QString("cannot write %1: %2").arg(out, saveErrorText(error)));
    return Done;
}

const char kUsage[] = "usage: lx742-cli COMMAND [ARGUMENTS] (lx742-cli --help lists the commands)";

void listCommands(std::ostream *stream) {
    line(stream, "usage: lx742-cli COMMAND [ARGUMENTS]");
    line(stream, "");
    line(stream, "Commands (lx742-cli COMMAND --help tells more):");
    for (const Command &c : kCommands)
        line(stream, QString("  %1 %2").arg(c.name, c.usage).trimmed().prepend("  "));
}

} // namespace

QString portLineText(const PortLine &port) {
    QString ids;
    if (port.hasIds)
        ids = QString("%1:%2")
                  .arg(port.vendorId, 4, 16, QChar('0'))
                  .arg(port.productId, 4, 16, QChar('0'));
    return port.path + '\t' + port.description + '\t' + ids;
}

int run(const QStringList &arguments, Environment &env) {
    if (arguments.isEmpty()) {
        line(env.err, kUsage);
        return BadUsage;
    }
    const QString name = arguments[0];
    if (name == "--help" || name == "-h" || name == "help") {
        listCommands(env.out);
        return Done;
    }
    const Command *command = findCommand(name);
    if (!command) {
        line(env.err, QString("unknown command %1").arg(name));
        line(env.err, kUsage);
        return BadUsage;
    }
    const QStringList rest = arguments.mid(1);
    if (rest.contains("--help") || rest.contains("-h")) {
        line(env.out,
             QString("usage: lx742-cli %1 %2").arg(command->name, command->usage).trimmed());
        line(env.out, command->help);
        return Done;
    }
    try {
        return command->run(rest, env);
    } catch (const PortError &) {
        return failure(env, "the port was lost");
    }
}

} // namespace lx742::cli
