/*
 * Checks the open and save choice dialog and the capture grid on their own, without the main
 * window or a meter. Where a result is wanted, the click or reject is queued first, as choose()
 * keeps control until the dialog has closed. The capture tests look at single cells, counted from
 * 0, and at whole readings through readingRow, which counts from 1 and leaves out the number
 * column.
 */
#include "VirtualPlatform.h"
#include "forms/ControlByName.h"
#include "forms/common/Uopensave.h"
#include "forms/logger/Udatacapture.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A QTableWidget cell that was never filled has no item, so null reads as an empty text.
QString cell(const QTableWidget &grid, int row, int column) {
    const QTableWidgetItem *item = grid.item(row, column);
    return item ? item->text() : QString();
}

TEST(OpenSaveChoice, FourButtonsWhereDesignedEachClosingWithItsResult) {
    struct Case {
        const char *button;
        int top;
        int result;
    };
    const Case cases[] = {
        {"btnOpenSets", 16, 1},
        {"btnOpenSingleSet", 64, 7},
        {"btnOpenCapture", 112, 9},
        {"Button1", 162, 2},
    };
    for (const Case &c : cases) {
        TfrmOpenSave dialog;
        dialog.setUpOpen(false);
        EXPECT_EQ(dialog.size(), QSize(359, 244));
        QPushButton *button = ui<QPushButton>(dialog, c.button);
        EXPECT_EQ(button->geometry(), QRect(24, c.top, 305, 33));
        QTimer::singleShot(0, button, &QPushButton::click);
        EXPECT_EQ(dialog.choose(), c.result);
    }
}

TEST(OpenSaveChoice, ClosingTheDialogIsCancel) {
    TfrmOpenSave dialog;
    dialog.setUpSave();
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    EXPECT_EQ(dialog.choose(), TfrmOpenSave::ResultCancel);
}

TEST(OpenSaveChoice, OpenTextsFollowTheDecimalSeparator) {
    TfrmOpenSave dialog;
    dialog.setUpOpen(true);
    EXPECT_EQ(dialog.windowTitle(), "Open File");
    EXPECT_EQ(ui<QPushButton>(dialog, "btnOpenSingleSet")->text(),
              "Open single data flle(*.TXT,*.GHF)");
    // The dialog is never shown here, so isVisible() would be false for any child; isVisibleTo
    // asks whether the button would appear with it.
    EXPECT_TRUE(ui<QPushButton>(dialog, "btnOpenCapture")->isVisibleTo(&dialog));
}

TEST(CaptureWindow, HeadersWidthsAndRowNumbers) {
    TfrmDataCapture capture;
    QTableWidget &grid = *ui<QTableWidget>(capture, "Grid1");
    EXPECT_EQ(capture.windowTitle(), "Data Capture");
    ASSERT_EQ(grid.columnCount(), 6);
    ASSERT_EQ(grid.rowCount(), 100);
    const QStringList headers{"No", "Value", "Date", "Time", "Wei.", "F/S"};
    const int widths[] = {64, 81, 94, 90, 64, 64};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(grid.horizontalHeaderItem(c)->text(), headers[c]);
        EXPECT_EQ(grid.columnWidth(c), widths[c]);
    }
    // A new grid pads its numbers to two digits, "01" to "09"; rows from a file are numbered
    // without padding.
    EXPECT_EQ(cell(grid, 0, 0), "01");
    EXPECT_EQ(cell(grid, 8, 0), "09");
    EXPECT_EQ(cell(grid, 9, 0), "10");
    EXPECT_EQ(cell(grid, 99, 0), "100");
}

TEST(CaptureWindow, FileRowsAreNumberedPlainlyAndGrowTheGrid) {
    TfrmDataCapture capture;
    lx742::sim::VirtualPlatform platform;
    platform.setWindowEventPump([] { QCoreApplication::processEvents(); });
    // Two rows more than the 100 a new grid has, so it must grow. The second row is cut to one
    // field to show that the missing ones read as empty.
    std::vector<QStringList> rows(102, QStringList{"1.0", "d", "t", "dBA", "FAST"});
    rows[1] = {"2.0"};
    capture.showFileRows(rows, platform);
    QTableWidget &grid = *ui<QTableWidget>(capture, "Grid1");
    EXPECT_EQ(grid.rowCount(), 102);
    EXPECT_EQ(cell(grid, 0, 0), "1");
    EXPECT_EQ(cell(grid, 101, 0), "102");
    EXPECT_EQ(capture.readingRow(2), (QStringList{"2.0", "", "", "", ""}));
    EXPECT_EQ(capture.readingRow(102).first(), "1.0");

    capture.clearReadings();
    EXPECT_EQ(capture.readingRow(1), QStringList(5, QString()));
    EXPECT_EQ(capture.readingRow(100).first(), "1.0");
}

} // namespace
