// Reading lists through the real windows: text files opened and saved, the
// list drawn as a graph, and the button that offers it.
#include "chart/Chart.h"
#include "files/FileFilters.h"
#include "forms/GraphChart.h"
#include "forms/common/Uscope.h"
#include "forms/list/Ulist.h"
#include "forms/logger/DataLoggerFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// Shares the steps of opening, saving and finding windows. choices and fileNames hold the answers
// for dialogs still to come, so a test fills them before it triggers the action that asks;
// afterwards it finds the resulting window by its title or by its place in lists().
class ReadingListTest : public DataLoggerTest {
protected:
    QString path(const QString &name) { return dir.filePath(name); }
    // A file that cannot be opened reads as "(none)", so a missing file fails a comparison instead
    // of passing for an empty one.
    static QByteArray contents(const QString &name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // The bytes go out unchanged, as the file is not opened in text mode: a "\r\n" or a bare "\n"
    // in a test is what the program meets. A failed ASSERT leaves only this helper; the calling
    // test runs on with the failure recorded.
    void write(const QString &name, const QByteArray &bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Data set 1 of a download: 12 readings from 60.0 dB, two seconds apart.
    TfrmGraph *downloadedGraph() {
        meter.memory() = LoggerMemory::build({dataSet(at(10, 0, 7), 12)});
        start();
        action("LoadData1")->trigger();
        return loggerGraph();
    }
    // The next range window is answered with OK (all lines).
    void acceptRangeWhenShown() {
        // Has to be called before the action that shows the range window, because trigger() does
        // not return while that window is open. The queued call runs in the window's own event
        // loop; if another window or none is modal by then, it clicks nothing.
        QTimer::singleShot(0, window.get(), [] {
            if (auto *range = qobject_cast<TfrmScope *>(QApplication::activeModalWidget()))
                ui<QPushButton>(range, "BitBtn1")->click();
        });
    }
    // Open, single data file, the name given.
    void openSingle(const QString &name) {
        choices = {TfrmOpenSave::ResultSingleSet};
        fileNames = {name};
        action("Open1")->trigger();
    }
    // Subwindows come in the order they were created, so last() is the list opened most recently,
    // whichever window is active.
    QList<TfrmList *> lists() {
        QList<TfrmList *> found;
        for (QMdiSubWindow *w : mdiArea()->subWindowList())
            if (auto *l = qobject_cast<TfrmList *>(w->widget()))
                found << l;
        return found;
    }
    // A list and the graph drawn from it both carry the file's path as title, and the cast tells
    // them apart. With two graphs of one title the older is returned, so a test closes the first
    // before it looks for a second.
    TfrmGraph *graphTitled(const QString &title) {
        for (QMdiSubWindow *w : mdiArea()->subWindowList())
            if (auto *g = qobject_cast<TfrmGraph *>(w->widget()); g && g->windowTitle() == title)
                return g;
        return nullptr;
    }
    // Takes the widget inside a subwindow, never null. Saving and graphing act on the active
    // window, so this comes before either.
    void activate(QWidget *w) {
        mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    }
};

TEST_F(ReadingListTest, AGraphSavedAsTextOpensAsAListAndGraphsBackToItsPoints) {
    TfrmGraph *original = downloadedGraph();
    ASSERT_NE(original, nullptr);
    for (const char *name : {"set.txt", "set.csv"}) {
        SCOPED_TRACE(name);
        // On the second pass the graph made from set.txt exists too, and Save would take whichever
        // window is active.
        activate(original);
        choices = {TfrmOpenSave::ResultSingleSet};
        fileNames = {path(name)};
        acceptRangeWhenShown();
        action("Save1")->trigger();
        // One line end for each of the 12 readings: no heading line is written, and the last line
        // is ended as well.
        ASSERT_EQ(contents(path(name)).count("\r\n"), 12);

        openSingle(path(name));
        ASSERT_FALSE(lists().isEmpty());
        TfrmList *list = lists().last();
        EXPECT_EQ(list->windowTitle(), path(name));
        // Row 0 is the heading, so reading n stands in row n and 12 readings make 13 rows.
        EXPECT_EQ(list->gridRowCount(), 13);
        EXPECT_EQ(list->gridCell(0, 3), "Value");
        EXPECT_EQ(list->gridCell(12, 0), "12");
        // The last reading is 11 steps after the first: 7 + 11 * 2 = 29 seconds past 10:00, and
        // 60.0 + 11 * 0.1 = 61.1.
        EXPECT_EQ(list->gridCell(12, 2), "10:00:29");
        EXPECT_EQ(list->gridCell(12, 3),
                  window->program().conventions().locale.toString(61.1, 'f', 1));

        activate(list);
        ASSERT_TRUE(button("btnOutputToGraph")->isEnabled());
        button("btnOutputToGraph")->click();
        TfrmGraph *graph = graphTitled(path(name));
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(chartOf(graph).points(), 12);
        for (int i = 0; i < 12; ++i) {
            // x counts days, so times 86400 gives seconds. Both sides are rounded to whole
            // seconds, which is as fine as the time in the text goes, and a tiny difference in the
            // fraction of a day does not matter.
            EXPECT_EQ(std::llround(chartOf(graph).x(0, i) * 86400),
                      std::llround(chartOf(original).x(0, i) * 86400))
                << i;
            EXPECT_FLOAT_EQ(chartOf(graph).y(0, i), chartOf(original).y(0, i)) << i;
        }
        EXPECT_EQ(ui<QLabel>(graph, "txtMax")->text(), ui<QLabel>(original, "txtMax")->text());
        EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
        // The graph took the offer back.
        EXPECT_FALSE(button("btnOutputToGraph")->isEnabled());
    }
    // Opening the same file again gives a window of its own.
    openSingle(path("set.txt"));
    // Two lists from the loop and this one: the window that already shows set.txt is not used
    // again.
    EXPECT_EQ(lists().size(), 3);
}

TEST_F(ReadingListTest, AListIsSavedWithItsSixFieldsEachEndedByTheSeparator) {
    start();
    // The first line has three fields and the second four, so the saved lines show that missing
    // fields are filled up and a fourth one is kept.
    write("in.txt", "1/2/2024\t10:00:00\t55.5\r\n1/2/2024\t10:00:01\t56.5\textra\r\n");
    openSingle(path("in.txt"));
    ASSERT_EQ(lists().size(), 1);
    activate(lists().first());
    fileNames = {path("out.csv")};
    acceptRangeWhenShown();
    action("Save1")->trigger();
    ASSERT_FALSE(fileRequests.isEmpty());
    // The filters depend on the decimal separator, since the separator within a .csv does too: ';'
    // where numbers use a comma, otherwise ','.
    EXPECT_EQ(fileRequests.last().filters,
              FileFilters::readingList(window->program().conventions().decimalSeparator().at(0)));
    EXPECT_EQ(fileRequests.last().defaultSuffix, "TXT");
    // The locale is the one the test happens to run in, so both forms are allowed for. "55.5" is
    // followed by four separators: one ends the value and three end the empty fields. The cells
    // are copied as text, so 55.5 keeps its point even where the decimal separator is a comma.
    EXPECT_EQ(
        contents(path("out.csv")),
        window->program().conventions().decimalSeparator() == ","
            ? QByteArray("1/2/2024;10:00:00;55.5;;;;\r\n1/2/2024;10:00:01;56.5;extra;;;\r\n")
            : QByteArray("1/2/2024,10:00:00,55.5,,,,\r\n1/2/2024,10:00:01,56.5,extra,,,\r\n"));
}

TEST_F(ReadingListTest, GraphingStopsWithTheWordsOfEachFailure) {
    start();
    const Conventions &c = window->program().conventions();
    // Written in the running locale's own short format, as the good rows must convert wherever the
    // test runs and the message repeats the cell letter for letter.
    const QString day = c.locale.toString(QDate(2024, 3, 15), c.shortDateFormat);
    const QByteArray d = day.toLocal8Bit();
    struct Case {
        const char *file;
        QByteArray text;
        QString message; // empty: graphed
        bool graphWindow;
    };
    // Only a first or last row that does not convert stops the graphing with a message; one
    // between them is skipped, as mixed.txt shows in the next test. The missing date is found
    // before a graph window is made, the other two failures after.
    const Case cases[] = {
        // The first date cell is empty, whatever follows.
        {"nodate.txt", "\t10:00:00\t50.0\r\n" + d + "\t10:00:01\t51.0\r\n", "No data to graph !",
         false},
        {"badfirst.txt", "x\t10:00:00\t50.0\r\n" + d + "\t10:00:01\t51.0\r\n",
         "'x 10:00:00' is not a valid date and time", true},
        {"badlast.txt", d + "\t10:00:00\t50.0\r\n" + d + "\t25:00:01\t51.0\r\n",
         "'" + day + " 25:00:01' is not a valid date and time", true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        messages.clear();
        write(k.file, k.text);
        openSingle(path(k.file));
        activate(lists().last());
        button("btnOutputToGraph")->click();
        // Compared as a whole list: one failure gives one message and nothing after it.
        EXPECT_EQ(messages, QStringList{k.message});
        TfrmGraph *graph = graphTitled(path(k.file));
        EXPECT_EQ(graph != nullptr, k.graphWindow);
        if (graph) {
            EXPECT_EQ(chartOf(graph).points(), 0); // left empty
        }
    }
}

TEST_F(ReadingListTest, RowsThatDoNotConvertAreSkippedAndAValueThatIsNoNumberKeepsItsTime) {
    start();
    const Conventions &c = window->program().conventions();
    const QByteArray d = c.locale.toString(QDate(2024, 3, 15), c.shortDateFormat).toLocal8Bit();
    // Row 2 has a time that does not convert, row 3 a value that is no number; the first and last
    // rows are good, or the graphing would stop.
    write("mixed.txt", d + "\t10:00:00\t50.0\r\n" + d + "\tnoon\t51.0\r\n" + d +
                           "\t10:00:02\tloud\r\n" + d + "\t10:00:03\t53.0\r\n");
    openSingle(path("mixed.txt"));
    activate(lists().last());
    button("btnOutputToGraph")->click();
    TfrmGraph *graph = graphTitled(path("mixed.txt"));
    ASSERT_NE(graph, nullptr);
    // A skipped row still takes up its place, so row n of the list is point n - 1 of the chart.
    ASSERT_EQ(chartOf(graph).points(), 4);
    // Days are counted from 30 December 1899, the zero of the chart's x axis; 15 March 2024 is day
    // 45366.
    const double day = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 15));
    // Without a time the point stays at x = 0 and holds no value. Row 3 differs: its time,
    // 10:00:02 or 36002 seconds into the day, is kept and only the value is null.
    EXPECT_EQ(chartOf(graph).x(0, 1), 0.0);
    EXPECT_TRUE(chartOf(graph).isNull(0, 1));
    EXPECT_EQ(std::llround((chartOf(graph).x(0, 2) - day) * 86400), 10 * 3600 + 2);
    EXPECT_TRUE(chartOf(graph).isNull(0, 2));
    // The reading after the two gaps keeps its own index and has not moved up into one of them.
    EXPECT_FLOAT_EQ(chartOf(graph).y(0, 3), 53.0f);
    EXPECT_TRUE(messages.isEmpty());
}

// Files written by hand as other systems and programs write them, each read
// in the locale it belongs to: four-digit years where the short date has two,
// ISO 8601 dates, a .csv separated by ',' where the decimal separator is a
// comma (the values then stand in two fields), and the program's own files.
TEST_F(ReadingListTest, FilesWrittenElsewhereOpenAndGraphInTheirLocale) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The eight files all hold the same two readings, 85.3 at 14:05:09 and 86.0 a second later, so
    // one set of checks serves them all and only the listed text of date and value differs.
    const struct {
        const char *file;
        QLocale locale;
        QByteArray text;
        const char *date, *value; // row 1 as listed
    } cases[] = {
        {"us.csv", us, "12/31/2008,14:05:09,85.3\r\n12/31/2008,14:05:10,86.0\r\n", "12/31/2008",
         "85.3"},
        {"us.txt", us, "12/31/2008\t2:05:09 PM\t85.3\r\n12/31/2008\t2:05:10 PM\t86.0\r\n",
         "12/31/2008", "85.3"},
        {"us-iso.csv", us, "2008-12-31,14:05:09,85.3\n2008-12-31,14:05:10,86.0\n", "2008-12-31",
         "85.3"},
        {"us-semicolons.csv", us, "12/31/08;14:05:09;85.3\r\n12/31/08;14:05:10;86.0\r\n",
         "12/31/08", "85.3"},
        {"windows.csv", german, "31.12.2008,14:05:09,85,3\r\n31.12.2008,14:05:10,86,0\r\n",
         "31.12.2008", "85,3"},
        {"own.csv", german, "31.12.08;14:05:09;85,3;;;;\r\n31.12.08;14:05:10;86,0;;;;\r\n",
         "31.12.08", "85,3"},
        {"de.txt", german, "31.12.2008\t14:05:09\t85,3\r\n31.12.2008\t14:05:10\t86,0\r\n",
         "31.12.2008", "85,3"},
        {"de-iso.csv", german, "2008-12-31;14:05:09;85,3\r\n2008-12-31;14:05:10;86,0\r\n",
         "2008-12-31", "85,3"},
    };
    start();
    const double day = QDate(1899, 12, 30).daysTo(QDate(2008, 12, 31));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // The main window is already running, so the locale has to be taken up when a file is
        // opened and not just at the start.
        program.setConventions(Conventions::fromLocale(c.locale));
        write(c.file, c.text);
        openSingle(path(c.file));
        ASSERT_FALSE(lists().isEmpty());
        TfrmList *list = lists().last();
        ASSERT_EQ(list->windowTitle(), path(c.file));
        EXPECT_EQ(list->gridRowCount(), 3);
        // Cells show the text of the file and not a date written anew: "2008-12-31" stays as it is
        // under either locale.
        EXPECT_EQ(list->gridCell(1, 1), c.date);
        EXPECT_EQ(list->gridCell(1, 3), c.value);
        // The check matters for windows.csv, where "85,3" is split by the file's own separator.
        // Unjoined, the halves would stand as "85" in column 3 and "3" here.
        EXPECT_EQ(list->gridCell(1, 4), "");

        activate(list);
        button("btnOutputToGraph")->click();
        TfrmGraph *graph = graphTitled(path(c.file));
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(chartOf(graph).points(), 2);
        // Subtracting the day checks the date too: "12/31/08" read as 1908 would be off by a
        // century. What remains is 50709 seconds for 14:05:09.
        EXPECT_EQ(std::llround((chartOf(graph).x(0, 0) - day) * 86400), 14 * 3600 + 5 * 60 + 9);
        EXPECT_EQ(std::llround((chartOf(graph).x(0, 1) - day) * 86400), 14 * 3600 + 5 * 60 + 10);
        EXPECT_FLOAT_EQ(chartOf(graph).y(0, 0), 85.3f);
        EXPECT_FLOAT_EQ(chartOf(graph).y(0, 1), 86.0f);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    }
}

// The reading list still opens empty, as the reading ends at the first line;
// the user is told why.
TEST_F(ReadingListTest, AFileWithLinesThatGivesNoReadingsSaysWhy) {
    start();
    // The extension decides which separator is looked for: a tab for .txt, a semicolon or comma
    // for .csv. In words.csv and blank.csv the second line is a good reading, yet it is not
    // reached.
    const struct {
        const char *file;
        QByteArray text;
        const char *why;
    } cases[] = {
        {"spaces.txt", "12/31/2008 14:05:09 85.3\r\n", "holds no tab between its fields."},
        {"words.csv", "readings of 31 December\r\n12/31/2008,14:05:09,85.3\r\n",
         "holds no semicolon or comma between its fields."},
        {"blank.csv", "\r\n12/31/2008,14:05:09,85.3\r\n", "is empty."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Each case is compared with a complete list of messages, so those of the case before must
        // go.
        messages.clear();
        write(c.file, c.text);
        openSingle(path(c.file));
        ASSERT_FALSE(lists().isEmpty());
        EXPECT_EQ(lists().last()->windowTitle(), path(c.file));
        // The heading and one empty row: a list without readings is never less than that.
        EXPECT_EQ(lists().last()->gridRowCount(), 2);
        EXPECT_EQ(lists().last()->gridCell(1, 0), "");
        // The message shows the path with the platform's separators, while the window title keeps
        // it as it was given.
        EXPECT_EQ(messages,
                  QStringList{"Nothing was read from " + QDir::toNativeSeparators(path(c.file)) +
                              ": its first line " + c.why});
    }
}

// The real save dialog: the user picks the CSV type and types a name
// without extension.
TEST_F(ReadingListTest, ANameTypedWithoutExtensionIsSavedInTheTypeChosen) {
    // Fixed to the United States, so that the separator expected in the saved .CSV is a comma
    // wherever the test runs.
    program.setConventions(
        Conventions::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    start();
    write("in.txt", "12/31/2008\t14:05:09\t85.3\r\n");
    openSingle(path("in.txt"));
    ASSERT_EQ(lists().size(), 1);
    activate(lists().first());

    // With no answerer set, Save shows the real file dialog instead of taking the next entry of
    // fileNames.
    setFileDialogAnswerer(nullptr);
    QStringList seen;
    // The file dialog and the range window each hold up trigger() until they close. A repeating
    // timer keeps firing in their event loops and so can answer one after the other, telling them
    // apart by class.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // accept is queued, so the dialog may still be open at the next tick; a filled seen keeps
        // it from being answered twice.
        if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && seen.isEmpty()) {
            // The name is typed without a folder, so the file lands in the folder the dialog
            // shows. It is noted here, as the dialog is gone when the test looks for the file.
            seen << dialog->directory().absolutePath();
            // One step down in the type box moves from the first filter to the CSV one. The two
            // object names are those of Qt's own file dialog.
            QTest::keyClick(dialog->findChild<QComboBox *>("fileTypeCombo"), Qt::Key_Down);
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText("list1");
            // accept is protected in QFileDialog, so it is called by name; queued, it runs after
            // this handler has returned.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto *range = qobject_cast<TfrmScope *>(modal)) {
            ui<QPushButton>(range, "BitBtn1")->click();
        }
    });
    watcher.start(0);
    action("Save1")->trigger();
    watcher.stop();
    ASSERT_EQ(seen.size(), 1);
    const QDir folder(seen.first());
    // The type chosen has to win over the default suffix TXT.
    EXPECT_FALSE(folder.exists("list1.TXT"));
    EXPECT_EQ(contents(folder.filePath("list1.CSV")), "12/31/2008,14:05:09,85.3,,,,\r\n");
}

TEST_F(ReadingListTest, OutputToGraphIsOfferedFromAListUntilAGraphOrThePanelIsActive) {
    std::vector<sim::StoredReading> readings(3);
    for (int i = 0; i < 3; ++i) {
        readings[size_t(i)].time = at(9, i);
        readings[size_t(i)].tenths = 600 + i;
    }
    meter.memory() = LoggerMemory::build({}, readings);
    start();
    EXPECT_FALSE(button("btnOutputToGraph")->isEnabled());
    // None of these fields is a date, a time or a number: the button depends on the kind of window
    // that is active, not on whether its rows could be graphed.
    write("in.txt", "a\tb\tc\r\n");
    openSingle(path("in.txt"));
    activate(lists().first());
    EXPECT_TRUE(button("btnOutputToGraph")->isEnabled());
    action("RECALL1")->trigger();
    TfrmDataCapture *capture = commands().CaptureWindow();
    ASSERT_NE(capture, nullptr);
    activate(capture);
    // The offer made for the list stays when the capture window becomes active.
    EXPECT_TRUE(button("btnOutputToGraph")->isEnabled());
    // There it does nothing.
    const int windows = mdiArea()->subWindowList().size();
    button("btnOutputToGraph")->click();
    EXPECT_EQ(mdiArea()->subWindowList().size(), windows);
    EXPECT_TRUE(messages.isEmpty());
    action("ControlPanel1")->trigger();
    EXPECT_FALSE(button("btnOutputToGraph")->isEnabled());
    activate(lists().first());
    EXPECT_TRUE(button("btnOutputToGraph")->isEnabled());
    // A graph window without data is enough to take the offer back.
    activate(window->newGraphWindow("g", GraphRole::File));
    EXPECT_FALSE(button("btnOutputToGraph")->isEnabled());
}

TEST_F(ReadingListTest, CancelWhileReadingKeepsTheLinesReadAndTheCounterStops) {
    start();
    QByteArray text;
    // "d" and "t" are no date and time, which does not matter here: reading stores the fields as
    // text, and they are converted only for a graph.
    for (int i = 0; i < 10000; ++i)
        text += "d\tt\t" + QByteArray::number(i) + "\r\n";
    write("long.txt", text);
    QStringList counted;
    int pumps = 0;
    // The pump is what lengthy work calls to let events in. Replacing it lets the test look at the
    // progress window at exactly those moments, with no timer involved.
    platform.setWindowEventPump([&] {
        QCoreApplication::processEvents();
        // The main window may own several windows of this class, so a visible one with the right
        // caption is looked for.
        for (TfrmScope *scope : window->findChildren<TfrmScope *>())
            if (scope->isVisible() && scope->windowTitle() == "Open Progress") {
                counted << ui<QLabel>(scope, "SText1")->text();
                // Cancel on the counter's second showing.
                if (++pumps == 2)
                    ui<QPushButton>(scope, "BitBtn2")->click();
            }
    });
    openSingle(path("long.txt"));
    ASSERT_EQ(lists().size(), 1);
    EXPECT_EQ(counted, (QStringList{"1", "4096"}));
    // Line 4096 was read when Cancel was seen: it is not stored.
    EXPECT_EQ(lists().first()->gridRowCount() - 1, 4095);
    // Row n holds the number n - 1, as the numbers in the file start at 0: row 4095 holds 4094,
    // the last line before the cancelled one.
    EXPECT_EQ(lists().first()->gridCell(4095, 3), "4094");
}

TEST_F(ReadingListTest, AFileThatCannotBeOpenedOpensNoWindowAndSaysNothing) {
    start();
    const int windows = mdiArea()->subWindowList().size();
    openSingle(path("missing.txt"));
    EXPECT_EQ(mdiArea()->subWindowList().size(), windows);
    EXPECT_TRUE(messages.isEmpty());
    // An empty file is a list with no readings, shown with its one empty row.
    write("empty.csv", "");
    openSingle(path("empty.csv"));
    ASSERT_EQ(lists().size(), 1);
    // The heading and the one empty row.
    EXPECT_EQ(lists().first()->gridRowCount(), 2);
    EXPECT_EQ(lists().first()->gridCell(1, 0), "");
    activate(lists().first());
    button("btnOutputToGraph")->click();
    // Also shows that opening the empty file said nothing: messages holds the graph's refusal
    // alone.
    EXPECT_EQ(messages, QStringList{"No data to graph !"});
}

TEST_F(ReadingListTest, AGraphLongerThanAGraphFileHoldsIsSavedOnlyAsText) {
    start();
    const Conventions &c = window->program().conventions();
    const QByteArray d = c.locale.toString(QDate(2024, 3, 15), c.shortDateFormat).toLocal8Bit();
    QByteArray text;
    // A day has 86400 seconds, so from reading 86400 on the times start again at 00:00:00 under
    // the same date. The test is about the number of readings, not their order.
    for (int i = 0; i < 100000; ++i)
        text += d + "\t" + QTime(0, 0).addSecs(i % 86400).toString("HH:mm:ss").toLatin1() +
                "\t60.0\r\n";
    write("long.txt", text);
    openSingle(path("long.txt"));
    activate(lists().last());
    button("btnOutputToGraph")->click();
    TfrmGraph *graph = graphTitled(path("long.txt"));
    ASSERT_NE(graph, nullptr);
    // The chart itself takes all the readings; it is the graph file that cannot.
    ASSERT_EQ(chartOf(graph).points(), 100000);
    activate(graph);
    fileNames = {path("long.ghf")};
    action("Save1")->trigger();
    // The refusal must not leave a file begun and broken off.
    EXPECT_FALSE(QFile::exists(path("long.ghf")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Cannot save " + QDir::toNativeSeparators(path("long.ghf"))))
        << messages[0].toStdString();
}

// Closing the window whose data is written, read or graphed, or the program,
// while a progress window lets events in: the close comes as an event, as a
// click on a close box does. Nothing in use goes away: the work stops as
// Cancel stops it and the window closes once the work is over.
TEST_F(ReadingListTest, ClosingAWindowInUseStopsTheWorkWhichThenLetsItClose) {
    start();
    const Conventions &c = window->program().conventions();
    const QByteArray d = c.locale.toString(QDate(2024, 3, 15), c.shortDateFormat).toLocal8Bit();
    QByteArray text;
    // The last time is 02:46:39, so all the readings fall within one day.
    for (int i = 0; i < 10000; ++i)
        text += d + "\t" + QTime(0, 0).addSecs(i).toString("HH:mm:ss").toLatin1() + "\t60.0\r\n";
    write("long.txt", text);
    const QString graphTitle = path("long.txt");

    QString during;                // the progress window's caption
    // A function and not a pointer, because the window to close may not exist when a step is
    // prepared: the new graph is made during the click that starts the graphing.
    std::function<QWidget *()> target; // what is closed then
    bool asked = false;
    platform.setWindowEventPump([&] {
        // Acts once in each step, and not at all while no target is set.
        if (!asked && target)
            for (TfrmScope *scope : window->findChildren<TfrmScope *>())
                if (scope->isVisible() && scope->windowTitle() == during) {
                    asked = true;
                    // Posted and not called, so the close arrives as an event from processEvents
                    // just below, in the same pump. With the window as context, the call is
                    // dropped if the window is gone first.
                    QTimer::singleShot(0, target(), [w = target()] { w->close(); });
                }
        QCoreApplication::processEvents();
    });
    // Prepares one step and clears asked, so it has to come before the click or trigger that
    // starts the work.
    const auto closeDuring = [&](const QString &caption, std::function<QWidget *()> what) {
        during = caption;
        target = std::move(what);
        asked = false;
    };
    // A close put off during the work is carried out by later events. Several rounds are run
    // because one event may post another.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    // The subwindow around a form is what has the close box; null stays null for a form that was
    // not found.
    const auto frameOf = [](QWidget *w) { return w ? w->parentWidget() : nullptr; };

    // Graphing, its list closed: no graph drawn in part, the list goes after.
    openSingle(path("long.txt"));
    ASSERT_EQ(lists().size(), 1);
    closeDuring("Graphing Progress", [&] { return frameOf(lists().value(0)); });
    activate(lists().first());
    button("btnOutputToGraph")->click();
    EXPECT_TRUE(asked);
    ASSERT_NE(graphTitled(graphTitle), nullptr);
    // A graphed first point would be at day 45366; 0.0 means the chart was not filled, not even
    // with the readings converted before the close.
    EXPECT_EQ(chartOf(graphTitled(graphTitle)).x(0, 0), 0.0) << "nothing graphed";
    settle();
    EXPECT_TRUE(lists().isEmpty());
    // The next step finds its graph by the same title and would otherwise get this one.
    graphTitled(graphTitle)->parentWidget()->close();
    settle();

    // Graphing, the new graph closed.
    openSingle(path("long.txt"));
    closeDuring("Graphing Progress", [&] { return frameOf(graphTitled(graphTitle)); });
    activate(lists().first());
    button("btnOutputToGraph")->click();
    EXPECT_TRUE(asked);
    settle();
    EXPECT_EQ(graphTitled(graphTitle), nullptr);
    // Closing the graph stops the graphing but leaves the list it came from open.
    ASSERT_EQ(lists().size(), 1);

    // Saving the list, the list closed: the lines so far, whole, as after Cancel.
    closeDuring("Saving Progress", [&] { return frameOf(lists().value(0)); });
    activate(lists().first());
    fileNames = {path("out.txt")};
    acceptRangeWhenShown();
    action("Save1")->trigger();
    EXPECT_TRUE(asked);
    settle();
    EXPECT_TRUE(lists().isEmpty());
    // The close came at the first showing of the counter, after one line. That line is complete,
    // with its six fields each ended by a tab.
    EXPECT_EQ(contents(path("out.txt")), d + "\t00:00:00\t60.0\t\t\t\t\r\n");

    // Saving a graph as text, the graph closed.
    openSingle(path("long.txt"));
    // This graphing only prepares the next step and must run to its end, so nothing is to be
    // closed during it.
    closeDuring("", nullptr);
    activate(lists().first());
    button("btnOutputToGraph")->click();
    ASSERT_NE(graphTitled(graphTitle), nullptr);
    closeDuring("Saving Progress", [&] { return frameOf(graphTitled(graphTitle)); });
    activate(graphTitled(graphTitle));
    fileNames = {path("graph.txt")};
    acceptRangeWhenShown();
    action("Save1")->trigger();
    EXPECT_TRUE(asked);
    settle();
    EXPECT_EQ(graphTitled(graphTitle), nullptr);
    // A graph is saved with three fields and no separator after the value, unlike the list above.
    EXPECT_EQ(contents(path("graph.txt")), d + "\t00:00:00\t60.0\r\n");

    // Reading, the program closed: the lines read so far make the list, then
    // the program ends.
    const int listsBefore = lists().size();
    closeDuring("Open Progress", [&]() -> QWidget * { return window.get(); });
    openSingle(path("long.txt"));
    EXPECT_TRUE(asked);
    ASSERT_EQ(lists().size(), listsBefore + 1);
    EXPECT_EQ(lists().last()->gridCell(1, 0), "") << "the line seen with the close is not kept";
    // The program closes only once events run again after the reading, hence one check before
    // settle() and one after.
    EXPECT_TRUE(window->isVisible());
    settle();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ReadingListTest, OpenSaveAndPrintAnswerTheirUsualKeys) {
    start();
    // Shortcuts are matched for the active window, so the main window is made active before each
    // key is sent.
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    // The choice dialog appearing shows that Ctrl+O reached the Open action.
    EXPECT_EQ(choiceDialogs.size(), 1);
    write("in.txt", "a\tb\tc\r\n");
    openSingle(path("in.txt"));
    activate(lists().first());
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(fileRequests.isEmpty());
    EXPECT_EQ(fileRequests.last().defaultSuffix, "TXT");
    // Printing is not started; the action only has to carry the platform's usual print key.
    EXPECT_EQ(action("Print1")->shortcut(), QKeySequence(QKeySequence::Print));
}

} // namespace
