#include "SimulatorProcess.h"
#include "SingleInstance.h"
#include "StartOptions.h"
#include "forms/shell/Uabout.h"
#include "forms/shell/Umain.h"
#include "session/MeterSession.h"
#include "session/ProgramState.h"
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
#include <cstdlib>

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

// Qt ends the program with abort() (a core dump, status 134) when the display
// named in the environment cannot be reached. While the application object is
// made, the platform's complaints are held back; a fatal one becomes our own
// line and status 2, as for no display at all.
QtMessageHandler previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
QList<HeldMessage> heldBack;

void screenMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        const QByteArray display =
            qEnvironmentVariableIsSet("DISPLAY") ? qgetenv("DISPLAY") : qgetenv("WAYLAND_DISPLAY");
        say(QString("cannot open the display \"%1\"; QT_QPA_PLATFORM=offscreen runs it "
                    "without a screen")
                .arg(QString::fromLocal8Bit(display)));
        std::fflush(stderr);
        std::_Exit(2);
    }
    heldBack.append({type, context.file, context.function, context.category, context.line, text});
}

// Without --verbose the terminal hears only what the user must know: our own
// lines (written straight to stderr) and Qt's critical and fatal messages,
// not its warnings and notes about fonts, screens and the like.
void quietMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        previousHandler(type, context, text);
}

void sayHeldMessages() {
    for (const HeldMessage &m : heldBack)
        qt_message_output(m.type,
                          QMessageLogContext(m.file.constData(), m.line, m.function.constData(),
                                             m.category.constData()),
                          m.text);
    heldBack.clear();
}

// The program with its windows, once the options were checked: the port
// (traced when asked), the splash, the simulated meter when asked, the
// program's state and the main window, until the user ends it.
int runProgram(const StartOptions &options, SingleInstance &instance) {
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
        const QString device = simulator.start(
            QApplication::applicationDirPath() + "/lx742-meter-sim", options.verbose);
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
    setup.helpFolder = lx742::programFilesFolder(QApplication::applicationDirPath());
    setup.splash = splash;
    setup.service = options.service;

    TfrmMain window(std::move(setup));
    // Without a window manager "maximised" means nothing: fill the screen then.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    QApplication::processEvents();
    window.FormShow();
    window.openFiles(options.files);
    instance.setReceiver([&window](const QStringList &files) { window.openFiles(files); });
    return QApplication::exec();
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

    previousHandler = qInstallMessageHandler(screenMessage);
    QApplication app(argc, argv);
    const StartOptions options = parseStartOptions(QCoreApplication::arguments());
    qInstallMessageHandler(options.verbose ? previousHandler : quietMessage);
    // The display was opened after all: whatever Qt said on the way is said now.
    sayHeldMessages();
    QApplication::setApplicationDisplayName("LX742");
    // Lets a Wayland desktop match the windows to lx742.desktop and its icon.
    QGuiApplication::setDesktopFileName("lx742");
    const StartCheck check = checkStartOptions(options);
    for (const QString &note : check.notes)
        say(note);
    for (const QString &error : check.errors)
        say(error);
    if (!check.errors.isEmpty())
        return 2;

    // Files the desktop opens while the program runs go to that program.
    SingleInstance instance(SingleInstance::defaultName());
    if (options.onlyFiles() && instance.handOver(options.files))
        return 0;
    if (!instance.listen() && options.verbose)
        say("another LX742 takes the files the desktop opens");

    try {
        return runProgram(options, instance);
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, "LX742", e.what());
        return 1;
    }
}
