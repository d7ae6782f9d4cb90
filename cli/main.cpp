#include "CliCommands.h"

#include "system/PortEnumerator.h"
#include "system/QtSerialPort.h"
#include "system/SystemAdapterFinder.h"
#include "system/SystemPlatform.h"

#include <QCoreApplication>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t interrupted = 0;
void onInterrupt(int) {
    interrupted = 1;
}
volatile std::sig_atomic_t statusRequested = 0;
void onStatusRequest(int) {
    statusRequested = 1;
}
} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    lx742::SystemPlatform platform;
    lx742::cli::Environment env;
    env.platform = &platform;
    env.openPort = [](const QString &path) -> std::unique_ptr<lx742::SerialPort> {
        auto port = std::make_unique<lx742::QtSerialPort>();
        port->setDeviceName(path);
        return port;
    };
    lx742::SystemAdapterFinder adapterFinder;
    env.adapterFinder = &adapterFinder;
    env.listPorts = [] {
        QList<lx742::cli::PortLine> lines;
        for (const lx742::PortFacts &f : lx742::PortEnumerator::describedPorts())
            lines.append({f.path, f.description, f.hasIds, f.vendorId, f.productId});
        return lines;
    };
    env.conventions = lx742::Conventions::fromLocale(QLocale::system());
    env.out = &std::cout;
    env.err = &std::cerr;
    env.errIsTerminal = isatty(STDERR_FILENO);
    // Ctrl+C ends a transfer or the live display between two steps, so that
    // the port is given back as it was found; SIGTERM (a service stopped)
    // ends the monitor the same way.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    env.interrupted = [] { return interrupted != 0; };
    // kill -USR1 has a running monitor say how it is doing.
    std::signal(SIGUSR1, onStatusRequest);
    env.statusRequested = [] {
        const bool asked = statusRequested != 0;
        statusRequested = 0;
        return asked;
    };
    return lx742::cli::run(app.arguments().mid(1), env);
}
