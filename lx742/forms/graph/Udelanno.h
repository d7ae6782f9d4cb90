#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

// The list of a graph's notes from which the user erases some. It shows the
// rows it is given and tells which of them were selected.
class TfrmDelAnno : public QDialog {
    Q_OBJECT
public:
    struct Row {
        QString time;
        QString contents;
    };

    explicit TfrmDelAnno(QWidget *parent = nullptr);

    // Fills the list, numbered from 1; Delete is enabled when there is a row.
    void setRows(const QList<Row> &rows);
    // Every row from the first to the last selected one, 0-based.
    QList<int> selectedRows() const;

private:
    QTableWidget *StringGrid1;
    QPushButton *BitBtn1, *BitBtn2;
};
