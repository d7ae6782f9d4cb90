#include "forms/graph/GraphExport.h"

#include "chart/Chart.h"
#include "files/FileSave.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/Messages.h"
#include "forms/figures/GraphNoiseFigures.h"
#include "forms/figures/NoiseFiguresPage.h"
#include "forms/graph/Ugraph.h"
#include "session/ProgramState.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace lx742 {

namespace {

// Asks for the picture's size: the window's (the chart as shown) or one the
// user enters, in pixels.
class PictureSizeDialog : public QDialog {
public:
    PictureSizeDialog(QWidget *parent, QSize shown) : QDialog(parent) {
        setWindowTitle("Export Picture");
        auto *form = new QFormLayout(this);
        radWindowSize = new QRadioButton(
            QString("As shown (%1 x %2)").arg(shown.width()).arg(shown.height()), this);
        radWindowSize->setObjectName("radWindowSize");
        radWindowSize->setChecked(true);
        radSize = new QRadioButton("Width and height:", this);
        radSize->setObjectName("radSize");
        edtWidth = spin("edtWidth", shown.width());
        edtHeight = spin("edtHeight", shown.height());
        form->addRow(radWindowSize);
        form->addRow(radSize);
        form->addRow("Width", edtWidth);
        form->addRow("Height", edtHeight);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
        shown_ = shown;
    }
    QSize chosen() const {
        return radWindowSize->isChecked() ? shown_ : QSize(edtWidth->value(), edtHeight->value());
    }

private:
    QSpinBox *spin(const char *name, int value) {
        auto *box = new QSpinBox(this);
        box->setObjectName(name);
        // Past a poster's size a picture only costs memory.
        box->setRange(50, 10000);
        box->setValue(value);
        box->setSuffix(" px");
        return box;
    }
    QRadioButton *radWindowSize, *radSize;
    QSpinBox *edtWidth, *edtHeight;
    QSize shown_;
};

} // namespace

FileDialogRequest saveRequest(const ProgramState &program, QList<FileFilter> filters,
                              const QString &suffix) {
    FileDialogRequest r;
    r.kind = FileDialogRequest::Save;
    r.folder = program.userFilesFolder();
    r.filters = std::move(filters);
    r.defaultSuffix = suffix;
    return r;
}

void writeThrough(QWidget *parent, const QString &name,
                  const std::function<bool(const QString &)> &make) {
    QTemporaryDir scratch;
    const QString staged = scratch.filePath("staged." + QFileInfo(name).suffix());
    QByteArray bytes;
    QFile file(staged);
    if (!scratch.isValid() || !make(staged) || !file.open(QIODevice::ReadOnly)) {
        showMessage(parent, cannotSaveText(name, SaveError::Other));
        return;
    }
    bytes = file.readAll();
    const SaveError error = saveFile(name, bytes);
    if (error != SaveError::None)
        showMessage(parent, cannotSaveText(name, error));
}

std::optional<QSize> askPictureSize(QWidget *parent, QSize shown) {
    PictureSizeDialog sizes(parent, shown);
    if (sizes.exec() != QDialog::Accepted)
        return std::nullopt;
    return sizes.chosen();
}

void exportPicture(QWidget *parent, TfrmGraph &graph, const ProgramState &program) {
    Chart &chart = graph.chart();
    const std::optional<QSize> asked = askPictureSize(parent, chart.size());
    if (!asked)
        return;
    const QSize size = *asked;
    const QString name = askFileName(parent, saveRequest(program, FileFilters::picture(), "PNG"));
    if (name.isEmpty())
        return;
    const bool pdf = QFileInfo(name).suffix().compare("pdf", Qt::CaseInsensitive) == 0;
    writeThrough(parent, name, [&](const QString &staged) {
        return pdf ? chart.savePdf(staged, size.width(), size.height())
                   : chart.savePng(staged, size.width(), size.height());
    });
}

void paintReport(QPainter &painter, const QRect &page, TfrmGraph &graph) {
    const TfrmGraph::ReportFigures figures = graph.reportFigures();
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    const int line = painter.fontMetrics().height();
    int y = page.top();

    QFont heading = font;
    heading.setPointSizeF(14);
    heading.setBold(true);
    painter.setFont(heading);
    const int headingHeight = painter.fontMetrics().height();
    painter.drawText(QRect(page.left(), y, page.width(), headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, graph.windowTitle());
    y += headingHeight + line / 2;
    painter.setFont(font);

    // The chart laid out at its size on the screen, then scaled to the
    // page's width: the same picture the window shows, sharp at any resolution.
    const QSize shown = graph.chart().size().isEmpty() ? QSize(1200, 600) : graph.chart().size();
    const double scale = double(page.width()) / shown.width();
    const int chartHeight = int(shown.height() * scale);
    painter.save();
    painter.translate(page.left(), y);
    painter.scale(scale, scale);
    graph.chart().render(&painter, QRect(QPoint(0, 0), shown));
    painter.restore();
    y += chartHeight + line;

    // Figures in two columns of caption and value.
    const int captionWidth = page.width() / 4;
    const auto block = [&](const QString &title, const QList<QPair<QString, QString>> &rows) {
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(page.left(), y + painter.fontMetrics().ascent(), title);
        painter.setFont(font);
        y += line;
        for (const auto &row : rows) {
            painter.drawText(page.left(), y + painter.fontMetrics().ascent(), row.first);
            painter.drawText(page.left() + captionWidth, y + painter.fontMetrics().ascent(),
                             row.second);
            y += line;
        }
        y += line / 2;
    };
    block("Statistics", figures.statistics);
    block("Acoustic figures", figures.acoustic);
    block("Line cursors", figures.cursors);
    if (!figures.notes.isEmpty()) {
        QList<QPair<QString, QString>> notes;
        for (const QString &note : figures.notes) {
            // A page holds what fits; the rest of a long list is left out.
            if (y + 2 * line > page.bottom())
                break;
            notes << QPair<QString, QString>{QStringLiteral("•"), note};
        }
        block("Notes", notes);
    }
}

void paintReportPages(QPainter &painter, QPagedPaintDevice &device, TfrmGraph &graph,
                      const ProgramState &program) {
    const QRect page = painter.viewport();
    paintReport(painter, page, graph);
    const auto newPage = [&device] { device.newPage(); };
    newPage();
    paintNoiseFiguresPage(painter, page, graph.windowTitle(),
                          graphNoiseFigures(graph, program.settings.noiseFigures),
                          program.conventions(), newPage);
}

void exportReport(QWidget *parent, TfrmGraph &graph, const ProgramState &program) {
    const QString name = askFileName(parent, saveRequest(program, FileFilters::report(), "PDF"));
    if (name.isEmpty())
        return;
    writeThrough(parent, name, [&](const QString &staged) {
        QPdfWriter writer(staged);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(graph.windowTitle());
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        paintReportPages(painter, writer, graph, program);
        return painter.end();
    });
}

} // namespace lx742
