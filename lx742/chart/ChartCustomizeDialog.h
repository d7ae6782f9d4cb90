#pragma once

#include "chart/ChartSettings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace lx742 {

// "Graph Option": titles, colours, grid style and line width of a chart.
class ChartCustomizeDialog : public QDialog {
    Q_OBJECT

public:
    explicit ChartCustomizeDialog(const ChartSettings &settings, QWidget *parent = nullptr);

    // The settings given, with the user's edits.
    ChartSettings settings() const;

private:
    QPushButton *addColorButton(const QString &objectName, QColor *color);
    void showColor(QPushButton *button, const QColor &color);

    ChartSettings edited;
    QLineEdit *mainTitle;
    QLineEdit *subTitle;
    QLineEdit *xAxisLabel;
    QLineEdit *yAxisLabel;
    QComboBox *gridStyle;
    QSpinBox *lineWidth;
};

} // namespace lx742
