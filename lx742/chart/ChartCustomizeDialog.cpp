#include "chart/ChartCustomizeDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace lx742 {

ChartCustomizeDialog::ChartCustomizeDialog(const ChartSettings &settings, QWidget *parent)
    : QDialog(parent), edited(settings) {
    setWindowTitle(tr("Graph Option"));
    auto *form = new QFormLayout(this);

    auto lineEdit = [this](const QString &name, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        return edit;
    };
    mainTitle = lineEdit(QStringLiteral("mainTitle"), settings.mainTitle);
    subTitle = lineEdit(QStringLiteral("subTitle"), settings.subTitle);
    xAxisLabel = lineEdit(QStringLiteral("xAxisLabel"), settings.xAxisLabel);
    yAxisLabel = lineEdit(QStringLiteral("yAxisLabel"), settings.yAxisLabel);
    form->addRow(tr("Main Title"), mainTitle);
    form->addRow(tr("Subtitle"), subTitle);
    form->addRow(tr("X Axis Label"), xAxisLabel);
    form->addRow(tr("Y Axis Label"), yAxisLabel);

    form->addRow(tr("Graph Foreground"),
                 addColorButton(QStringLiteral("graphForeColor"), &edited.graphForeColor));
    form->addRow(tr("Graph Background"),
                 addColorButton(QStringLiteral("graphBackColor"), &edited.graphBackColor));
    form->addRow(tr("Desk"), addColorButton(QStringLiteral("deskColor"), &edited.deskColor));
    form->addRow(tr("Text"), addColorButton(QStringLiteral("textColor"), &edited.textColor));
    form->addRow(tr("Y Axis"), addColorButton(QStringLiteral("yAxisColor"), &edited.yAxisColor));
    for (int i = 0; i < edited.subsetLineColors.size(); ++i)
        form->addRow(
            tr("Subset %1 Line").arg(i + 1),
            addColorButton(QStringLiteral("subsetColor%1").arg(i), &edited.subsetLineColors[i]));

    gridStyle = new QComboBox(this);
    gridStyle->setObjectName(QStringLiteral("gridStyle"));
    gridStyle->addItems({tr("Solid"), tr("Dash"), tr("Dot"), tr("Dash Dot"), tr("None")});
    gridStyle->setCurrentIndex(int(settings.gridStyle));
    form->addRow(tr("Grid Style"), gridStyle);

    lineWidth = new QSpinBox(this);
    lineWidth->setObjectName(QStringLiteral("lineWidth"));
    lineWidth->setRange(1, 10);
    lineWidth->setValue(qBound(1, settings.lineWidth, 10));
    form->addRow(tr("Line Width"), lineWidth);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QPushButton *ChartCustomizeDialog::addColorButton(const QString &objectName, QColor *color) {
    auto *button = new QPushButton(this);
    button->setObjectName(objectName);
    showColor(button, *color);
    connect(button, &QPushButton::clicked, this, [this, button, color] {
        const QColor chosen = QColorDialog::getColor(*color, this);
        if (!chosen.isValid())
            return;
        *color = chosen;
        showColor(button, chosen);
    });
    return button;
}

void ChartCustomizeDialog::showColor(QPushButton *button, const QColor &color) {
    button->setText(color.name());
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

ChartSettings ChartCustomizeDialog::settings() const {
    ChartSettings s = edited;
    s.mainTitle = mainTitle->text();
    s.subTitle = subTitle->text();
    s.xAxisLabel = xAxisLabel->text();
    s.yAxisLabel = yAxisLabel->text();
    s.gridStyle = GridStyle(gridStyle->currentIndex());
    s.lineWidth = lineWidth->value();
    return s;
}

} // namespace lx742
