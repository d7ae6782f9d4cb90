#pragma once

#include "chart/ChartSettings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace lx742 {

// "Graph Option": titles, colours, grid style and line width of a chart, on
// pages of their own. A caller may leave pages out: printing offers only the
// colours, the one choice that matters on paper.
class ChartCustomizeDialog : public QDialog {
    Q_OBJECT

public:
    enum Page {
        TitlesPage = 0x1,  // titles and axis labels
        PlotPage = 0x2,    // grid style and line width
        SubsetsPage = 0x4, // the subsets' line colours
        ColorsPage = 0x8,  // graph, desk, text and axis colours
        AllPages = 0xf,
    };
    Q_DECLARE_FLAGS(Pages, Page)

    explicit ChartCustomizeDialog(const ChartSettings &settings, QWidget *parent = nullptr,
                                  Pages pages = AllPages);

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

Q_DECLARE_OPERATORS_FOR_FLAGS(lx742::ChartCustomizeDialog::Pages)
