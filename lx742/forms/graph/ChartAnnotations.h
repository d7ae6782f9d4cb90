#pragma once

#include "chart/Chart.h"
#include "graph/AnnotationStore.h"

namespace lx742 {

// The graph annotations of one chart, as the program-wide annotation rules
// read and write them. A colour set on the chart stays with its index.
class ChartAnnotations : public AnnotationStore {
public:
    explicit ChartAnnotations(Chart &chart) : chart_(chart) {}

    Annotation annotation(int index) const override {
        const GraphAnnotation a = chart_.graphAnnotation(index);
        return {a.type, a.x, a.y, a.text};
    }
    void setAnnotation(int index, const Annotation &annotation) override {
        GraphAnnotation a = chart_.graphAnnotation(index);
        a.type = annotation.type;
        a.x = annotation.x;
        a.y = annotation.y;
        a.text = annotation.text;
        chart_.setGraphAnnotation(index, a);
    }

    // Whether the index holds a note the user still sees: a cross or a
    // text, neither erased nor moved away to X 0, Y 0 by a Clear.
    bool inUse(int index) const {
        if (!chart_.hasGraphAnnotation(index))
            return false;
        const GraphAnnotation a = chart_.graphAnnotation(index);
        const bool visible = a.type == int(AnnotationType::Cross) || !a.text.isEmpty();
        return visible && !(a.x == 0 && a.y == 0);
    }

private:
    Chart &chart_;
};

} // namespace lx742
