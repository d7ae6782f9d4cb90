#include "ProgramEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct StartCase {
    const char *what;
    bool offscreen;
    QStringList arguments; // "{tmp}" is a folder of the test's
    int status;
    const char *output;            // part of stderr, or of stdout when the status is 0
    const char *display = nullptr; // DISPLAY, when set
};

// What a user sees when the program cannot start as asked: one line that says
// why, and status 2, before any window opens.
TEST(ProgramStart, RefusesWhatItCannotDoWithALineAndStatusTwo) {
    const StartCase cases[] = {
        {"no screen", false, {"--simulate"}, 2, "needs a graphical session"},
        {"help without a screen", false, {"--help"}, 0, "--simulate"},
        {"help names the service items", false, {"--help"}, 0, "--service"},
        {"version without a screen", false, {"--version"}, 0, LX742_VERSION},
        {"a folder as port", true, {"--port", "{tmp}"}, 2, "is a folder, not a serial device"},
        {"a trace nowhere", true, {"--trace", "{tmp}/nowhere/t.log"}, 2, "cannot be written"},
        {"an unknown option", true, {"--colour"}, 2, "Unknown option"},
        {"a display out of reach", false, {}, 2, "cannot open the display \":999\"", ":999"},
    };
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList arguments = c.arguments;
        arguments.replaceInStrings("{tmp}", home.path());
        QProcess program;
        QProcessEnvironment environment = programEnvironment(home.path(), c.offscreen);
        if (c.display)
            environment.insert("DISPLAY", c.display);
        program.setProcessEnvironment(environment);
        program.start(LX742_PROGRAM, arguments);
        ASSERT_TRUE(program.waitForFinished(10000)) << "still running";
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << qPrintable(err);
        EXPECT_EQ(program.exitCode(), c.status) << qPrintable(err);
        EXPECT_TRUE((c.status == 0 ? out : err).contains(c.output))
            << "stdout: " << qPrintable(out) << "\nstderr: " << qPrintable(err);
        // Qt's own complaints about the display are not shown: our line says it.
        if (c.display) {
            EXPECT_EQ(err.trimmed().count('\n'), 0) << "more than one line: " << qPrintable(err);
        }
    }
}

} // namespace
