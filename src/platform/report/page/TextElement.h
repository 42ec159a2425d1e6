#pragma once

#include "platform/report/page/TextStyle.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace r10::report {

// One line of a placed text, broken and positioned by the layout.
struct TextLine {
    QString text;
    // Start of the line's baseline, in mm from the page's top-left corner. Alignment is already
    // applied: a renderer draws the line from here and never measures it again.
    QPointF baselineMm;
};

// A text as placed on a page.
struct TextElement {
    // The object's rectangle in mm from the page's top-left corner (after auto size and stretch).
    QRectF rectMm;
    // The whole text, its lines joined with '\n'.
    QString text;
    TextStyle style;
    std::vector<TextLine> lines;
    // Name of the definition object and band that produced it, e.g. "ppDBText24", "ppDetailBand5".
    QString object;
    QString band;
};

} // namespace r10::report
