#pragma once

#include "platform/report/page/Page.h"

#include <QTransform>

class QPainter;

namespace r10::report {

// Draws a page model on any paint device: screen, PNG, PDF and printer differ only in the
// painter handed in. The renderer never measures or breaks text; it draws what the layout placed.
class PageRenderer {
public:
    // Draws the page's elements in order. The painter's transform must map mm (from the page's
    // top-left corner) to device units, e.g. mmToDevice(dpi); it is restored on return. The
    // paper itself is not painted: a caller that wants a white page fills it first.
    static void render(const Page& page, QPainter& painter);

    // Transform from mm to device pixels at dpi pixels per inch.
    static QTransform mmToDevice(qreal dpi);
};

} // namespace r10::report
