#pragma once

#include "platform/report/export/ExportProgress.h"
#include "platform/report/export/PdfMetadata.h"
#include "platform/report/page/Document.h"

#include <QString>

namespace r10::report {

// Writes a document as a PDF file: one PDF page per page, at the page's paper size (A4 landscape
// for the pH register), fonts embedded as subsets, not encrypted, with the document properties of
// metadata (PDF/A-1b when metadata.pdfA).
class PdfExporter {
public:
    // Throws r10::Error when the file cannot be written; an existing file is then left untouched.
    static void write(const Document& document, const QString& filePath, const PdfMetadata& metadata = {},
                      const ExportProgress& progress = {});
};

} // namespace r10::report
