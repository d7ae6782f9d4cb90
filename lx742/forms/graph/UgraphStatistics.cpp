// The graph window's figures: whole-graph statistics, the two line cursors,
// the mouse readout and the statistics text for the clipboard.
#include "chart/Chart.h"
#include "forms/graph/ChartPoints.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/graph/Ugraph.h"
#include "forms/shell/Messages.h"
#include "graph/GraphStatistics.h"
#include "graph/GraphText.h"
#include "graph/LineCursorIndexes.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>

void TfrmGraph::ShowGraphStatistics() {
    const lx742::ChartPoints points(*Chart1);
    lx742::StatisticFields fields;
    lx742::fillWholeGraphFields(fields, lx742::wholeGraphFigures(points), conventions_);
    GraphStatisticTexts texts;
    texts.startTime = fields.startTime;
    texts.samplingRate = fields.samplingRate;
    texts.dataNo = fields.dataNo;
    texts.avgAll = fields.avgAll;
    texts.max = fields.max;
    texts.maxTime = fields.maxTime;
    texts.min = fields.min;
    texts.minTime = fields.minTime;
    showStatistics(texts);

    FormResize();
    placeSlider(lx742::sliderForCount(points.count()));
}

void TfrmGraph::showStatistics(const GraphStatisticTexts &texts) {
    const auto show = [](QLabel *field, const std::optional<QString> &text) {
        if (text)
            field->setText(*text);
    };
    show(txtStartTime, texts.startTime);
    if (texts.samplingRate)
        txtSamplingRate->setEditText(*texts.samplingRate);
    show(txtDataNo, texts.dataNo);
    show(txtAvgAll, texts.avgAll);
    show(txtMax, texts.max);
    show(txtMaxTime, texts.maxTime);
    show(txtMin, texts.min);
    show(txtMinTime, texts.minTime);
}

void TfrmGraph::clearFigures() {
    for (QLabel *field :
         {txtAvgAll, txtMax, txtMin, txtMaxTime, txtMinTime, txtCursorA, txtCursorATime, txtCursorB,
          txtCursorBTime, txtMaxAB, txtMaxABTime, txtMinAB, txtMinABTime, txtAvgAB})
        field->clear();
}

void TfrmGraph::placeSlider(const lx742::SliderPlacement &placement) {
    {
        // The slider reports only thumbs that move, but the points under
        // thumbs that stay may be new ones: the cursors follow once, here.
        const QSignalBlocker blocker(Slider1);
        Slider1->setRange(placement.minimum, placement.maximum);
        Slider1->setValue1(placement.value1);
        Slider1->setValue2(placement.value2);
    }
    Slider1ValueChange1();
}

void TfrmGraph::Slider1ValueChange1() {
    cursors_.CursorAIndex = Slider1->Value1();
    cursors_.CursorBIndex = Slider1->Value2();
    // One point or none: no stretch between cursors to show.
    if (Slider1->maximum() <= 0)
        return;
    const auto showCursor = [this](int line, int i, QLabel *level, QLabel *time) {
        const double x = Chart1->x(0, i);
        const float y = Chart1->y(0, i);
        level->setText(lx742::levelText(y, conventions_.locale));
        time->setText(lx742::timeStampText(x, conventions_));
        Chart1->setLineCursor(line, x, lx742::cursorLineText(x, y, conventions_));
    };
    showCursor(0, cursors_.CursorAIndex, txtCursorA, txtCursorATime);
    showCursor(1, cursors_.CursorBIndex, txtCursorB, txtCursorBTime);
    UpdateCursorStatistics();
    pnlSlider->update();
}

void TfrmGraph::UpdateCursorStatistics() {
    const lx742::ChartPoints points(*Chart1);
    lx742::StatisticFields fields;
    lx742::fillCursorFields(
        fields, lx742::betweenCursors(points, cursors_.CursorAIndex, cursors_.CursorBIndex),
        conventions_);
    txtMaxAB->setText(fields.maxAB);
    txtMaxABTime->setText(fields.maxABTime);
    txtMinAB->setText(fields.minAB);
    txtMinABTime->setText(fields.minABTime);
    txtAvgAB->setText(fields.avgAB);
}

void TfrmGraph::Chart1MouseMove() {
    const QPoint mouse = Chart1->lastMousePosition();
    if (!Chart1->plotRect().contains(mouse))
        return;
    const QPointF data = Chart1->pixelToData(mouse);
    Panel12->setText(lx742::mouseReadoutText(data.x(), data.y(), conventions_));
}

void TfrmGraph::Button2Click() {
    lx742::StatisticFields fields;
    fields.startTime = txtStartTime->text();
    fields.samplingRate = txtSamplingRate->currentText();
    fields.dataNo = txtDataNo->text();
    fields.avgAll = txtAvgAll->text();
    fields.max = txtMax->text();
    fields.maxTime = txtMaxTime->text();
    fields.min = txtMin->text();
    fields.minTime = txtMinTime->text();
    fields.cursorA = txtCursorA->text();
    fields.cursorATime = txtCursorATime->text();
    fields.cursorB = txtCursorB->text();
    fields.cursorBTime = txtCursorBTime->text();
    fields.maxAB = txtMaxAB->text();
    fields.maxABTime = txtMaxABTime->text();
    fields.minAB = txtMinAB->text();
    fields.minABTime = txtMinABTime->text();
    fields.avgAB = txtAvgAB->text();
    QGuiApplication::clipboard()->setText(lx742::exportStatisticText(fields));
    lx742::showMessage(this, "The statistic has been copy to clipboard");
}
