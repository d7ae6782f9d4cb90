#pragma once

#include <QString>

namespace lx742 {

// One graph annotation of a chart: a text (type 0) or a cross (type 2) at a
// date-time X and a level Y. Type 0 with an empty text is not shown.
struct Annotation {
    static constexpr int kText = 0;
    static constexpr int kCross = 2;

    int type = kText;
    double x = 0;
    double y = 0;
    QString text;
};

// The graph annotations of one chart, by index. The chart implements it.
class AnnotationStore {
public:
    virtual ~AnnotationStore() = default;
    virtual Annotation annotation(int index) const = 0;
    virtual void setAnnotation(int index, const Annotation &annotation) = 0;
};

} // namespace lx742
