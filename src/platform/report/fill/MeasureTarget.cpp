/*
 * Measures against a copy of another target's page limits and position, throwing at a break.
 */
#include "platform/report/fill/MeasureTarget.h"

namespace r10::report {

MeasureTarget::MeasureTarget(const LayoutTarget& from)
    : m_top(from.topMm())
    , m_bottom(from.bottomMm()) {
    setY(from.y());
}

void MeasureTarget::breakPage() {
    throw PageBroken();
}

} // namespace r10::report
