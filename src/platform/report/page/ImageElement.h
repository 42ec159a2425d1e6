#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

namespace r10::report {

// A picture as placed on a page. The layout has already fitted it (aspect ratio kept, centred):
// a renderer draws the whole image into rectMm. QImage is implicitly shared, so copies of a page
// share the pixels.
struct ImageElement {
    QRectF rectMm; // mm from the page's top-left corner
    QImage image;
    QString object;
    QString band;
};

} // namespace r10::report
