/*
 * Drives the erase list and the text dialog on their own, without a graph window. Both are opened
 * with show() instead of a blocking exec(), so the test can click step by step and then read the
 * result and the data left in the dialog.
 */
#include "forms/ControlByName.h"
#include "forms/graph/Uannoedit.h"
#include "forms/graph/Udelanno.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(EraseAnnotationList, ListsTheRowsAndTellsTheSelectedStretch) {
    TfrmDelAnno dialog;
    EXPECT_EQ(dialog.windowTitle(), "Erase Annotation");
    EXPECT_FALSE(ui<QPushButton>(dialog, "BitBtn1")->isEnabled()); // nothing to erase
    dialog.setRows({{"12/31/2008 14:05:09", "X"},
                    {"12/31/2008 14:06:00", "door slams"},
                    {"12/31/2008 14:07:30", "truck"},
                    {"12/31/2008 14:08:00", "X"}});
    dialog.show();
    EXPECT_TRUE(ui<QPushButton>(dialog, "BitBtn1")->isEnabled());
    QTableWidget *grid = ui<QTableWidget>(dialog, "StringGrid1");
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Contents");
    // The first column numbers the rows from 1, so row index 1 shows "2"; the two strings of a row
    // follow in columns 1 and 2.
    EXPECT_EQ(grid->item(1, 0)->text(), "2");
    EXPECT_EQ(grid->item(1, 2)->text(), "door slams");

    // The user clicks row 2 and shift-clicks row 3.
    QWidget *cells = grid->viewport();
    QTest::mouseClick(cells, Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 1)).center());
    QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier,
                      grid->visualItemRect(grid->item(2, 1)).center());
    // The rows returned count from 0, unlike the numbers shown: the second and third rows are 1
    // and 2.
    EXPECT_EQ(dialog.selectedRows(), (QList<int>{1, 2}));
    QTest::mouseClick(ui<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(AnnotationTextDialog, GivesTheTypedTextOnOk) {
    TfrmAnnoEdit dialog;
    dialog.show();
    QLineEdit *edit = ui<QLineEdit>(dialog, "Edit1");
    QTest::keyClicks(edit, "peak at the gate");
    QTest::mouseClick(ui<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), "peak at the gate");
    EXPECT_EQ(edit->text(), "peak at the gate");
    EXPECT_EQ(edit->width(), 297);
    // The same dialog is used again, so Cancel has to replace the Accepted left by the first
    // round.
    dialog.show();
    QTest::mouseClick(ui<QPushButton>(dialog, "BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
