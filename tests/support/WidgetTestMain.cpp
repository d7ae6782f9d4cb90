// The main() of the widget test programs: a QApplication, offscreen unless
// the environment names another platform, with a data folder of its own.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // CTest runs the tests of one program as parallel processes: each keeps
    // its user files (the graph template) where no other one looks.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QCoreApplication::applicationName() + "-" +
                                         QString::number(QCoreApplication::applicationPid()));
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QDir(dataFolder).removeRecursively();
    return result;
}
