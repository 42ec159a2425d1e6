#pragma once

#include "platform/report/fill/LayoutTarget.h"

namespace r10::report {

// Places nothing: finds out whether content placed from a target's current position would stay
// on its current page, without running any event twice (content filled for the measure is kept
// for the placing). The first page break ends the measure: breakPage() throws PageBroken, so that a
// flow of thousands of rows is read only as far as one page reaches.
class MeasureTarget : public LayoutTarget {
public:
    struct PageBroken {};

    explicit MeasureTarget(const LayoutTarget& from);

    qreal topMm() const override { return m_top; }
    qreal bottomMm() const override { return m_bottom; }
    int pageIndex() const override { return 0; }
    bool measures() const override { return true; }
    int addElement(int, const StaticPart&, const QPointF&) override { return -1; }
    void stretchElement(int, int, qreal) override {}
    [[noreturn]] void breakPage() override;

private:
    qreal m_top;
    qreal m_bottom;
};

} // namespace r10::report
