#include "SimulatorProcess.h"
#include "StartOptions.h"
#include "forms/shell/Uabout.h"
#include "forms/shell/Umain.h"
#include "session/MeterSession.h"
#include "system/PortEnumerator.h"
#include "system/ProtocolTrace.h"
#include "system/QtSerialPort.h"
#include "system/SystemPlatform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>

namespace {

void say(const QString &line) {
    std::fprintf(stderr, "lx742: %s\n", qPrintable(line));
}

QStringList argumentsOf(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication::setOrganizationName(lx742::Settings::kOrganisation);
    QCoreApplication::setApplicationName("LX742");
    QCoreApplication::setApplicationVersion(LX742_VERSION);
    // Without a screen Qt aborts with a message about platform plugins that
    // does not tell the user what is wrong; --help and --version need none.
    if (!hasGraphicalSession(QProcessEnvironment::systemEnvironment(), argumentsOf(argc, argv))) {
        QCoreApplication core(argc, argv);
        parseStartOptions(QCoreApplication::arguments());
        say("needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "QT_QPA_PLATFORM=offscreen runs it without a screen");
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("LX742");
    const StartOptions options = parseStartOptions(QCoreApplication::arguments());
    const StartCheck check = checkStartOptions(options);
    for (const QString &note : check.notes)
        say(note);
    for (const QString &error : check.errors)
        say(error);
    if (!check.errors.isEmpty())
        return 2;

    try {
        std::unique_ptr<lx742::SerialPort> port = std::make_unique<lx742::QtSerialPort>();
        if (!options.trace.isEmpty()) {
            auto trace = std::make_unique<lx742::ProtocolTrace>(std::move(port), options.trace);
            if (!trace->isLogging()) {
                say(QString("--trace %1 cannot be written").arg(options.trace));
                return 2;
            }
            port = std::move(trace);
        }

        auto *splash = new TfrmAbout;
        splash->showAsSplash();
        QApplication::processEvents();
        splash->repaint();

        SimulatorProcess simulator;
        QStringList firstPorts = options.ports;
        if (options.simulate) {
            const QString device =
                simulator.start(QApplication::applicationDirPath() + "/lx742-meter-sim");
            if (device.isEmpty())
                say(simulator.error());
            else
                firstPorts.prepend(device);
        }

        lx742::SystemPlatform platform;
        QSettings store;
        lx742::ProgramState program;
        lx742::MeterSession session(platform, std::move(port));

        MainWindowSetup setup;
        setup.session = &session;
        setup.program = &program;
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
