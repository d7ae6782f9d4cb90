// lx742-meter-sim: the simulated meter on a pseudo-terminal, in real time.
// Prints the device path to open as its first line, then serves until
// SIGINT, SIGTERM or SIGHUP.

#include "DemoMemory.h"
#include "PtyLine.h"
#include "SimulatedMeter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <exception>

using namespace lx742::sim;

namespace {
// The handler does nothing but set this flag, as little else is allowed in a signal handler;
// volatile makes the serving loop read it afresh each time.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

void installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: poll returns at once
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A closed terminal ends it as cleanly as SIGTERM does.
    sigaction(SIGHUP, &sa, nullptr);
    // From here on, writing to a pipe whose reader has gone, such as the stderr note about the
    // host, returns an error instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
}
} // namespace

// Exit status is 0 after a stop signal, 1 for an exception and 2 for an unusable seed or image
// file.
int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("lx742-meter-sim");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Simulated LX742 sound level meter on a pseudo-terminal.\n"
        "Prints the device path as its first line; open that path as the serial port.");
    parser.addHelpOption();
    const QCommandLineOption seedOption("seed", "Seed of the reading's wander (default 1).", "N",
                                        "1");
    const QCommandLineOption imageOption(
        "image", "Raw logger memory image to start with (byte i = address i).", "FILE");
    const QCommandLineOption emptyOption(
        "empty-memory", "Start with an erased logger memory instead of three demo data sets "
                        "and five stored readings.");
    const QCommandLineOption streamOption(
        "stream-at-start", "Stream display frames from the start instead of waiting for "
                           "ResumeStream or LinkProbe.");
    const QCommandLineOption steadyOption("steady", "Keep the reading still (no wander).");
    parser.addOptions({seedOption, imageOption, emptyOption, streamOption, steadyOption});
    // Handles --help and unknown options itself and then exits, so the code below sees only
    // options that parsed.
    parser.process(app);

    bool seedOk = false;
    // Fails for empty text, a negative number or one above 4294967295, not only for letters.
    const quint32 seed = parser.value(seedOption).toUInt(&seedOk);
    if (!seedOk) {
        std::fprintf(stderr, "lx742-meter-sim: --seed needs a number\n");
        return 2;
    }

    try {
        // The line is declared before the meter, so the meter, which is given a pointer to it as
        // its sink, is destroyed first.
        PtyLine line;
        SimulatedMeter meter(QDateTime::currentDateTime(), seed);
        // An image takes precedence when --empty-memory is given too; the demo data is loaded only
        // when neither option is set.
        if (parser.isSet(imageOption)) {
            QFile file(parser.value(imageOption));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "lx742-meter-sim: cannot read %s\n",
                             qPrintable(file.fileName()));
                return 2;
            }
            meter.memory().loadImage(file.readAll());
        } else if (!parser.isSet(emptyOption)) {
            meter.memory() = demoMemory(QDateTime::currentDateTime());
        }
        meter.setWander(!parser.isSet(steadyOption));
        meter.setSink(&line);
        if (parser.isSet(streamOption))
            meter.setStreaming(true);
        // A host that closes the line is like a pulled cable: the meter
        // stops streaming until it is asked again.
        line.setHostHandler([&](bool present) {
            // The lifetime test waits for the text "lx742-meter-sim: host opened" in the program's
            // error output, so rewording this note breaks it.
            std::fprintf(stderr, "lx742-meter-sim: host %s\n", present ? "opened" : "closed");
            if (!present)
                meter.setStreaming(false);
        });

        std::printf("%s\n", qPrintable(line.slavePath()));
        // Output to a pipe is held back in a buffer; without the flush a parent process would wait
        // for the path while the loop below is already serving.
        std::fflush(stdout);
        // Installed only once the path is out. Until then the signals keep the actions the process
        // started with, normally to end it at once.
        installSignalHandlers();
        // The flag is tested between calls of serve(), so after a signal main() returns normally
        // and the line and the meter are destroyed in order.
        while (!stopRequested)
            line.serve(meter);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lx742-meter-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
