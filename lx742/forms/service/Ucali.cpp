/*
 * Offers two numbers in spin boxes and hands both to the calibration on each click of the write
 * button. The dialog keeps no copy of them: they are read from the boxes at the moment of the
 * click.
 */
#include "forms/service/Ucali.h"

#include "service/Calibration.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

QSpinBox *valueEdit(QWidget *parent, const char *name) {
    auto *e = new QSpinBox(parent);
    e->setObjectName(name);
    // The spin box holds values to 1 through 11, and this is the only range check the dialog makes
    // before write().
    e->setRange(1, 11);
    e->setValue(1);
    return e;
}

} // namespace

// The calibration is held by reference, so the caller's object must outlive the dialog.
TfrmCali::TfrmCali(lx742::Calibration &calibration, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      calibration_(calibration) {
    setObjectName("frmCali");
    setWindowTitle("Calibration");
    QFont font("Tahoma");
    font.setPixelSize(19);
    setFont(font);

    Label1 = new QLabel("Hi", this);
    Label1->setObjectName("Label1");
    Edit1 = valueEdit(this, "Edit1");
    Label2 = new QLabel("Lo", this);
    Label2->setObjectName("Label2");
    Edit2 = valueEdit(this, "Edit2");
    Button1 = new QPushButton("寫入", this);
    Button1->setObjectName("Button1");
    // Without this, Enter in a spin box could press the button and start a write.
    Button1->setAutoDefault(false);
    Button2 = new QPushButton("結束", this);
    Button2->setObjectName("Button2");
    Button2->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(Edit2, 1, 1);
    layout->addWidget(Button1, 2, 0);
    layout->addWidget(Button2, 2, 1);

    connect(Button1, &QPushButton::clicked, this, &TfrmCali::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCali::Button1Click() {
    // The dialog stays open: several values can be written in a row.
    calibration_.write(Edit1->value(), Edit2->value());
}
