#include "platform/report/fill/LayoutTarget.h"

namespace r10::report {

namespace {
// Lengths are given to the micrometre; anything finer is rounding noise.
constexpr qreal kEpsilonMm = 0.0005;
} // namespace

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
