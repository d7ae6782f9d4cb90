/*
 * Checks how settings, date formats and folders are worked out, and what takes their place when a
 * value or a folder cannot be used. The settings tests write through one QSettings and read
 * through a second on the same ini file, or plant bad values under single keys. The folder tests
 * work mostly in temporary directories and ask for the same path again after creating a file or
 * folder, because the answer depends on what is on disk at that moment. Their steps therefore
 * cannot be reordered freely.
 */
#include "session/Settings.h"
#include "session/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lx742;

TEST(Settings, FirstRunGivesTheDefaultsAndValuesSurviveARoundTrip) {
    QTemporaryDir dir;
    QSettings store(dir.filePath("lx.ini"), QSettings::IniFormat);
    const Settings first = Settings::read(store);
    EXPECT_EQ(first.lastConnectedPort, 0);
    EXPECT_EQ(first.lastConnectedModel, 742);
    EXPECT_FLOAT_EQ(first.realTimeRate, 0.2f);

    EXPECT_TRUE(first.recentFiles.isEmpty());

    Settings changed;
    changed.lastConnectedPort = 2;
    changed.realTimeRate = 1.5f;
    // The ini format separates list entries with commas, so a name containing one shows whether it
    // comes back as a single entry.
    changed.recentFiles = {"/data/b, with comma.rec", "/data/a.ghf"};
    changed.write(store);
    // The first QSettings is still open and has not been synced. Within one process Qt shares the
    // data of objects on the same file, so the new values are visible here at once.
    QSettings reopened(dir.filePath("lx.ini"), QSettings::IniFormat);
    const Settings again = Settings::read(reopened);
    EXPECT_EQ(again.lastConnectedPort, 2);
    EXPECT_EQ(again.lastConnectedModel, 742);
    EXPECT_FLOAT_EQ(again.realTimeRate, 1.5f);
    EXPECT_EQ(again.recentFiles, changed.recentFiles);
}

// Each key is judged by itself: "COM3" is no number and gives port 0, "fast" gives the rate 0.2,
// while 655 is kept although it differs from the default model.
TEST(Settings, DamagedValuesFallBackOneByOne) {
    QTemporaryDir dir;
    QSettings store(dir.filePath("lx.ini"), QSettings::IniFormat);
    store.setValue("LastConnectedPort", "COM3");
    store.setValue("LastConnectedModel", 655);
    store.setValue("RealTimeRate", "fast");
    const Settings s = Settings::read(store);
    EXPECT_EQ(s.lastConnectedPort, 0);
    EXPECT_EQ(s.lastConnectedModel, 655);
    EXPECT_FLOAT_EQ(s.realTimeRate, 0.2f);
}

TEST(Settings, NoiseFigureSettingsSurviveARoundTripAndDamagedOnesFallBack) {
    QTemporaryDir dir;
    QSettings store(dir.filePath("lx.ini"), QSettings::IniFormat);
    Settings changed;
    // n refers into changed, so everything set through it has to be in place before changed.write
    // is called.
    NoiseFigureSettings &n = changed.noiseFigures;
    n.criteria = {"acgih", "own"};
    n.ownLevel = 82;
    n.ownRate = 4;
    n.ownThreshold = 75;
    n.shiftHours = 10.5;
    n.threshold.reset(); // no exceedance
    n.mergeGapSeconds = 0;
    // Equal neighbours such as 22 and 22 are accepted and come back unchanged; periods out of
    // order are not.
    n.periods = {6, 18, 22, 22};
    n.betweenCursors = true;
    changed.write(store);
    QSettings reopened(dir.filePath("lx.ini"), QSettings::IniFormat);
    EXPECT_EQ(Settings::read(reopened).noiseFigures, n);
    // "own" is the last criterion listed, so back() is the one built from ownLevel, here 82.
    EXPECT_EQ(n.options().criteria.back().criterionLevel, 82);
    EXPECT_FALSE(n.options().threshold.has_value());

    // Each damaged value takes its default; periods out of order all of theirs.
    reopened.setValue("NoiseFigures/Criteria", QStringList{"osha-xyz", "niosh"});
    reopened.setValue("NoiseFigures/ShiftHours", 30);
    reopened.setValue("NoiseFigures/Threshold", "loud");
    reopened.setValue("NoiseFigures/OwnRate", 0);
    reopened.setValue("NoiseFigures/EveningStart", 5);
    const NoiseFigureSettings damaged = Settings::read(reopened).noiseFigures;
    const NoiseFigureSettings defaults;
    // Only the unknown name is dropped; the rest of the list is kept instead of being replaced by
    // the default.
    EXPECT_EQ(damaged.criteria, QStringList{"niosh"});
    EXPECT_EQ(damaged.shiftHours, defaults.shiftHours);
    EXPECT_EQ(damaged.threshold, defaults.threshold);
    EXPECT_EQ(damaged.ownRate, defaults.ownRate);
    EXPECT_EQ(damaged.periods.eveningStart, defaults.periods.eveningStart);
    EXPECT_EQ(damaged.periods.dayStart, defaults.periods.dayStart);
    // The damaged OwnRate beside it does not pull the level back to its default.
    EXPECT_EQ(damaged.ownLevel, 82);
}

TEST(DateFormat, SeparatorAndOrderComeFromTheShortFormat) {
    struct Case {
        const char *format;
        const char *sep;
        // 1 stands for day first, 2 for month first, 3 for year, month, day and 4 for year, day,
        // month. The format separated by spaces gets "-" and 2, although it names the day first.
        int order;
    };
    // Year first is year, month, day when the month comes second, whether
    // written "MM" (as the system's formats write it) or "mm".
    const Case cases[] = {
        {"dd/MM/yyyy", "/", 1}, {"M/d/yyyy", "/", 2},   {"yyyy-MM-dd", "-", 3},
        {"yyyy.mm.dd", ".", 3}, {"yyyy/dd/MM", "/", 4}, {"dd MM yyyy", "-", 2},
        {"d.M.yy", ".", 1},     {"M/d/yy", "/", 2},
    };
    for (const Case &c : cases) {
        const DateFormat f = DateFormat::fromShortFormat(c.format);
        EXPECT_EQ(f.dateSep, c.sep) << c.format;
        EXPECT_EQ(f.dateOrder, c.order) << c.format;
    }
}

TEST(DataFolder, IsCreatedUnderDocumentsOrFallsBack) {
    QTemporaryDir docs;
    const QString folder = prepareDataFolder(docs.path());
    EXPECT_EQ(folder, docs.path() + "/LX742/");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(prepareDataFolder(QString()), QString());

    // A read-only documents folder (meaningless for root, who may write anywhere).
    if (geteuid() != 0) {
        QTemporaryDir locked;
        // Without write permission the subfolder cannot be made, and the result is the documents
        // folder itself with a slash added.
        chmod(QFile::encodeName(locked.path()).constData(), 0555);
        EXPECT_EQ(prepareDataFolder(locked.path()), locked.path() + "/");
        // Write permission is restored before locked goes out of scope, since QTemporaryDir then
        // deletes the directory and needs that permission to remove anything inside it.
        chmod(QFile::encodeName(locked.path()).constData(), 0755);
    }
    // A documents "folder" that is a file: the subfolder cannot be made.
    QFile file(docs.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(prepareDataFolder(file.fileName()), file.fileName() + "/");
}

TEST(ProgramState, DateSeparatorAndOrderFollowTheConventions) {
    Conventions c;
    c.shortDateFormat = "dd/MM/yyyy";
    ProgramState state(c);
    EXPECT_EQ(state.DateSep, "/");
    EXPECT_EQ(state.DateOrder, 1);
    c.shortDateFormat = "yyyy-MM-dd";
    // Separator and order are derived from the short format, on construction and again here, so
    // the state never has to be rebuilt for new conventions.
    state.setConventions(c);
    EXPECT_EQ(state.DateSep, "-");
    EXPECT_EQ(state.DateOrder, 3);
    EXPECT_EQ(state.conventions().shortDateFormat, "yyyy-MM-dd");
    EXPECT_STREQ(ProgramState::ModelWord, "LX742");
}

TEST(ProgramState, DataLoggerKeepsItsTemporaryStoreInTheDataFolder) {
    ProgramState state;
    // The folder is set after the state and its logger were built, and the store's path still
    // follows it.
    state.DataFolder = "/home/user/Documents/LX742/";
    EXPECT_EQ(state.dataLogger.temporaryStorePath(),
              "/home/user/Documents/LX742/temp/DataSetsTemp.tmp");
}

TEST(ProgramState, UserFilesGoToTheDataFolderElseBesideTheProgram) {
    QTemporaryDir dir;
    // filePath only joins names, so neither folder exists yet. The template checks below depend on
    // that.
    const ProgramFolders folders{dir.filePath("program"), dir.filePath("user")};
    ProgramState state(Conventions::fromLocale(QLocale::c()), folders);
    EXPECT_EQ(state.userFilesFolder(), folders.program);
    EXPECT_EQ(state.temporaryFolder(), folders.program + "/temp");
    state.DataFolder = dir.filePath("docs/LX742/");
    EXPECT_EQ(state.userFilesFolder(), state.DataFolder);
    EXPECT_EQ(state.temporaryFolder(), dir.filePath("docs/LX742/temp"));

    // No program folder to write in: the template goes to the user's folder,
    // and is read from there once it exists.
    const QString userTemplate = folders.userData + "/template/graph.ghf";
    EXPECT_EQ(state.templateWritePath(), userTemplate);
    // While the user's folder has no template, the program's path is returned, even though no file
    // is there either.
    EXPECT_EQ(state.templateReadPath(), folders.program + "/template/graph.ghf");
    ASSERT_TRUE(QDir().mkpath(folders.userData + "/template"));
    QFile file(userTemplate);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(state.templateReadPath(), userTemplate);
}

TEST(ProgramState, ASavedTemplateIsTheOneRead) {
    QTemporaryDir dir;
    const ProgramFolders folders{dir.filePath("program"), dir.filePath("user")};
    const ProgramState state(Conventions::fromLocale(QLocale::c()), folders);
    // The parent folder is made first because QFile does not create it. The file closes when the
    // lambda returns, so its content is on disk before the next path is asked for.
    const auto write = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("look") == 4;
    };
    // A copy in the user's folder from a time the program's could not be
    // written; now it can, and the look is saved there.
    ASSERT_TRUE(write(folders.userData + "/template/graph.ghf"));
    // Only the program folder is made, without its template subfolder, and that is enough for the
    // write path to move there.
    ASSERT_TRUE(QDir().mkpath(folders.program));
    const QString saved = state.templateWritePath();
    EXPECT_EQ(saved, folders.program + "/template/graph.ghf");
    ASSERT_TRUE(write(saved));
    // Both copies exist now and the program's wins; otherwise the older one in the user's folder
    // would hide the look just saved.
    EXPECT_EQ(state.templateReadPath(), saved);
}

TEST(ProgramFiles, BesideTheProgramInTheBuildTreeElseInShareWhenInstalled) {
    QTemporaryDir dir;
    const auto touch = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    const QString bin = dir.filePath("usr/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    // Neither: beside the program, as before.
    EXPECT_EQ(programFilesFolder(bin), bin);
    // Installed: bin/ holds programs only, the files lie in share/lx742.
    ASSERT_TRUE(touch(dir.filePath("usr/share/lx742/LX742Help.htm")));
    // The folder is found by the help page in it, and the path comes back without any ".." left
    // from bin.
    EXPECT_EQ(programFilesFolder(bin), dir.filePath("usr/share/lx742"));
    // The help page beside the program (build/bin) wins.
    ASSERT_TRUE(touch(bin + "/LX742Help.htm"));
    // The page under share is still there, so this checks which of the two takes precedence.
    EXPECT_EQ(programFilesFolder(bin), bin);
}
