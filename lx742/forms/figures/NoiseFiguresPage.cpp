/*
 * Sets a noise report on a painter from top to bottom, over as many pages as it needs. The write
 * functions run one after another on a single PageWriter and share its position y, which moves
 * down past whatever was just drawn. A heading, paragraph, row or pair of pictures is measured
 * first, then ensure() turns the page if it does not fit, and only then is it drawn. Wording comes
 * from the row helpers and the pictures from the chart drawing functions, so the code here deals
 * only with layout.
 */
#include "forms/figures/NoiseFiguresPage.h"

#include "chart/FigureChart.h"
#include "forms/figures/NoiseFigureRows.h"
#include "forms/figures/NoisePictures.h"
#include "settings/Conventions.h"

#include <QDateTime>
#include <QPainter>

#include <algorithm>

namespace lx742 {

namespace {

// The pictures are laid out at this size, as on a screen, then scaled to the page.
const QSize kPictureLayout(640, 330);
// A report lists the first events; the rest are in the window and its table.
constexpr int kMostEvents = 15;

// Keeps references to the painter and to the caller's newPage function, so both must outlive it.
// The methods set the font they need and put base_ back before they return.
class PageWriter {
public:
    PageWriter(QPainter &painter, const QRect &page, const std::function<void()> &newPage)
        : p_(painter), page_(page), newPage_(newPage), y_(page.top()) {
        // All the fonts derive from the one the painter arrives with, so its family carries
        // through the report; only size and weight are set here.
        base_ = p_.font();
        base_.setPointSizeF(9);
        small_ = base_;
        small_.setPointSizeF(8);
        bold_ = base_;
        bold_.setBold(true);
        p_.setFont(base_);
    }

    int width() const { return page_.width(); }
    int left() const { return page_.left(); }
    // Handed out by reference because writePictures draws past the row methods and has to move the
    // position itself.
    int &y() { return y_; }
    // Measured against the painter's device, so spacing built on it grows with the resolution of
    // the page.
    int line() { return QFontMetrics(base_, p_.device()).height(); }

    // Room for height more on this page, or a new page.
    void ensure(int height) {
        // With a bottom of 999 and y_ at 900, a height of 99 stays and 100 turns the page. At the
        // top of a page the answer is to stay whatever the height: a block taller than a page
        // would otherwise leave an empty page before it.
        if (y_ + height <= page_.bottom() || y_ == page_.top())
            return;
        newPage_();
        // The same rectangle serves every page, so newPage must leave the painter on a page with
        // the same layout.
        y_ = page_.top();
    }

    void heading(const QString &text, double points) {
        QFont f = base_;
        f.setPointSizeF(points);
        f.setBold(true);
        p_.setFont(f);
        const int h = QFontMetrics(f, p_.device()).height();
        // Asks for twice the heading's own height, so that a heading is not left alone at the foot
        // of a page.
        ensure(h * 2);
        p_.drawText(QRect(left(), y_, width(), h), Qt::AlignLeft | Qt::AlignVCenter, text);
        y_ += h + line() / 4;
        p_.setFont(base_);
    }

    // Text wrapped over the page's width.
    void paragraph(const QString &text, const QFont &font) {
        p_.setFont(font);
        // The height of 100000 is only room to measure in; the wrapped height comes back. The font
        // must be set on the painter before this, since the measure uses it.
        const QRect r = p_.boundingRect(QRect(left(), y_, width(), 100000), Qt::TextWordWrap, text);
        ensure(r.height());
        p_.drawText(QRect(left(), y_, width(), r.height()), Qt::TextWordWrap, text);
        y_ += r.height() + line() / 4;
        p_.setFont(base_);
    }

    // One row of cells at the fractions of the width given; each cell wraps.
    void row(const QStringList &cells, const QList<double> &widths, const QFont &font, bool ruled) {
        p_.setFont(font);
        const int pad = line() / 10;
        QList<QRect> rects;
        int x = left();
        int height = 0;
        for (int i = 0; i < cells.size(); ++i) {
            // Cut to whole units, and x adds up the cut widths, so rows given the same fractions
            // line up. A cell with no fraction gets a width of 0, so widths needs an entry for
            // each cell.
            const int w = int(widths.value(i) * width());
            const QRect r =
                p_.boundingRect(QRect(x + pad, 0, w - 2 * pad, 100000), Qt::TextWordWrap, cells[i]);
            height = std::max(height, r.height());
            // Only x and width are known yet: the height waits for the tallest cell, and the top
            // for ensure(), which may move y_ to a new page.
            rects << QRect(x + pad, 0, w - 2 * pad, 0);
            x += w;
        }
        height += 2 * pad;
        // Room is asked for the whole row at once, so its cells are not split between two pages.
        ensure(height);
        for (int i = 0; i < cells.size(); ++i) {
            QRect r = rects[i];
            r.moveTop(y_ + pad);
            r.setHeight(height - 2 * pad);
            p_.drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[i]);
        }
        if (ruled) {
            p_.save();
            // A pen of width 0 is cosmetic: one device pixel wide whatever the resolution. The
            // save and restore around it keep the grey away from the text that follows.
            p_.setPen(QPen(QColor(190, 190, 190), 0));
            p_.drawLine(left(), y_ + height, left() + width(), y_ + height);
            p_.restore();
        }
        y_ += height;
        p_.setFont(base_);
    }

    // Does not check for room; if it passes the bottom, the next ensure() turns the page.
    void gap() { y_ += line() / 2; }

    QFont base_, small_, bold_;

    QPainter &p_;

private:
    QRect page_;
    const std::function<void()> &newPage_;
    int y_;
};

void drawPicture(QPainter &painter, FigureChart &chart, const QRect &target) {
    // Taken from the width alone, so target must have the proportions of kPictureLayout: a target
    // 1280 wide gives a scale of 2 and a picture 660 high.
    const double scale = double(target.width()) / kPictureLayout.width();
    painter.save();
    // Moved before scaling, so the target's corner counts in page units and is not itself scaled.
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    chart.render(&painter, QRect(QPoint(0, 0), kPictureLayout));
    painter.restore();
}

// The settings, two a line (the periods, the longest, last on their own),
// and the criteria.
void writeSettings(PageWriter &w, const GraphNoiseFigures &g, const Conventions &c) {
    w.heading("Settings used", 10);
    const QList<QPair<QString, QString>> settings = settingsRows(g.settings, c);
    // The last setting gets the wide column only when the count is odd: of 7 settings, 0 to 5 make
    // three pairs and number 6 stands alone.
    for (int i = 0; i < settings.size(); i += 2) {
        if (i + 1 < settings.size())
            w.row({settings[i].first, settings[i].second, settings[i + 1].first,
                   settings[i + 1].second},
                  {0.13, 0.37, 0.13, 0.37}, w.base_, false);
        else
            w.row({settings[i].first, settings[i].second}, {0.13, 0.87}, w.base_, false);
    }
    w.gap();

    w.heading("Criteria", 10);
    const QList<QPair<QString, QString>> criteria = criteriaRows(g.settings);
    if (criteria.isEmpty())
        w.row({"none chosen", ""}, {0.4, 0.6}, w.base_, false);
    for (const auto &[criterion, purpose] : criteria)
        w.row({criterion, purpose}, {0.4, 0.6}, w.base_, false);
}

// The hourly levels and the dose building up, side by side.
void writePictures(PageWriter &w, const GraphNoiseFigures &g, const Conventions &c) {
    QPainter &painter = w.p_;
    const int gapWidth = w.line();
    const int pictureWidth = (w.width() - gapWidth) / 2;
    // Multiplied before dividing, as 330 / 640 in whole numbers would be 0. A page 1000 wide with
    // a line of 20 gives pictures 490 wide and 252 high.
    const int pictureHeight = pictureWidth * kPictureLayout.height() / kPictureLayout.width();
    // Asked once for both pictures, before w.y() is read, since they stand at the same height.
    w.ensure(pictureHeight);
    FigureChart hours, dose;
    for (FigureChart *chart : {&hours, &dose})
        chart->resize(kPictureLayout);
    drawHourlyLevels(hours, g, c);
    drawDoseBuildUp(dose, g, c);
    drawPicture(painter, hours, QRect(w.left(), w.y(), pictureWidth, pictureHeight));
    drawPicture(painter, dose,
                QRect(w.left() + pictureWidth + gapWidth, w.y(), pictureWidth, pictureHeight));
    w.y() += pictureHeight;
}

// The figures and the doses; each reason is said once, under the tables, and
// a figure names its reasons by number.
void writeFigureTables(PageWriter &w, const GraphNoiseFigures &g, const Conventions &c) {
    // One numbering for both tables, so a reason shared by a figure and a dose can keep one
    // number.
    ReasonNumbers numbers;
    const auto exactness = [&numbers](const QString &word, const QStringList &why) {
        return numbers.mark(word, why);
    };
    QFont smallBold = w.small_;
    smallBold.setBold(true);

    w.heading("Figures", 10);
    const QList<double> columns{0.3, 0.42, 0.28};
    w.row({"Figure", "Value", "How exact"}, columns, smallBold, true);
    for (const NoiseFigureRow &r : noiseFigureRows(g, c, false))
        w.row({r.figure, r.value, exactness(r.word, r.reasons)}, columns, w.small_, true);
    w.gap();

    const QList<DoseRow> doses = doseRows(g, c);
    if (!doses.isEmpty()) {
        w.heading("Doses", 10);
        // The last width is for the exactness column added to doseColumns(); a new dose column
        // needs its own fraction here.
        const QList<double> doseWidths{0.14, 0.1, 0.1, 0.1, 0.14, 0.14, 0.28};
        w.row(doseColumns() << "How exact", doseWidths, smallBold, true);
        for (const DoseRow &d : doses)
            w.row(QStringList(d.cells) << exactness(d.word, d.reasons), doseWidths, w.small_, true);
        w.gap();
    }
    // Read only after both tables are written, because the marking of their cells is what collects
    // the reasons.
    const QStringList &reasons = numbers.reasons();
    for (int i = 0; i < reasons.size(); ++i)
        w.row({QString("[%1]").arg(i + 1), reasons[i]}, {0.05, 0.95}, w.small_, false);
}

void writeEvents(PageWriter &w, const GraphNoiseFigures &g, const Conventions &c) {
    const QList<QStringList> events = eventRows(g, c);
    if (!events.isEmpty()) {
        QFont smallBold = w.small_;
        smallBold.setBold(true);
        // The total is named only when the list is cut: 16 events give "the first 15 of 16", 15
        // give the plain heading.
        w.heading(events.size() > kMostEvents ? QString("Exceedance events (the first %1 of %2)")
                                                    .arg(kMostEvents)
                                                    .arg(events.size())
                                              : QString("Exceedance events"),
                  10);
        const QList<double> eventWidths{0.3, 0.2, 0.25, 0.25};
        w.row(eventColumns(), eventWidths, smallBold, true);
        for (int i = 0; i < events.size() && i < kMostEvents; ++i)
            w.row(events[i], eventWidths, w.small_, true);
        w.gap();
    }
}

} // namespace

void paintNoiseFiguresPage(QPainter &painter, const QRect &page, const QString &title,
                           const GraphNoiseFigures &g, const Conventions &c,
                           const std::function<void()> &newPage) {
    // The first page must already be begun: at its top ensure() never calls newPage.
    PageWriter w(painter, page, newPage);
    w.heading("Noise figures: " + title, 14);
    w.paragraph(readingsText(g, c), w.base_);
    w.gap();
    writeSettings(w, g, c);
    w.gap();
    writePictures(w, g, c);
    w.gap();
    writeFigureTables(w, g, c);
    w.gap();
    writeEvents(w, g, c);

    w.paragraph(QString("Each reading is the level the meter displayed once an interval, "
                        "standing for the whole interval; LCpeak is not measured by this "
                        "meter. Worked out by LX742 %1 on %2.")
                    .arg(LX742_VERSION, c.locale.toString(QDate::currentDate(), c.shortDateFormat)),
                w.small_);
}

} // namespace lx742
