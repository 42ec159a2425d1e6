#pragma once

#include "platform/report/export/ExportProgress.h"
#include "platform/report/page/Document.h"
#include "platform/report/page/Page.h"

#include <QImage>
#include <QString>

namespace r10::report {

// Renders pages as images: white paper, the page's elements, at a chosen resolution.
class PngExporter {
public:
    // The page as an image of (paper size in inches × dpi) pixels.
    static QImage toImage(const Page& page, qreal dpi);
    // Writes the page as a PNG file. Throws r10::Error when the file cannot be written; an
    // existing file is then left untouched.
    static void write(const Page& page, const QString& filePath, qreal dpi);

    // Writes the document as one set of pages, folder/pagina-001.png, pagina-002.png, ...: the
    // pages are written to a hidden folder inside folder and moved into place only when all of
    // them are complete, and the pages of an earlier set (pagina-NNN.png) are removed only then.
    // Other files in folder are left alone. On any failure folder keeps its earlier set whole.
    // Throws r10::UserError when the document has no page (the earlier set stays) or folder exists
    // and is not a folder, r10::Error when writing fails.
    static void writePages(const Document& document, const QString& folder, qreal dpi,
                           const ExportProgress& progress = {});
    // The file name of a page in a set: "pagina-" and the number in at least three digits.
    static QString pageFileName(int number);
};

} // namespace r10::report
