#include "SimulatorProcess.h"
#include "forms/Uabout.h"
#include "forms/Umain.h"
#include "system/PortEnumerator.h"
#include "system/ProtocolTrace.h"
#include "system/QtSerialPort.h"
#include "system/SystemPlatform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>

namespace {

struct Options {
    QStringList ports;
    bool simulate = false;
    QString trace;
};

Options parseOptions(const QApplication &app) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Desktop companion of the LX742 sound level meter.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port("port", "Try the serial device PATH first (may be repeated).",
                                  "PATH");
    const QCommandLineOption simulate("simulate", "Start the simulated meter and try it first.");
    const QCommandLineOption trace("trace", "Log every byte that crosses the port to FILE.",
                                   "FILE");
    parser.addOptions({port, simulate, trace});
    parser.process(app);
    return {parser.values(port), parser.isSet(simulate), parser.value(trace)};
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(lx742::Settings::kOrganisation);
    QApplication::setApplicationName("LX742");
    QApplication::setApplicationDisplayName("LX742");
    QApplication::setApplicationVersion(LX742_VERSION);
    const Options options = parseOptions(app);

    try {
        auto *splash = new TfrmAbout;
        splash->BitBtn1->hide();
        splash->show();
        QApplication::processEvents();
        splash->repaint();

        SimulatorProcess simulator;
        QStringList firstPorts = options.ports;
        if (options.simulate) {
            const QString device =
                simulator.start(QApplication::applicationDirPath() + "/lx742-meter-sim");
            if (device.isEmpty())
                std::fprintf(stderr, "lx742: %s\n", qPrintable(simulator.error()));
            else
                firstPorts.prepend(device);
        }

        lx742::SystemPlatform platform;
        std::unique_ptr<lx742::SerialPort> port = std::make_unique<lx742::QtSerialPort>();
        if (!options.trace.isEmpty())
            port = std::make_unique<lx742::ProtocolTrace>(std::move(port), options.trace);
        QSettings store;

        MainWindowSetup setup;
        setup.platform = &platform;
        setup.port = std::move(port);
        setup.ports = lx742::PortEnumerator::ports(firstPorts);
        setup.listPorts = [firstPorts] { return lx742::PortEnumerator::ports(firstPorts); };
        setup.store = &store;
        setup.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        setup.helpFolder = QApplication::applicationDirPath();
        setup.splash = splash;

        TfrmMain window(std::move(setup));
        // Without a window manager "maximised" means nothing: fill the screen then.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
        QApplication::processEvents();
        window.FormShow();
        return QApplication::exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, "LX742", e.what());
        return 1;
    }
}
