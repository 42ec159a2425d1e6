/*
 * Prints a finished report on a printer or into a PDF file, as the print dialog decides, and words
 * the outcome for the user. The check for an installed printer needs no document, so it can run
 * before one exists. Printing reads the dialog's choices back from the caller's QPrinter, turns
 * them into a page count and compares it with the count the exporter returns: a smaller one means
 * the run was stopped.
 */
#include "forms/PrintCommand.h"

#include "forms/ProgressWindow.h"
#include "platform/core/Error.h"
#include "platform/report/export/PrinterExporter.h"
#include "platform/ui/PrintDialogService.h"

#include <QPrintDialog>
#include <QPrinter>

namespace r10::forms {

void PrintCommand::requirePrinter(From from) {
    if (!ui::PrintDialogService::printerNames().isEmpty())
        return;
    const QString otherwise = from == From::Preview
                                  ? QStringLiteral("use Arquiva para guardar o relatório em um arquivo.")
                                  : QStringLiteral("use Visualiza para ver o relatório na tela.");
    throw UserError(QStringLiteral("Nenhuma impressora está instalada neste computador. Instale uma "
                                   "impressora para imprimir, ou %1")
                        .arg(otherwise));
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
    // QPrinter gives 0 for both ends when no range was chosen, which here means the whole
    // document. Both ends are cut to the document: pages 8 to 20 of a 10-page report give first 8,
    // last 10 and a range of 3.
    const int first = qMax(1, printer.fromPage());
    const int last =
        printer.toPage() > 0 ? qMin(printer.toPage(), document.pageCount()) : document.pageCount();
    const int range = qMax(0, last - first + 1);
    // Declared outside the block because the count outlives the progress window, which is
    // destroyed before the result text is built.
    int printed = 0;
    {
        ProgressWindow progress(parent);
        progress.tell(QStringLiteral("Imprimindo página 1 de %1…").arg(range));
        printed = report::PrinterExporter::print(
            document, printer,
            [&progress](int done, int total) {
                // The text names the page after the finished ones: done 2 of 40 tells "página 3 de
                // 40". After the last page there is no next one, so the text stays.
                if (done < total)
                    progress.tell(QStringLiteral("Imprimindo página %1 de %2…").arg(done + 1).arg(total));
            },
            [&progress] { return progress.cancelled(); });
    }
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (printed < range) {
        // Tested before the partial counts: an aborted job is reported as wholly unprinted,
        // whatever number came back.
        if (printer.printerState() == QPrinter::Aborted)
            return QStringLiteral("Impressão cancelada: nada foi impresso.");
        if (toFile)
            return QStringLiteral("Impressão cancelada: o arquivo \"%1\" tem só %2 de %3 páginas.")
                .arg(printer.outputFileName())
                .arg(printed)
                .arg(range);
        return QStringLiteral("Impressão cancelada: %1 de %2 páginas enviadas para a impressora \"%3\".")
            .arg(printed)
            .arg(range)
            .arg(printer.printerName());
    }
    const QString pages = ProgressWindow::pagesText(printed);
    if (toFile)
        return QStringLiteral("Relatório gravado no arquivo \"%1\" (%2).")
            .arg(printer.outputFileName(), pages);
    const QString copies =
        printer.copyCount() > 1 ? QStringLiteral(", %1 cópias").arg(printer.copyCount()) : QString();
    return QStringLiteral("Relatório enviado para a impressora \"%1\" (%2%3).")
        .arg(printer.printerName(), pages, copies);
}

} // namespace r10::forms
