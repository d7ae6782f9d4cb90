/*
 * Exports a graph's chart as a picture: asks for the size, then for the file name, then lets the
 * graph draw into a scratch file whose bytes are saved under the chosen name. A cancel in either
 * dialog ends the export before anything is written. The save request and the staged writing know
 * nothing of pictures, so other savers can use them too.
 */
#include "forms/graph/GraphExport.h"

#include "files/FileSave.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/Messages.h"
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
        // Both radio buttons have the dialog as parent, which makes Qt treat them as one exclusive
        // group.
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
    // The shown size comes back as it is, even outside the boxes' range; the boxes count only
    // while the other button is checked.
    QSize chosen() const {
        return radWindowSize->isChecked() ? shown_ : QSize(edtWidth->value(), edtHeight->value());
    }

private:
    QSpinBox *spin(const char *name, int value) {
        auto *box = new QSpinBox(this);
        box->setObjectName(name);
        // Past a poster's size a picture only costs memory.
        box->setRange(50, 10000);
        // The range has to be set first, because QSpinBox clamps the value to it and starts with a
        // maximum of 99: a width of 800 would become 99. A chart 40 pixels high starts here as 50.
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
    // The folder and its contents are deleted when this object goes out of scope, on the early
    // return too.
    QTemporaryDir scratch;
    // The scratch file keeps the target's suffix, so "Plot.PNG" is staged as "staged.PNG".
    const QString staged = scratch.filePath("staged." + QFileInfo(name).suffix());
    QByteArray bytes;
    QFile file(staged);
    // Checked from left to right: make runs only with a valid folder, and its file is opened only
    // after it reports success.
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
    const std::optional<QSize> asked = askPictureSize(parent, graph.chartSize());
    if (!asked)
        return;
    const QSize size = *asked;
    const QString name = askFileName(parent, saveRequest(program, FileFilters::picture(), "PNG"));
    if (name.isEmpty())
        return;
    // Case does not matter, so "a.PDF" is a PDF. Any other suffix, or none, gives a PNG.
    const bool pdf = QFileInfo(name).suffix().compare("pdf", Qt::CaseInsensitive) == 0;
    // The lambda holds references to size and pdf, so it has to run before this function returns,
    // as writeThrough does.
    writeThrough(parent, name,
                 [&](const QString &staged) { return graph.writeChartPicture(staged, size, pdf); });
}

} // namespace lx742
