/*
 * Prints a document through the dialog service and words the outcome for the user. A document
 * without pages is refused before the dialog opens, and a cancelled dialog gives back an empty
 * text. The dialog writes its choices into the QPrinter, which then drives both the exporter and
 * the message.
 */
#include "forms/PrintCommand.h"

#include "platform/core/Error.h"
#include "platform/report/export/PrinterExporter.h"
#include "platform/ui/PrintDialogService.h"
#include "platform/ui/WaitCursor.h"

#include <QPrintDialog>
#include <QPrinter>

namespace r10::forms {

namespace {
QString pagesText(int pages) {
    return pages == 1 ? QStringLiteral("1 página") : QStringLiteral("%1 páginas").arg(pages);
}
} // namespace

void PrintCommand::requirePrinter() {
    if (ui::PrintDialogService::printerNames().isEmpty())
        throw UserError(
            QStringLiteral("Nenhuma impressora está instalada neste computador. Instale uma "
                           "impressora para imprimir, ou use Visualiza para ver o relatório na tela."));
}

QString PrintCommand::print(QWidget* parent, const report::Document& document, QPrinter& printer) {
    if (document.pageCount() == 0)
        throw UserError(QStringLiteral("O relatório não tem páginas para imprimir."));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, document.pageCount());
    if (!ui::PrintDialogService::exec(dialog))
        return {};
    {
        ui::WaitCursor wait;
        report::PrinterExporter::print(document, printer);
    }
    // QPrinter reports 0 for both ends when no range was chosen, which counts here as the whole
    // document. The upper end is cut to the page count: 3 to 20 in a document of 10 pages is
    // reported as 8 pages.
    const int first = qMax(1, printer.fromPage());
    const int last =
        printer.toPage() > 0 ? qMin(printer.toPage(), document.pageCount()) : document.pageCount();
    const QString pages = pagesText(qMax(0, last - first + 1));
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("Relatório gravado no arquivo \"%1\" (%2).")
            .arg(printer.outputFileName(), pages);
    const QString copies =
        printer.copyCount() > 1 ? QStringLiteral(", %1 cópias").arg(printer.copyCount()) : QString();
    return QStringLiteral("Relatório enviado para a impressora \"%1\" (%2%3).")
        .arg(printer.printerName(), pages, copies);
}

} // namespace r10::forms
