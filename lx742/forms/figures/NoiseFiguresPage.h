#pragma once

#include <functional>

class QPainter;
class QRect;
class QString;

namespace lx742 {

struct Conventions;
struct GraphNoiseFigures;

// The noise figures for a report, to be handed on as they are: the readings
// they come from, the settings used, each criterion by its standard's name,
// the two pictures, the figures with how exact each is and the first
// exceedance events. Drawn within page from its top; newPage starts another
// page when they do not fit on one.
void paintNoiseFiguresPage(QPainter &painter, const QRect &page, const QString &title,
                           const GraphNoiseFigures &figures, const Conventions &conventions,
                           const std::function<void()> &newPage);

} // namespace lx742
