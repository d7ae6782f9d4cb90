#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the text of a note placed on a graph.
class TfrmAnnoEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAnnoEdit(QWidget *parent = nullptr);

    // The note's text as typed.
    QString text() const;

private:
    QLineEdit *Edit1;
    QPushButton *BitBtn1, *BitBtn2;
};
