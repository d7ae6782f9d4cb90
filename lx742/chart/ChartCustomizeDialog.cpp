/*
 * Builds the tabbed dialog that edits a copy of the chart settings and hands the result back
 * through settings(). Edits take two routes: texts, grid style and line width stay in their
 * widgets until settings() reads them, while a colour button writes the chosen colour straight
 * into the copy. Closing the dialog discards nothing, so after Cancel the caller has to ignore
 * settings() itself.
 */
#include "chart/ChartCustomizeDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lx742 {

ChartCustomizeDialog::ChartCustomizeDialog(const ChartSettings &settings, QWidget *parent,
                                           Pages pages)
    : QDialog(parent), edited(settings) {
    setWindowTitle(tr("Graph Option"));
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pages"));
    layout->addWidget(tabs);
    // Every control exists whichever pages are shown: settings() reads them all.
    auto page = [this, tabs, pages](Page which, const QString &name, const QString &caption) {
        auto *widget = new QWidget(this);
        widget->setObjectName(name);
        auto *form = new QFormLayout(widget);
        if (pages.testFlag(which))
            tabs->addTab(widget, caption);
        else
            widget->hide();
        return form;
    };

    auto lineEdit = [this](const QString &name, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        return edit;
    };
    QFormLayout *titles = page(TitlesPage, QStringLiteral("titlesPage"), tr("Titles"));
    mainTitle = lineEdit(QStringLiteral("mainTitle"), settings.mainTitle);
    subTitle = lineEdit(QStringLiteral("subTitle"), settings.subTitle);
    xAxisLabel = lineEdit(QStringLiteral("xAxisLabel"), settings.xAxisLabel);
    yAxisLabel = lineEdit(QStringLiteral("yAxisLabel"), settings.yAxisLabel);
    titles->addRow(tr("Main Title"), mainTitle);
    titles->addRow(tr("Subtitle"), subTitle);
    titles->addRow(tr("X Axis Label"), xAxisLabel);
    titles->addRow(tr("Y Axis Label"), yAxisLabel);

    QFormLayout *plot = page(PlotPage, QStringLiteral("plotPage"), tr("Plot"));
    gridStyle = new QComboBox(this);
    gridStyle->setObjectName(QStringLiteral("gridStyle"));
    // The order must follow the GridStyle values, because the index is cast to and from the enum:
    // GridStyle::Dot is 2 and selects the third item.
    gridStyle->addItems({tr("Solid"), tr("Dash"), tr("Dot"), tr("Dash Dot"), tr("None")});
    gridStyle->setCurrentIndex(int(settings.gridStyle));
    plot->addRow(tr("Grid Style"), gridStyle);
    lineWidth = new QSpinBox(this);
    lineWidth->setObjectName(QStringLiteral("lineWidth"));
    lineWidth->setRange(1, 10);
    // A width outside 1 to 10 is clamped here and comes back clamped from settings() even if the
    // user leaves it alone: 0 becomes 1, 15 becomes 10.
    lineWidth->setValue(qBound(1, settings.lineWidth, 10));
    plot->addRow(tr("Line Width"), lineWidth);

    QFormLayout *subsets = page(SubsetsPage, QStringLiteral("subsetsPage"), tr("Subsets"));
    // The buttons keep pointers to the list's elements, so the list must not change length while
    // the dialog exists. The first non-const access detaches it from the caller's list, which
    // makes the colours pointed to the dialog's own.
    for (int i = 0; i < edited.subsetLineColors.size(); ++i)
        subsets->addRow(
            tr("Subset %1 Line").arg(i + 1),
            addColorButton(QStringLiteral("subsetColor%1").arg(i), &edited.subsetLineColors[i]));

    QFormLayout *colors = page(ColorsPage, QStringLiteral("colorsPage"), tr("Colors"));
    colors->addRow(tr("Graph Foreground"),
                   addColorButton(QStringLiteral("graphForeColor"), &edited.graphForeColor));
    colors->addRow(tr("Graph Background"),
                   addColorButton(QStringLiteral("graphBackColor"), &edited.graphBackColor));
    colors->addRow(tr("Desk"), addColorButton(QStringLiteral("deskColor"), &edited.deskColor));
    colors->addRow(tr("Text"), addColorButton(QStringLiteral("textColor"), &edited.textColor));
    colors->addRow(tr("Y Axis"),
                   addColorButton(QStringLiteral("yAxisColor"), &edited.yAxisColor));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The pointer must outlive the button, since the click handler reads it for the picker's starting
// colour and writes the choice back through it. The callers pass members of the edited copy.
QPushButton *ChartCustomizeDialog::addColorButton(const QString &objectName, QColor *color) {
    auto *button = new QPushButton(this);
    button->setObjectName(objectName);
    showColor(button, *color);
    connect(button, &QPushButton::clicked, this, [this, button, color] {
        const QColor chosen = QColorDialog::getColor(*color, this);
        // The picker returns an invalid colour when cancelled; the old colour then stays.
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
    // Starting from the edited copy brings in the chosen colours and carries over fields that have
    // no control here, such as scales, zoom mode and the null value.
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
