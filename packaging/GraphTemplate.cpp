// Writes the graph template installed with the program, the look a new graph
// gets until the user saves one of their own: an empty chart in the built-in
// look. Usage: lx742-graph-template OUTPUT.ghf
#include "files/GraphFile.h"
#include "forms/graph/GraphPreparation.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv) {
    // Runs during the build, where there may be no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "lx742-graph-template: %s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lx742-graph-template OUTPUT.ghf\n");
        return 2;
    }
    if (lx742::GraphFile::save(args[1], lx742::builtInTemplateState()) != lx742::SaveError::None) {
        std::fprintf(stderr, "lx742-graph-template: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
