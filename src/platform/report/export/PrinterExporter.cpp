#include "platform/report/export/PrinterExporter.h"

#include "platform/core/Error.h"
#include "platform/report/render/PageRenderer.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace r10::report {

namespace {

QPageLayout layoutFor(const Page& page) {
    const QSizeF size = page.sizeMm;
    const bool landscape = size.width() > size.height();
    const QPageSize pageSize(landscape ? size.transposed() : size, QPageSize::Millimeter);
    return QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

void PrinterExporter::print(const Document& document, QPrinter& printer) {
    printer.setDocName(document.title);
    printer.setFullPage(true);
    paint(document, printer, printer.fromPage(), printer.toPage());
}

void PrinterExporter::paint(const Document& document, QPagedPaintDevice& device, int fromPage, int toPage) {
    const int first = std::max(1, fromPage);
    const int last = toPage > 0 ? std::min(toPage, document.pageCount()) : document.pageCount();
    if (first > last)
        return;
    // The layout must be set before the painter begins for the first page, and before each new
    // page for the following ones.
    device.setPageLayout(layoutFor(document.pages.at(static_cast<size_t>(first - 1))));
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("Não foi possível iniciar a impressão do relatório"));
    for (int number = first; number <= last; ++number) {
        const Page& page = document.pages.at(static_cast<size_t>(number - 1));
        if (number > first) {
            device.setPageLayout(layoutFor(page));
            device.newPage();
        }
        // Physical resolution: the mm of the page map to the device's own units, never to the screen's.
        painter.setTransform(PageRenderer::mmToDevice(device.logicalDpiX()));
        PageRenderer::render(page, painter);
    }
    painter.end();
}

} // namespace r10::report
