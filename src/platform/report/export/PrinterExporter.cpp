/*
 * Paints a document's pages on a paged device, and adds what a real printer needs around that:
 * choosing it by name, its page range, aborting and its error state. print() resolves the
 * printer's range and hands the work to paint(), which also serves devices that are not printers.
 * paint() sets each page's layout before that page starts, then draws in millimetres through a
 * transform taken from the device's resolution.
 */
#include "platform/report/export/PrinterExporter.h"

#include "platform/core/Error.h"
#include "platform/report/render/PageRenderer.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace r10::report {

namespace {

// QPageSize is given the upright size and the orientation turns it: a 297 × 210 mm page becomes
// 210 × 297 with Landscape.
QPageLayout layoutFor(const Page& page) {
    const QSizeF size = page.sizeMm;
    const bool landscape = size.width() > size.height();
    const QPageSize pageSize(landscape ? size.transposed() : size, QPageSize::Millimeter);
    return QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

QString PrinterExporter::choosePrinter(const QString& requested) {
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printers.isEmpty())
        throw UserError(QStringLiteral(
            "Nenhuma impressora configurada neste computador. Cadastre uma impressora no sistema de "
            "impressão (CUPS: lpadmin ou http://localhost:631) ou grave o relatório em PDF."));
    const QString list = printers.join(QStringLiteral(", "));
    if (requested.isEmpty()) {
        QString fallback = QPrinterInfo::defaultPrinterName();
        // Printers may exist without a default one, so the user gets the list to choose from.
        if (fallback.isEmpty())
            throw UserError(QStringLiteral("Não há impressora padrão; escolha uma destas: %1.").arg(list));
        return fallback;
    }
    if (!printers.contains(requested))
        throw UserError(QStringLiteral("Impressora não encontrada: \"%1\". Impressoras disponíveis: %2.")
                            .arg(requested, list));
    return requested;
}

int PrinterExporter::print(const Document& document, QPrinter& printer, const ExportProgress& progress,
                           const std::function<bool()>& stop) {
    // An unset range reads 0 and becomes page 1 to the end; 8 to 12 in a ten-page document becomes
    // 8 to 10. A document without pages fails the check below, since 1 > 0.
    const int first = std::max(1, printer.fromPage());
    const int last =
        printer.toPage() > 0 ? std::min(printer.toPage(), document.pageCount()) : document.pageCount();
    if (first > document.pageCount())
        throw UserError(QStringLiteral("O relatório tem %1 página(s); não há a página %2 para imprimir.")
                            .arg(document.pageCount())
                            .arg(first));
    printer.setDocName(document.title);
    // Puts the origin at the paper's corner instead of the printable area's, so page coordinates
    // hold on paper.
    printer.setFullPage(true);
    const int painted = paint(document, printer, first, last, progress, [&printer, &stop] {
        if (!stop || !stop())
            return false;
        // The abort comes while paint() still has its painter open; returning true then makes
        // paint() end it and leave its loop.
        printer.abort();
        return true;
    });
    if (printer.printerState() == QPrinter::Error)
        throw Error(QStringLiteral("A impressora \"%1\" recusou o relatório.").arg(printer.printerName()));
    return painted;
}

int PrinterExporter::paint(const Document& document, QPagedPaintDevice& device, int fromPage, int toPage,
                           const ExportProgress& progress, const std::function<bool()>& stop) {
    const int first = std::max(1, fromPage);
    const int last = toPage > 0 ? std::min(toPage, document.pageCount()) : document.pageCount();
    // Reached with an empty document or a range past its end; the device is left untouched.
    if (first > last)
        return 0;
    // The layout must be set before the painter begins for the first page, and before each new
    // page for the following ones.
    device.setPageLayout(layoutFor(document.page(first - 1)));
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("Não foi possível iniciar a impressão do relatório"));
    PageRenderer renderer;
    for (int number = first; number <= last; ++number) {
        const Page page = document.page(number - 1);
        // begin() has already opened the first page; calling newPage() for it would put a blank
        // sheet in front.
        if (number > first) {
            device.setPageLayout(layoutFor(page));
            device.newPage();
        }
        // Physical resolution: the mm of the page map to the device's own units, never to the screen's.
        painter.setTransform(PageRenderer::mmToDevice(device.logicalDpiX()));
        renderer.draw(page, painter);
        if (progress)
            progress(number - first + 1, last - first + 1);
        // Not asked after the last page, when nothing is left to stop. Stopping after page 5 of a
        // range that began at 3 returns 3.
        if (stop && number < last && stop()) {
            painter.end();
            return number - first + 1;
        }
    }
    painter.end();
    return last - first + 1;
}

} // namespace r10::report
