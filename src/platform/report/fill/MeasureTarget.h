#pragma once

#include "platform/report/fill/LayoutTarget.h"

namespace r10::report {

// Places nothing: finds out whether content placed from a target's current position would stay
// on its current page, without running any event twice (the content is already filled).
class MeasureTarget : public LayoutTarget {
public:
    explicit MeasureTarget(const LayoutTarget& from);

    qreal topMm() const override { return m_top; }
    qreal bottomMm() const override { return m_bottom; }
    int pageIndex() const override { return m_page; }
    int addElement(int, const StaticPart&, const QPointF&) override { return -1; }
    void stretchElement(int, int, qreal) override {}
    void breakPage() override;

    bool broke() const { return m_page > 0; }

private:
    qreal m_top;
    qreal m_bottom;
    int m_page = 0;
};

} // namespace r10::report
