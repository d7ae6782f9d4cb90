#include "files/CaptureFile.h"
#include "forms/GraphChart.h"
#include "forms/list/Ulist.h"
#include "forms/logger/DataLoggerFixture.h"

#include <QDir>
#include <QFile>

namespace {

// File > Recent Files: the files opened and saved, kept over a restart, and
// opened again the way Open opens their kind.
class RecentFilesMenuTest : public DataLoggerTest {
protected:
    QString path(const QString &name) { return dir.filePath(name); }
    QMenu *recent() { return menu("RecentFiles1"); }
    // The menu as the user opens it.
    QStringList recentItems() {
        emit menu("File1")->aboutToShow();
        emit recent()->aboutToShow();
        QStringList items;
        for (QAction *a : recent()->actions())
            items << a->text();
        return items;
    }
    // False when the menu has no such item.
    bool chooseRecent(int item) {
        recentItems();
        const QList<QAction *> items = recent()->actions();
        if (item < 0 || item >= items.size())
            return false;
        items.at(item)->trigger();
        return true;
    }
    // The main window closed and a new one started on the same settings store.
    void restart() {
        ASSERT_TRUE(window->close());
        window.reset();
        program.settings = Settings();
        start();
    }
    template <class T> QList<T *> windowsTitled(const QString &title) {
        QList<T *> found;
        for (QMdiSubWindow *w : mdiArea()->subWindowList())
            if (auto *t = qobject_cast<T *>(w->widget()); t && t->windowTitle() == title)
                found << t;
        return found;
    }
};

TEST_F(RecentFilesMenuTest, SavedAndOpenedFilesSurviveARestartNewestFirst) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 12), dataSet(at(11, 0), 30, 5)});
    start();
    emit menu("File1")->aboutToShow();
    EXPECT_FALSE(recent()->menuAction()->isEnabled());

    action("LoadData1")->trigger();
    activate(loggerGraph());
    choices = {TfrmOpenSave::ResultSets, TfrmOpenSave::ResultSingleSet};
    fileNames = {path("sets.REC"), path("set1.ghf")};
    action("Save1")->trigger();
    action("Save1")->trigger();
    // Cancelled dialogs leave no mark.
    action("Save1")->trigger();
    choices = {TfrmOpenSave::ResultSets};
    action("Open1")->trigger();
    // Opened again: to the front, not twice.
    choices = {TfrmOpenSave::ResultSets};
    fileNames = {path("sets.REC")};
    action("Open1")->trigger();

    const QStringList before = recentItems();
    EXPECT_TRUE(recent()->menuAction()->isEnabled());
    EXPECT_EQ(before, (QStringList{"&1 " + QDir::toNativeSeparators(path("sets.REC")),
                                   "&2 " + QDir::toNativeSeparators(path("set1.ghf"))}));

    restart();
    EXPECT_EQ(recentItems(), before);
    EXPECT_TRUE(recent()->menuAction()->isEnabled());
}

TEST_F(RecentFilesMenuTest, EachKindOpensAsOpenWouldOpenIt) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 12), dataSet(at(11, 0), 30, 5)});
    start();
    action("LoadData1")->trigger();
    activate(loggerGraph());
    choices = {TfrmOpenSave::ResultSets, TfrmOpenSave::ResultSingleSet};
    fileNames = {path("sets.REC"), path("set1.ghf")};
    action("Save1")->trigger();
    action("Save1")->trigger();
    ASSERT_EQ(
        CaptureFile::save(path("kept.CAP"), {{"85.3", "15.03.2024", "10:30:05", "dBA", "FAST"}}),
        SaveError::None);
    QFile text(path("list.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("1\t" + shortDate(QDate(2024, 3, 15)).toLocal8Bit() + "\t10:00:00\t60.0\tdBA\t\r\n");
    text.close();
    // Files the store already lists come back too, after the ones of this run.
    restart();
    program.settings.recentFiles << path("kept.CAP") << path("list.txt");
    EXPECT_EQ(recentItems().size(), 4);

    // The last item each time: the one chosen goes first, the next oldest
    // becomes the last.
    ASSERT_TRUE(chooseRecent(3)); // list.txt
    EXPECT_EQ(windowsTitled<TfrmList>(path("list.txt")).size(), 1);
    ASSERT_TRUE(chooseRecent(3)); // kept.CAP
    const QList<TfrmDataCapture *> captures = windowsTitled<TfrmDataCapture>(path("kept.CAP"));
    ASSERT_EQ(captures.size(), 1);
    EXPECT_EQ(captures[0]->readingRow(1).first(), "85.3");
    ASSERT_TRUE(chooseRecent(3)); // sets.REC
    ASSERT_NE(loggerGraph(), nullptr);
    EXPECT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 2);
    EXPECT_FALSE(logger().DataLoggerUnsaved);
    EXPECT_EQ(program.settings.recentFiles.first(), path("sets.REC"));
    ASSERT_TRUE(chooseRecent(3)); // set1.ghf
    const QList<TfrmGraph *> graphs = windowsTitled<TfrmGraph>(path("set1.ghf"));
    ASSERT_EQ(graphs.size(), 1);
    EXPECT_EQ(chartOf(graphs[0]).points(), 12);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(program.settings.recentFiles, (QStringList{path("set1.ghf"), path("sets.REC"),
                                                         path("kept.CAP"), path("list.txt")}));
    EXPECT_EQ(fileRequests.size(), 2); // the two saves: the menu asks for no name
}

// lx742 FILE... and the desktop hand files over as a list: each opens by its
// kind, and what cannot be opened is said with its name.
TEST_F(RecentFilesMenuTest, FilesHandedToTheProgramOpenByTheirKind) {
    meter.memory() = LoggerMemory::build({dataSet(at(10, 0), 12), dataSet(at(11, 0), 30, 5)});
    start();
    action("LoadData1")->trigger();
    activate(loggerGraph());
    choices = {TfrmOpenSave::ResultSets, TfrmOpenSave::ResultSingleSet};
    fileNames = {path("sets.rec"), path("set1.ghf")};
    action("Save1")->trigger();
    action("Save1")->trigger();
    ASSERT_EQ(CaptureFile::save(path("kept.cap"), {{"61.1", "15.03.2024", "10:30:05", "A", "F"}}),
              SaveError::None);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ghf"));
    restart();

    window->openFiles({path("set1.ghf"), path("kept.cap"), path("gone.ghf"), path("sets.rec"),
                       path("folder.ghf")});
    ASSERT_EQ(windowsTitled<TfrmGraph>(path("set1.ghf")).size(), 1);
    EXPECT_EQ(chartOf(windowsTitled<TfrmGraph>(path("set1.ghf"))[0]).points(), 12);
    ASSERT_EQ(windowsTitled<TfrmDataCapture>(path("kept.cap")).size(), 1);
    ASSERT_NE(loggerGraph(), nullptr);
    EXPECT_EQ(ui<QTableWidget>(loggerGraph(), "Grid2")->rowCount(), 2);
    EXPECT_EQ(messages,
              (QStringList{"Cannot open " + QDir::toNativeSeparators(path("gone.ghf")) +
                               ": there is no such file.",
                           "Cannot open " + QDir::toNativeSeparators(path("folder.ghf")) +
                               ": it is not a file."}));
    EXPECT_EQ(program.settings.recentFiles.mid(0, 3),
              (QStringList{path("sets.rec"), path("kept.cap"), path("set1.ghf")}));
    EXPECT_TRUE(fileRequests.size() == 2); // no file dialog for them
}

TEST_F(RecentFilesMenuTest, AFileThatIsGoneIsSaidAndTakenOffTheList) {
    start();
    program.settings.recentFiles = {path("gone.ghf"), path("other.rec")};
    const int windows = mdiArea()->subWindowList().size();
    ASSERT_TRUE(chooseRecent(0));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(path("gone.ghf"))));
    EXPECT_EQ(mdiArea()->subWindowList().size(), windows);
    EXPECT_EQ(recentItems(), QStringList{"&1 " + QDir::toNativeSeparators(path("other.rec"))});
}

} // namespace
