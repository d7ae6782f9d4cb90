/*
 * Builds a dialog that stacks the output, a status line and an OK button. The layout and the
 * parent links make the dialog own its widgets.
 */
#include "InstallerReport.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

InstallerReport::InstallerReport(const QString &output, const QString &status, QWidget *parent)
    : QDialog(parent) {
    setObjectName("InstallerReport");
    setWindowTitle("Setup");
    auto *layout = new QVBoxLayout(this);
    auto *text = new QPlainTextEdit(output, this);
    text->setObjectName("txtOutput");
    text->setReadOnly(true);
    // Wrapped lines would break the columns; long ones scroll sideways instead.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The installers line their output up for a terminal.
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setMinimumSize(560, 200);
    layout->addWidget(text);
    auto *line = new QLabel(status, this);
    line->setObjectName("lblStatus");
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(line);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button box merely emits accepted; without this link OK would leave the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
