#pragma once

#include <QMarginsF>
#include <QSizeF>

namespace r10::report {

// Paper and margins of a report, in mm. The main report prints on this paper; a child report
// prints inside its subreport, and only its left margin is used there: the offset of its bands
// (and of its first column) from the subreport's left edge.
struct PageSetup {
    QSizeF paperMm = QSizeF(297.0, 210.0); // A4 landscape
    QMarginsF marginsMm;                   // left, top, right, bottom; none by default

    qreal printableWidthMm() const { return paperMm.width() - marginsMm.left() - marginsMm.right(); }
    qreal printableHeightMm() const { return paperMm.height() - marginsMm.top() - marginsMm.bottom(); }
};

} // namespace r10::report
