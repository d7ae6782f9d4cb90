#include "ProgramEnvironment.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Lets the event loop deliver what came over the socket.
bool deliverUntil(const std::function<bool()> &done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

TEST(SingleInstance, ASecondStartHandsItsFilesToTheFirstOnly) {
    QTemporaryDir dir;
    const QString name = dir.filePath("lx742-test");
    EXPECT_FALSE(SingleInstance(name).handOver({"/a.ghf"})) << "nobody listens yet";

    // A socket left by a program that crashed is taken over.
    QFile stale(name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    EXPECT_FALSE(SingleInstance(name).listen()) << "a second program took the socket";

    EXPECT_TRUE(SingleInstance(name).handOver({"/data/night one.rec", "/data/noise.ghf"}));
    EXPECT_TRUE(SingleInstance(name).handOver({"/data/stored.CAP"}));
    // Files that come before the window is ready wait for it, in their order.
    QList<QStringList> received;
    first.setReceiver([&received](const QStringList &files) { received << files; });
    deliverUntil([&] { return received.size() == 2; });
    EXPECT_EQ(received, (QList<QStringList>{{"/data/night one.rec", "/data/noise.ghf"},
                                            {"/data/stored.CAP"}}));
}

// The real program, started with a file while another one runs: it hands the
// file over by its full path and ends at once, without opening the ports.
TEST(SingleInstance, TheProgramStartedWithAFileHandsItOver) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    SingleInstance running(QDir(home.path()).filePath(QString("lx742-%1-").arg(::getuid())));
    ASSERT_TRUE(running.listen());
    QStringList received;
    running.setReceiver([&received](const QStringList &files) { received << files; });

    QProcess program;
    QProcessEnvironment environment = programEnvironment(home.path(), true);
    environment.insert("TMPDIR", home.path());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.start(LX742_PROGRAM, {"sets/night.rec"});
    ASSERT_TRUE(program.waitForFinished(10000)) << "still running";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
    EXPECT_TRUE(program.readAll().isEmpty());
    ASSERT_TRUE(deliverUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{QDir(home.path()).filePath("sets/night.rec")});
}

} // namespace
