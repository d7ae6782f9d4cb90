// The graph window's figures: whole-graph statistics, the two line cursors,
// the mouse readout and the statistics text for the clipboard.
#include "chart/Chart.h"
#include "forms/common/Messages.h"
#include "forms/graph/ChartPoints.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/graph/Ugraph.h"
#include "graph/GraphStatistics.h"
#include "graph/GraphText.h"
#include "graph/LineCursorIndexes.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>

// Fills the whole-graph fields from the points now in the chart, then sets the weighting names and
// the layout. The slider comes last because placing it sets off the rest: the cursor fields, the
// figures between the cursors and the acoustic figures.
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

    // A graph file names the weighting of its levels.
    setWeighting(Chart1->weighting());
    FormResize();
    placeSlider(lx742::sliderForCount(points.count()));
}

// Only the texts that hold a value are written; a field whose text is missing keeps what it showed
// before. A caller can thus update a few fields, and must use clearFigures to empty the others.
void TfrmGraph::showStatistics(const GraphStatisticTexts &texts) {
    const auto show = [](QLabel *field, const std::optional<QString> &text) {
        if (text)
            field->setText(*text);
    };
    show(txtStartTime, texts.startTime);
    // The sampling rate is an editable combo box, not a label, so the helper above cannot write
    // it.
    if (texts.samplingRate)
        txtSamplingRate->setEditText(*texts.samplingRate);
    show(txtDataNo, texts.dataNo);
    show(txtAvgAll, texts.avgAll);
    show(txtMax, texts.max);
    show(txtMaxTime, texts.maxTime);
    show(txtMin, texts.min);
    show(txtMinTime, texts.minTime);
}

// Empties the computed figures only. Start time, sampling rate and data number stay, and so do the
// cursor lines drawn in the chart.
void TfrmGraph::clearFigures() {
    for (QLabel *field : {txtAvgAll,    txtMax,         txtMin,       txtMaxTime,     txtMinTime,
                          txtCursorA,   txtCursorATime, txtCursorB,   txtCursorBTime, txtMaxAB,
                          txtMaxABTime, txtMinAB,       txtMinABTime, txtAvgAB,       txtLeqAB,
                          txtLeq,       txtL10,         txtL50,       txtL90,         txtSEL})
        field->clear();
}

void TfrmGraph::setWeighting(lx742::Weighting weighting) {
    // Compared before the chart takes the new value, since afterwards the two would always be
    // equal. ShowGraphStatistics passes the chart's own weighting, so from there only the captions
    // are rewritten and no signal goes out.
    const bool changed = weighting != Chart1->weighting();
    Chart1->setWeighting(weighting);
    if (changed)
        emit readingsChanged();
    lblLeq->setText(lx742::leqName(weighting));
    lblSEL->setText(lx742::selName(weighting));
    lblLeqAB->setText(lx742::leqName(weighting) + " Between A and B");
}

lx742::Weighting TfrmGraph::weighting() const {
    return Chart1->weighting();
}

namespace {
// Narrowed to float, the type the point levels have here, so that a computed level is formatted by
// the same function as a cursor level.
QString decibels(double level, const QLocale &locale) {
    return lx742::levelText(float(level), locale);
}

// Unknown gives an empty text. The switch has no default, so a compiler can warn when a new
// weighting is not handled here.
QString weightingText(lx742::Weighting weighting) {
    switch (weighting) {
    case lx742::Weighting::A:
        return QStringLiteral("A");
    case lx742::Weighting::C:
        return QStringLiteral("C");
    case lx742::Weighting::Mixed:
        return QStringLiteral("A and C (switched while recording)");
    case lx742::Weighting::Unknown:
        break;
    }
    return {};
}
} // namespace

// Covers every point of the graph, first to last. When no figures can be computed, all five fields
// are emptied, so none is left over from an earlier data set.
void TfrmGraph::showAcousticFigures() {
    const lx742::ChartPoints points(*Chart1);
    const float null = float(Chart1->settings().nullValueY);
    const std::optional<lx742::AcousticFigures> f = lx742::acousticFigures(
        points, 0, points.count() - 1, lx742::intervalFromTimes(points), null);
    const QLocale &locale = conventions_.locale;
    txtLeq->setText(f ? decibels(f->leq, locale) : QString());
    txtL10->setText(f ? decibels(f->l10, locale) : QString());
    txtL50->setText(f ? decibels(f->l50, locale) : QString());
    txtL90->setText(f ? decibels(f->l90, locale) : QString());
    // SEL can be missing while the other figures exist, so it is tested on its own.
    txtSEL->setText(f && f->sel ? decibels(*f->sel, locale) : QString());
}

void TfrmGraph::placeSlider(const lx742::SliderPlacement &placement) {
    {
        // The slider reports only thumbs that move, but the points under
        // thumbs that stay may be new ones: the cursors follow once, here.
        const QSignalBlocker blocker(Slider1);
        // Unblocked, the first thumb's move could run the handler while the second thumb still had
        // its old place. The blocker silences the slider alone: cursorsMoved is emitted by this
        // window and still goes out from the call below.
        Slider1->setRange(placement.minimum, placement.maximum);
        Slider1->setValue1(placement.value1);
        Slider1->setValue2(placement.value2);
    }
    Slider1ValueChange1();
    // Every place the slider is set (Stop, a data set shown, a file opened)
    // has new points: their figures follow.
    showAcousticFigures();
}

// A thumb's value is used directly as a point index in subset 0. The indexes are stored and
// announced even for a graph of one point or none; only the texts and lines are then left as they
// are.
void TfrmGraph::Slider1ValueChange1() {
    cursors_.CursorAIndex = Slider1->Value1();
    cursors_.CursorBIndex = Slider1->Value2();
    // Sent before the fields below are rewritten. noiseReadings takes the positions from the
    // slider itself, so a receiver that calls it already gets the new stretch.
    emit cursorsMoved();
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

// Works from the stored cursor indexes, which Slider1ValueChange1 must set first.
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
    // The interval is given as 0 here, where showAcousticFigures derives it from the times; only
    // leq is read from the result.
    const std::optional<lx742::AcousticFigures> between =
        lx742::acousticFigures(points, cursors_.CursorAIndex, cursors_.CursorBIndex, 0,
                               float(Chart1->settings().nullValueY));
    txtLeqAB->setText(between ? decibels(between->leq, conventions_.locale) : QString());
}

// Outside the plot area the pixels stand for no data, so the panel keeps its last readout.
void TfrmGraph::Chart1MouseMove() {
    const QPoint mouse = Chart1->lastMousePosition();
    if (!Chart1->plotRect().contains(mouse))
        return;
    const QPointF data = Chart1->pixelToData(mouse);
    Panel12->setText(lx742::mouseReadoutText(data.x(), data.y(), conventions_));
    // Hidden until the mouse has been over the plot: an empty panel would
    // only cover the chart's corner.
    Panel12->show();
}

// Takes the figures as the window shows them instead of computing them again, so a report matches
// the screen. Fields that were cleared give empty texts; a cleared maximum leaves just the " @ "
// between level and time.
TfrmGraph::ReportFigures TfrmGraph::reportFigures() const {
    ReportFigures r;
    r.statistics = {{"Start Time", txtStartTime->text()},
                    {"Sampling Rate", txtSamplingRate->currentText() + " Sec"},
                    {"Data No.", txtDataNo->text()},
                    {"Weighting", weightingText(weighting())},
                    {"Avg", txtAvgAll->text()},
                    {"Maximum", txtMax->text() + " @ " + txtMaxTime->text()},
                    {"Minimum", txtMin->text() + " @ " + txtMinTime->text()}};
    // The names of Leq and SEL come from the labels setWeighting writes, so they follow the
    // weighting.
    r.acoustic = {{lblLeq->text(), txtLeq->text()},
                  {"L10", txtL10->text()},
                  {"L50", txtL50->text()},
                  {"L90", txtL90->text()},
                  {lblSEL->text(), txtSEL->text()}};
    r.cursors = {{"Cursor A", txtCursorA->text() + " @ " + txtCursorATime->text()},
                 {"Cursor B", txtCursorB->text() + " @ " + txtCursorBTime->text()},
                 {"Max.Between A and B", txtMaxAB->text() + " @ " + txtMaxABTime->text()},
                 {"Min.Between A and B", txtMinAB->text() + " @ " + txtMinABTime->text()},
                 {"Avg Between A and B", txtAvgAB->text()},
                 {lblLeqAB->text(), txtLeqAB->text()}};
    // Notes are taken in the chart's order, and those without text are left out.
    for (const lx742::GraphAnnotation &a : Chart1->content().annotations)
        if (!a.text.isEmpty())
            r.notes << a.text;
    return r;
}

// Both ends of the range are included: 100 points without cursors give 0 to 99.
lx742::NoiseReadings TfrmGraph::noiseReadings(bool betweenCursors) const {
    const lx742::ChartPoints points(*Chart1);
    int from = 0;
    int to = points.count() - 1;
    if (betweenCursors) {
        // The thumbs may stand in either order: A at 40 and B at 12 give the range 12 to 40.
        from = std::min(Slider1->Value1(), Slider1->Value2());
        to = std::max(Slider1->Value1(), Slider1->Value2());
    }
    return lx742::noiseReadings(points, from, to, 0, weighting(), outOfRange_,
                                float(Chart1->settings().nullValueY));
}

// The points are part of what noiseReadings hands on, so whoever shows those readings is told to
// fetch them again.
void TfrmGraph::setOutOfRangePoints(std::vector<int> points) {
    outOfRange_ = std::move(points);
    emit readingsChanged();
}

void TfrmGraph::copyChart() {
    // Rendered at the chart's present size on the screen, so a larger window gives a larger
    // picture.
    QGuiApplication::clipboard()->setPixmap(Chart1->toPixmap(Chart1->size()));
}

// Copies the displayed texts, so the clipboard holds what the user sees, including a sampling rate
// typed by hand. Leq, L10, L50, L90 and SEL are not passed on.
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
