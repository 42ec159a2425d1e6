#pragma once

#include "platform/report/page/Document.h"

class QPagedPaintDevice;
class QPrinter;

namespace r10::report {

// Prints a document's pages, as generated, on a printer (or any paged device such as a PDF writer).
class PrinterExporter {
public:
    // Prints on printer under the job name document.title ("Report"), each page at its paper size
    // and orientation with no margins added. The range is the printer's (QPrinter::fromPage() and
    // toPage(), 1-based; 0 for all pages). Throws r10::Error when printing cannot start.
    static void print(const Document& document, QPrinter& printer);

    // Paints pages fromPage..toPage (1-based, inclusive; 0 for the first or last) on device.
    static void paint(const Document& document, QPagedPaintDevice& device, int fromPage, int toPage);
};

} // namespace r10::report
