// Printing: the grid printout's lines and pages on a recording canvas, and
// the Print and Printer Setup commands through the real windows onto PDF files.
#include "chart/Chart.h"
#include "files/GraphFile.h"
#include "forms/GraphChart.h"
#include "forms/common/GridPrintout.h"
#include "forms/common/PrintDialogs.h"
#include "forms/list/Ulist.h"
#include "forms/logger/DataLoggerFixture.h"
#include "forms/realtime/RealTimeCommands.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <map>

namespace {

// Keeps what a printer would get: texts with their places, and page breaks.
// A character is 10 pixels wide.
class RecordingCanvas : public PrintCanvas {
public:
    RecordingCanvas(int lineHeight, int pageHeight) : h_(lineHeight), page_(pageHeight) {}
    struct Text {
        int page;
        int x;
        int y;
        QString text;
    };
    int lineHeight() const override { return h_; }
    int pageHeight() const override { return page_; }
    int characterWidth() const override { return 10; }
    void newPage() override { ++pages; }
    void drawText(int x, int y, const QString &text) override {
        texts.push_back({pages, x, y, text});
    }
    // The texts drawn on the line at y of page, by their x.
    std::map<int, QString> line(int page, int y) const {
        std::map<int, QString> found;
        for (const Text &t : texts)
            if (t.page == page && t.y == y)
                found[t.x] = t.text;
        return found;
    }

    int pages = 1;
    std::vector<Text> texts;

private:
    int h_;
    int page_;
};

// Each column at its own place: the header over its column, the same places
// on every row whatever the row number's digits, and a cell as wide as its
// column still one space from the next.
TEST(GridPrintout, EveryColumnStartsAtItsOwnPlaceOnEveryRow) {
    const QStringList header{"No", "Date", "Time", "Value", "", ""};
    auto cell = [&](int row, int column) -> QString {
        if (row == 0)
            return header[column];
        switch (column) {
        case 0:
            return QString::number(row);
        case 1:
            return "12/31/2008";
        case 2:
            return "14:05:09";
        case 3:
            return "85.3";
        default:
            return QString();
        }
    };
    RecordingCanvas canvas(10, 10000);
    printGrid(canvas, GridPrintLayout::readingList(), 121, cell);
    // No 0, Date 11 (10 wide + 1), Time 22, Value 40 (17 wide + 1): times 10 pixels, 1 in.
    const std::map<int, QString> headerLine{
        {1, "No"}, {111, "Date"}, {221, "Time"}, {401, "Value"}};
    EXPECT_EQ(canvas.line(1, 10), headerLine);
    for (int row : {1, 9, 10, 99, 100, 120}) {
        SCOPED_TRACE(row);
        const std::map<int, QString> expected{
            {1, QString::number(row)}, {111, "12/31/2008"}, {221, "14:05:09"}, {401, "85.3"}};
        EXPECT_EQ(canvas.line(1, (row + 1) * 10), expected);
    }

    // A cell wider than its column widens the column rather than run into the next.
    const std::vector<int> starts = gridColumnStarts({4, 4}, 2, [](int row, int column) {
        return column == 0 && row == 1 ? QString("a very long cell") : QString("x");
    });
    EXPECT_EQ(starts, (std::vector<int>{0, 17}));
}

TEST(GridPrintout, RowsFillPagesLineByLineAndRowPOpensPageTwoAtTheFirstLine) {
    struct Case {
        const char *name;
        int rows;
        int pageHeight;
        int pages;
    };
    const Case cases[] = {
        {"a list of 3 rows and its header on one page", 4, 1000, 1},
        {"exactly a page", 10, 100, 1},
        {"one row more", 11, 105, 2},
        {"a page too small for a line still prints one a page", 3, 5, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas(10, c.pageHeight);
        printGridLines(canvas, c.rows, {0},
                       [](int row) { return QStringList{QString::number(row)}; });
        ASSERT_EQ(int(canvas.texts.size()), c.rows);
        EXPECT_EQ(canvas.pages, c.pages);
        const int perPage = std::max(1, c.pageHeight / 10);
        for (int i = 0; i < c.rows; ++i) {
            EXPECT_EQ(canvas.texts[size_t(i)].page, i / perPage + 1) << i;
            EXPECT_EQ(canvas.texts[size_t(i)].x, 1);
            EXPECT_EQ(canvas.texts[size_t(i)].y, (i % perPage + 1) * 10) << i;
        }
    }
}

class PrintingTest : public DataLoggerTest {
protected:
    PrintingTest() {
        setPrintDialogAnswerer([this](PrintDialogKind kind, QPrinter &printer) {
            dialogs << kind;
            printers << &printer;
            if (kind == PrintDialogKind::PrinterSetup) {
                printer.setPageOrientation(QPageLayout::Landscape);
                return true;
            }
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return printAnswer;
        });
    }
    ~PrintingTest() override { setPrintDialogAnswerer(nullptr); }
    void activate(QWidget *w) {
        mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    }
    static QByteArray contents(const QString &name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Page objects, not the page tree ("/Type /Pages").
    static int pdfPages(const QByteArray &pdf) {
        return int(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
    }

    QString pdf = dir.filePath("out.pdf");
    bool printAnswer = true;
    QList<PrintDialogKind> dialogs;
    QList<QPrinter *> printers;
};

TEST_F(PrintingTest, ACaptureWindowPrintsItsHeaderTwelveReadingsAndEightyEightEmptyPlaces) {
    std::vector<sim::StoredReading> readings(12);
    for (int i = 0; i < 12; ++i) {
        readings[size_t(i)].time = at(9, i);
        readings[size_t(i)].tenths = 600 + i;
    }
    meter.memory() = LoggerMemory::build({}, readings);
    start();
    action("RECALL1")->trigger();
    TfrmDataCapture *capture = commands().CaptureWindow();
    ASSERT_NE(capture, nullptr);
    RecordingCanvas canvas(10, 400);
    printGrid(canvas, GridPrintLayout::capture(), capture->gridRowCount(),
              [capture](int row, int column) { return capture->gridCell(row, column); });
    // No, Value, Date, Time: 10, 10 and 17 characters wide, and a space between.
    EXPECT_EQ(
        canvas.line(1, 10),
        (std::map<int, QString>{
            {1, "No"}, {111, "Value"}, {221, "Date"}, {401, "Time"}, {581, "Wei."}, {691, "F/S"}}));
    EXPECT_EQ(canvas.line(1, 130).at(1), "12");
    EXPECT_EQ(canvas.line(1, 130).at(111), "61.1");
    // Rows 13 to 100 print nothing but keep their places: 40 lines a page.
    EXPECT_EQ(canvas.texts.size(), 13u * 6u);
    EXPECT_TRUE(canvas.line(1, 140).empty());
    EXPECT_EQ(canvas.pages, 3);

    // The same through the Print command, onto a PDF file.
    activate(capture);
    action("Print1")->trigger();
    EXPECT_TRUE(contents(pdf).startsWith("%PDF"));
}

TEST_F(PrintingTest, AListPrintsOnTheSetUpPrinterAndCancelPrintsNothing) {
    start();
    QFile in(dir.filePath("in.txt"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    for (int i = 0; i < 300; ++i)
        in.write("15/03/2024\t10:00:00\t" + QByteArray::number(50 + i % 40) + ".0\r\n");
    in.close();
    choices = {TfrmOpenSave::ResultSingleSet};
    fileNames = {dir.filePath("in.txt")};
    action("Open1")->trigger();
    TfrmList *list = window->findChild<TfrmList *>();
    ASSERT_NE(list, nullptr);
    activate(list);

    printAnswer = false;
    button("btnPrint")->click();
    EXPECT_FALSE(QFile::exists(pdf));

    action("PrinterSetup1")->trigger();
    printAnswer = true;
    action("Print1")->trigger();
    ASSERT_EQ(dialogs,
              (QList<PrintDialogKind>{PrintDialogKind::Print, PrintDialogKind::PrinterSetup,
                                      PrintDialogKind::Print}));
    // One printer for all: the setup holds for the printout.
    EXPECT_EQ(printers[1], printers[2]);
    EXPECT_EQ(printers[2]->pageLayout().orientation(), QPageLayout::Landscape);
    const QByteArray printed = contents(pdf);
    EXPECT_TRUE(printed.startsWith("%PDF"));
    EXPECT_GT(pdfPages(printed), 1) << "301 lines do not fit one page";
}

TEST_F(PrintingTest, AGraphOffersOnlyItsColoursAndThenPrints) {
    start();
    TfrmGraph *graph = window->newGraphWindow("g", GraphRole::File);
    activate(graph);
    QStringList pagesShown;
    QTimer::singleShot(0, window.get(), [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *tabs = dialog->findChild<QTabWidget *>("pages");
        for (int i = 0; i < tabs->count(); ++i)
            pagesShown << tabs->tabText(i);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    button("btnPrint")->click();
    EXPECT_EQ(pagesShown, QStringList{"Colors"});
    EXPECT_TRUE(contents(pdf).startsWith("%PDF"));

    // Its report goes to the same printer: the graph's page, then its noise figures'.
    QFile::remove(pdf);
    action("PrintReport1")->trigger();
    EXPECT_TRUE(contents(pdf).startsWith("%PDF"));
    EXPECT_GE(
        QString::fromLatin1(contents(pdf)).count(QRegularExpression("/Type\\s*/Page\\b(?!s)")), 2);

    // The control panel prints nothing: with it in front, Print acts on the
    // window last worked in; with no window that has anything to print, nothing.
    dialogs.clear();
    action("ControlPanel1")->trigger();
    graph->parentWidget()->close();
    window->realTime().frame()->close();
    action("Print1")->trigger();
    EXPECT_TRUE(dialogs.isEmpty());
}

// The control panel is the meter's remote: a click on one of its keys leaves
// Save, printing and the exports with the graph the user works in.
TEST_F(PrintingTest, AKeyClickOnThePanelLeavesSavePrintingAndTheExportsWithTheGraph) {
    start();
    TfrmGraph *graph = window->newGraphWindow("g", GraphRole::File);
    chartOf(graph).setPoints(3); // told apart from the real-time graph worked in before
    activate(graph);
    QApplication::setActiveWindow(window.get()); // clicks move the focus in the active window only
    QTest::mouseClick(ui<QWidget>(panel(), "btnAC"), Qt::LeftButton);
    ASSERT_EQ(window->activeChildWindow(), panel()) << "the click made the panel active";

    emit menu("File1")->aboutToShow();
    for (const char *name : {"ExportPicture1", "ExportReport1", "PrintReport1"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    fileNames = {dir.filePath("g.ghf")};
    action("Save1")->trigger();
    QByteArray block;
    ASSERT_EQ(GraphFile::load(dir.filePath("g.ghf"), block), GraphFile::LoadResult::Ok);
    Chart saved;
    ASSERT_TRUE(saved.restoreState(block));
    EXPECT_EQ(saved.points(), 3);
    action("PrintReport1")->trigger();
    EXPECT_TRUE(contents(pdf).startsWith("%PDF"));
    fileNames = {dir.filePath("report.pdf")};
    action("ExportReport1")->trigger();
    EXPECT_TRUE(contents(dir.filePath("report.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

} // namespace
