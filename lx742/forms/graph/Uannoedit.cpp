/*
 * Takes one line of text in a frameless dialog; OK and Cancel only set the dialog's result, and
 * text() returns what was typed after either, so a caller has to check the result first.
 */
#include "forms/graph/Uannoedit.h"

#include <QLineEdit>
#include <QPushButton>

TfrmAnnoEdit::TfrmAnnoEdit(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmAnnoEdit");
    setFixedSize(322, 107);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(12, 16, 297, 24);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(72, 62, 80, 28);
    // Enter in the text field presses this button.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton("Cancel", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(170, 62, 80, 28);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmAnnoEdit::text() const {
    return Edit1->text();
}
