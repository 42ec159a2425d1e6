#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

namespace r10::report {

// Width of a thin outline and of every line: 0.75 pt, in mm.
inline constexpr qreal kThinLineMm = 0.75 * 25.4 / 72.0;

// A rectangle as placed on a page; the outline is centred on the rectangle's edges.
struct BoxElement {
    QRectF rectMm;                // mm from the page's top-left corner
    std::optional<QColor> fill;   // no value: transparent
    std::optional<QColor> stroke; // no value: no outline
    qreal strokeWidthMm = kThinLineMm;
    QString object;
    QString band;
};

} // namespace r10::report
