#pragma once

#include "platform/report/page/Page.h"

#include <QImage>
#include <QString>

namespace r10::report {

// Renders pages as images: white paper, the page's elements, at a chosen resolution.
class PngExporter {
public:
    // The page as an image of (paper size in inches × dpi) pixels.
    static QImage toImage(const Page& page, qreal dpi);
    // Writes the page as a PNG file. Throws r10::Error when the file cannot be written.
    static void write(const Page& page, const QString& filePath, qreal dpi);
};

} // namespace r10::report
