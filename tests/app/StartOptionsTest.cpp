/*
 * Runs checkStartOptions over real paths in a temporary folder, hasGraphicalSession over made-up
 * environments, and parseStartOptions over argument lists. The fixture makes a folder, a regular
 * file, a FIFO and a pseudo-terminal before a test body runs, and closes the terminal afterwards.
 * The table of path cases refers to these through placeholders, because the real names are known
 * only at run time. A wrong path is expected as an error, while a device that is merely absent
 * gives a note and does not stop the start.
 */
#include "StartOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder with one of each kind of path the options may name.
class StartPaths : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so it may find a fixture
    // that is only partly built.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(QDir(tmp.path()).mkdir("folder"));
        writeFile("file.txt", "kept");
        ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        pty = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(pty, 0);
        // The terminal's other end can be opened by its path only after both grantpt and unlockpt.
        ASSERT_EQ(::grantpt(pty), 0);
        ASSERT_EQ(::unlockpt(pty), 0);
        // ptsname returns a buffer that later calls may overwrite, so the name is copied into a
        // QString at once.
        ptyPath = QString::fromLocal8Bit(::ptsname(pty));
    }
    void TearDown() override {
        // pty is still -1 when SetUp failed before opening the terminal.
        if (pty >= 0)
            ::close(pty);
    }

    QString at(const QString &name) const { return tmp.filePath(name); }
    // ASSERT_TRUE needs a void function and leaves only this helper, so the caller goes on after a
    // failure. The bytes reach the disk when the local QFile is destroyed.
    void writeFile(const QString &name, const QByteArray &bytes) {
        QFile file(at(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // "{tmp}/x" names x in the test's folder, "{pty}" a live pseudo-terminal.
    QString expand(QString path) const {
        return path.replace("{tmp}", tmp.path()).replace("{pty}", ptyPath);
    }

    QTemporaryDir tmp;
    int pty = -1;
    QString ptyPath;
};

struct PathCase {
    const char *what;
    QStringList ports;
    QString trace;
    const char *error; // part of the one error expected, or nullptr for none
    const char *note;  // part of the one note expected, or nullptr for none
};

TEST_F(StartPaths, RefusesWhatCannotBeASerialDeviceOrTraceAndNotesMissingDevices) {
    const PathCase cases[] = {
        {"a character device", {"/dev/null"}, {}, nullptr, nullptr},
        {"a pseudo-terminal", {"{pty}"}, {}, nullptr, nullptr},
        {"a device not plugged in yet", {"{tmp}/ttyUSB7"}, {}, nullptr, "tried when the device"},
        {"a folder", {"{tmp}/folder"}, {}, "is a folder, not a serial device", nullptr},
        {"a regular file", {"{tmp}/file.txt"}, {}, "is a regular file", nullptr},
        {"a named pipe", {"{tmp}/fifo"}, {}, "is not a serial device", nullptr},
        {"a path through a file", {"{tmp}/file.txt/tty"}, {}, "Not a directory", nullptr},
        {"an empty path", {""}, {}, "needs a device path", nullptr},
        {"a new trace file", {}, "{tmp}/new.log", nullptr, nullptr},
        {"an old trace file", {}, "{tmp}/file.txt", nullptr, nullptr},
        {"a trace in a missing folder", {}, "{tmp}/nowhere/t.log", "cannot be written", nullptr},
        {"a trace that is a folder", {}, "{tmp}/folder", "cannot be written", nullptr},
    };
    // A case fills either ports or trace, never both, so the path looked for in the error is the
    // one under test.
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.what);
        StartOptions options;
        for (const QString &port : c.ports)
            options.ports << expand(port);
        options.trace = expand(c.trace);
        const StartCheck check = checkStartOptions(options);

        if (c.error) {
            // Asserting the size first keeps errors[0] from reading an empty list, and also
            // refuses a second error about the same path.
            ASSERT_EQ(check.errors.size(), 1) << qPrintable(check.errors.join('\n'));
            EXPECT_TRUE(check.errors[0].contains(c.error)) << qPrintable(check.errors[0]);
            // The user sees which path is wrong.
            const QString path = options.ports.isEmpty() ? options.trace : options.ports[0];
            EXPECT_TRUE(check.errors[0].contains(path)) << qPrintable(check.errors[0]);
        } else {
            EXPECT_TRUE(check.errors.isEmpty()) << qPrintable(check.errors.join('\n'));
        }
        if (c.note) {
            ASSERT_EQ(check.notes.size(), 1);
            EXPECT_TRUE(check.notes[0].contains(c.note)) << qPrintable(check.notes[0]);
        } else {
            EXPECT_TRUE(check.notes.isEmpty()) << qPrintable(check.notes.join('\n'));
        }
    }
}

TEST_F(StartPaths, CheckingTheTraceLeavesTheFileSystemAsItWas) {
    StartOptions options;
    options.trace = at("new.log");
    EXPECT_TRUE(checkStartOptions(options).errors.isEmpty());
    // Trying to write is one way to learn whether a trace can be written, but it must not leave a
    // new file behind.
    EXPECT_FALSE(QFile::exists(options.trace)) << "the check left a file behind";

    // A start refused for another reason must not have emptied the old trace.
    options.trace = at("file.txt");
    // The folder given as a port supplies the single error. The trace path is fine by itself, so
    // its old content "kept" must survive the refusal.
    options.ports = {at("folder")};
    EXPECT_EQ(checkStartOptions(options).errors.size(), 1);
    QFile old(options.trace);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("kept"));
}

TEST_F(StartPaths, EveryWrongPathIsReported) {
    StartOptions options;
    // The folder, the regular file and the trace in a missing folder make three errors, ttyACM3
    // makes the one note, and /dev/null adds nothing. The check must therefore go on after its
    // first error.
    options.ports = {"/dev/null", at("folder"), at("ttyACM3"), at("file.txt")};
    options.trace = at("nowhere/t.log");
    const StartCheck check = checkStartOptions(options);
    EXPECT_EQ(check.errors.size(), 3) << qPrintable(check.errors.join('\n'));
    EXPECT_EQ(check.notes.size(), 1) << qPrintable(check.notes.join('\n'));
}

TEST_F(StartPaths, ATraceTheUserMayNotWriteIsRefused) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes whatever the permission bits say";
    // Only the file loses its write permission. The folder stays writable, so the temporary folder
    // can still be removed afterwards.
    ASSERT_TRUE(QFile::setPermissions(at("file.txt"), QFileDevice::ReadOwner));
    StartOptions options;
    options.trace = at("file.txt");
    const StartCheck check = checkStartOptions(options);
    ASSERT_EQ(check.errors.size(), 1);
    EXPECT_TRUE(check.errors[0].contains("cannot be written")) << qPrintable(check.errors[0]);
}

TEST(GraphicalSession, NeedsADisplayOrAChosenPlatform) {
    struct Case {
        const char *what;
        QStringList environment; // NAME=value
        QStringList arguments;
        bool expected;
    };
    // A variable that is set but empty counts as absent. The last case holds "platform" only
    // inside a port's path, so a search for part of an argument would wrongly accept it.
    const Case cases[] = {
        {"nothing", {"HOME=/root"}, {"lx742"}, false},
        {"X11", {"DISPLAY=:0"}, {"lx742"}, true},
        {"Wayland", {"WAYLAND_DISPLAY=wayland-0"}, {"lx742"}, true},
        {"a chosen platform", {"QT_QPA_PLATFORM=offscreen"}, {"lx742"}, true},
        {"empty values", {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, {"lx742"}, false},
        {"-platform", {}, {"lx742", "-platform", "offscreen"}, true},
        {"a port named like the option", {}, {"lx742", "--port", "/dev/platform"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The environment starts empty and is passed in, so the display of the machine running the
        // tests has no influence.
        QProcessEnvironment environment;
        // Splits at the first '=' only: "DISPLAY=:0" gives DISPLAY and ":0", and "DISPLAY=" gives
        // an empty value. A value with a further '=' would stay whole.
        for (const QString &entry : c.environment)
            environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
        EXPECT_EQ(hasGraphicalSession(environment, c.arguments), c.expected);
    }
}

} // namespace

namespace {

TEST(StartOptionsParse, ServiceShowsTheServiceItems) {
    EXPECT_FALSE(parseStartOptions({"lx742"}).service);
    EXPECT_TRUE(parseStartOptions({"lx742", "--service"}).service);
    // Checks that --simulate is still recognised when --service follows it.
    EXPECT_TRUE(parseStartOptions({"lx742", "--simulate", "--service"}).simulate);
}

} // namespace
