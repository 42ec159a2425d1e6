#pragma once

#include "platform/report/export/ExportProgress.h"
#include "platform/report/page/Document.h"

class QPagedPaintDevice;
class QPrinter;

namespace r10::report {

#include <QString>

// Prints a document's pages, as generated, on a printer (or any paged device such as a PDF writer).
class PrinterExporter {
public:
    // The printer to print on: requested when the system has a printer of that name, the system's
    // default printer when requested is empty. Throws r10::UserError with the printers there are
    // when requested is unknown or there is no default, and with what to do when there is none.
    static QString choosePrinter(const QString& requested);

    // Prints on printer under the job name document.title ("Report"), each page at its paper size
    // and orientation with no margins added, and returns the number of pages printed (of one copy).
    // The range is the printer's (QPrinter::fromPage() and toPage(), 1-based; 0 for all pages); a
    // last page beyond the document stops at its end. Throws r10::UserError when the range starts
    // beyond the document, r10::Error when printing cannot start or the printer fails.
    // progress counts the pages of the range.
    static int print(const Document& document, QPrinter& printer, const ExportProgress& progress = {});

    // Paints pages fromPage..toPage (1-based, inclusive; 0 for the first or last) on device.
    static void paint(const Document& document, QPagedPaintDevice& device, int fromPage, int toPage,
                      const ExportProgress& progress = {});
};

} // namespace r10::report
