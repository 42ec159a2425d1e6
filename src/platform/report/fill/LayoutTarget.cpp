#include "platform/report/fill/LayoutTarget.h"

namespace r10::report {

bool LayoutTarget::atTop() const {
    return m_y <= topMm() + kEpsilonMm;
}

bool LayoutTarget::fitsAt(qreal yMm, qreal heightMm) const {
    return yMm + heightMm <= bottomMm() + kEpsilonMm;
}

void LayoutTarget::runRepeats() {
    // A repeat may itself push or pop while running; iterate over a copy.
    const auto repeats = m_repeats;
    for (const auto& repeat : repeats)
        repeat();
}

} // namespace r10::report
