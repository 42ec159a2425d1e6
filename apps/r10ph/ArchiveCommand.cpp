// r10ph archive: a report archive (saved by "r10ph report --archive" or the preview's Arquiva
// button) written again as PDF, PNG pages or the page model's JSON dump, without any database.

#include "Command.h"
#include "Console.h"
#include "ProgressLine.h"
#include "platform/report/archive/ReportArchive.h"
#include "platform/report/export/JsonExporter.h"
#include "platform/report/export/PdfExporter.h"
#include "platform/report/export/PngExporter.h"

#include <algorithm>

namespace r10::app {

namespace {

// The option names here must match those runArchive() asks for. ARQUIVO is the one positional
// argument, so parse() has made sure that argument(0) exists by the time runArchive() reads it.
void declareArchive(CommandLine& line) {
    line.argument(
            QStringLiteral("ARQUIVO"),
            QStringLiteral("arquivo de relatório (.r10arq) gravado por \"r10ph report --archive\" ou pelo\n"
                           "botão Arquiva da visualização"))
        .option(
            QStringLiteral("pdf"), QStringLiteral("ARQUIVO"),
            QStringLiteral("grava o relatório num arquivo PDF, com as propriedades do relatório arquivado"))
        .flag(QStringLiteral("pdf-a"), QStringLiteral("com --pdf: grava PDF/A-1b, para arquivamento"))
        .option(QStringLiteral("png"), QStringLiteral("PASTA"),
                QStringLiteral("grava uma imagem PNG por página na pasta (pagina-001.png, ...)"))
        .option(QStringLiteral("dpi"), QStringLiteral("N"),
                QStringLiteral("resolução das imagens PNG, de 10 a 1200 (padrão: 150)"))
        .option(QStringLiteral("json"), QStringLiteral("ARQUIVO"),
                QStringLiteral("grava as páginas como JSON (docs/page-model-json.md)"))
        .epilogue(QStringLiteral("Informe uma saída: --pdf, --png ou --json. Não usa banco de dados.\n"
                                 "Exemplo:\n"
                                 "  r10ph archive ReportArchive.r10arq --pdf R10.pdf --pdf-a"));
}

// Checks the whole call before reading the archive, so a wrong one throws UsageError with no file
// opened or written.
int runArchive(const CommandLine& args) {
    const QStringList outputs{QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("json")};
    args.refuseTogether(outputs);
    if (std::none_of(outputs.begin(), outputs.end(), [&](const QString& name) { return args.isSet(name); }))
        throw UsageError(QStringLiteral("Informe uma saída: --pdf, --png ou --json."));
    if (args.isSet(QStringLiteral("pdf-a")) && !args.isSet(QStringLiteral("pdf")))
        throw UsageError(QStringLiteral("A opção --pdf-a vale só com --pdf."));
    if (args.isSet(QStringLiteral("dpi")) && !args.isSet(QStringLiteral("png")))
        throw UsageError(QStringLiteral("A opção --dpi vale só com --png."));
    // When --dpi is absent this is 150, as it must be for PDF and JSON, because the check above
    // refuses --dpi without --png. Both bounds are allowed: 10 and 1200 pass, 9 and 1201 throw.
    const qreal dpi = qreal(args.integer(QStringLiteral("dpi"), 10, 1200, 150));

    report::ReportArchive::Contents archive = report::ReportArchive::read(args.argument(0));
    // Dereferencing the result relies on the checks above: none_of has thrown if nothing was set,
    // and refuseTogether() if more than one was, so there is exactly one match.
    const QString chosen =
        *std::find_if(outputs.begin(), outputs.end(), [&](const QString& name) { return args.isSet(name); });
    const QString path = args.value(chosen);
    if (chosen == QLatin1String("pdf")) {
        // Replaces whatever pdfA value the archive carried, so only this call's --pdf-a decides.
        // This assignment is why archive is not const.
        archive.metadata.pdfA = args.isSet(QStringLiteral("pdf-a"));
        report::PdfExporter::write(archive.document, path, archive.metadata);
    } else if (chosen == QLatin1String("png")) {
        report::PngExporter::writePages(archive.document, path, dpi);
    } else {
        // JSON is what remains of the three outputs; a name added to the list without its own
        // branch would end up here.
        report::JsonExporter::write(archive.document, path);
    }
    out() << writtenText(path, pagesText(archive.document.pageCount())) << Qt::endl;
    return 0;
}

} // namespace

// The fields follow the order of Command, so the bare true is gui.
QList<Command> archiveCommands() {
    return {
        {QStringLiteral("archive"),
         QStringLiteral("grava um relatório arquivado (.r10arq) como PDF, PNG ou JSON, sem banco de dados"),
         true, &declareArchive, &runArchive}};
}

} // namespace r10::app
