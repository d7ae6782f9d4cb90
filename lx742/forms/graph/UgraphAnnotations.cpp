// The graph window's notes: the click modes, texts and crosses placed with
// the mouse, the erase list and the data point marker.
#include "forms/graph/ChartAnnotations.h"
#include "forms/graph/Uannoedit.h"
#include "forms/graph/Udelanno.h"
#include "forms/graph/Ugraph.h"
#include "chart/Chart.h"
#include "graph/Annotations.h"
#include "graph/GraphText.h"

#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>

namespace {

QCursor crossCursor() {
    // The 32 x 32 cross, pointing with its top-left corner.
    return QCursor(QPixmap(":/cross.svg").scaled(32, 32), 0, 0);
}

// The counter is shared while the notes live per chart: after a Clear it may
// point at a note this chart still shows, which a new note must not replace.
void skipIndexesInUse(lx742::Annotations &annotations, const lx742::ChartAnnotations &store) {
    while (store.inUse(annotations.AnnotationCount + 1))
        ++annotations.AnnotationCount;
}

} // namespace

void TfrmGraph::setAnnotationMode(int mode) {
    annotations_.AnnotationMode = mode;
    if (mode == lx742::Annotations::kCrossMode)
        Chart1->setCursor(crossCursor());
    else if (mode == lx742::Annotations::kTextMode)
        Chart1->setCursor(Qt::IBeamCursor);
    else
        Chart1->setCursor(Qt::ArrowCursor);
}

void TfrmGraph::Chart1Click() {
    const std::optional<QPoint> point = annotations_.clickPoint(Chart1->lastMousePosition());
    if (!point || !Chart1->plotRect().contains(*point))
        return;
    const QPointF data = Chart1->pixelToData(*point);
    lx742::ChartAnnotations store(*Chart1);
    if (annotations_.AnnotationMode == lx742::Annotations::kTextMode) {
        TfrmAnnoEdit dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        skipIndexesInUse(annotations_, store);
        annotations_.addText(store, data.x(), data.y(), dialog.text());
    } else {
        skipIndexesInUse(annotations_, store);
        annotations_.addCross(store, data.x(), data.y());
    }
    Chart1->refresh();
}

void TfrmGraph::ToolButton13Click() {
    lx742::ChartAnnotations store(*Chart1);
    const std::vector<lx742::Annotations::EraseRow> list = annotations_.eraseList(store);
    QList<TfrmDelAnno::Row> rows;
    for (const auto &row : list)
        rows.append({lx742::timeStampText(row.x, conventions_), row.contents});
    TfrmDelAnno dialog(this);
    dialog.setRows(rows);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<int> selected = dialog.selectedRows();
    if (selected.isEmpty())
        return;
    lx742::Annotations::eraseRows(store, list, selected.first() + 1, selected.last() + 1);
    Chart1->refresh();
}

void TfrmGraph::Chart1DataHotSpot(int subset, int index) {
    const double x = Chart1->x(subset, index);
    const float y = Chart1->y(subset, index);
    lx742::GraphAnnotation marker;
    marker.type = int(lx742::AnnotationType::Cross);
    marker.x = x;
    marker.y = y;
    marker.text = lx742::pointMarkerText(x, y, conventions_);
    marker.color = QColor(255, 255, 0);
    Chart1->setGraphAnnotation(2, marker);
    Chart1->refresh();
}
