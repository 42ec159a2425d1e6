#pragma once

#include "platform/report/export/ExportProgress.h"
#include "platform/report/page/Document.h"

class QPagedPaintDevice;
class QPrinter;

namespace r10::report {

#include <QString>

#include <functional>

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
    // progress counts the pages of the range. stop, asked after each page, ends the job early: the
    // printer's job is then aborted where the system can (QPrinter::abort(); printerState() reads
    // Aborted and nothing is printed), else it holds the pages printed so far, their number returned.
    static int print(const Document& document, QPrinter& printer, const ExportProgress& progress = {},
                     const std::function<bool()>& stop = {});

    // Paints pages fromPage..toPage (1-based, inclusive; 0 for the first or last) on device, or up
    // to the page after which stop says true; returns the pages painted.
    static int paint(const Document& document, QPagedPaintDevice& device, int fromPage, int toPage,
                     const ExportProgress& progress = {}, const std::function<bool()>& stop = {});
};

} // namespace r10::report
