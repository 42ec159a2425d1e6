// r10ph report: produces the pH register without any window, connected as the host would be
// (through the work behind the module's DBSyncXE, with a connection-text file), and writes it as
// PDF, PNG pages, the page model's JSON dump, its rows as CSV or XLSX or a report archive, or
// prints it.

#include "Command.h"
#include "ConnectionFile.h"
#include "Console.h"
#include "ProgressLine.h"
#include "data/TGlobal_Library.h"
#include "frame/LineDay.h"
#include "frame/ModuleSession.h"
#include "platform/core/Error.h"
#include "platform/core/OutputTarget.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/archive/ReportArchive.h"
#include "platform/report/export/CsvExporter.h"
#include "platform/report/export/JsonExporter.h"
#include "platform/report/export/PdfExporter.h"
#include "platform/report/export/PngExporter.h"
#include "platform/report/export/PrinterExporter.h"
#include "platform/report/export/XlsxExporter.h"
#include "reports/ph_register/HalfCarcassTable.h"
#include "reports/ph_register/PhRegisterLayout.h"
#include "reports/ph_register/PhRegisterMetadata.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"

#include <QGuiApplication>
#include <QPrinter>

#include <functional>
#include <optional>

namespace r10::app {

namespace {

// Ids and codes the database holds are whole numbers a double carries exactly.
constexpr qint64 MaxId = (qint64(1) << 53) - 1;

// The lots or chambers of the filter, each read as the filter window reads a line of its lists
// ("12 " is no lot there either), and not negative.
QList<qint64> filterNumbers(const CommandLine& args, const QString& name) {
    QList<qint64> numbers;
    for (const QString& text : args.values(name)) {
        const std::optional<qint64> number = ph::ReportFilter::wholeNumber(text);
        if (!number || *number < 0)
            throw UsageError(
                QStringLiteral("Valor inválido para --%1: \"%2\" (informe um número inteiro de 0 a "
                               "2147483647, sem espaços depois dos algarismos).")
                    .arg(name, text));
        numbers.append(*number);
    }
    return numbers;
}

// What an output writes: the report (its data) and its pages; and where it shows its progress.
struct ReportRun {
    ph::PhRegisterReport& report;
    const report::Document& document;
    ProgressLine& progress;

    // The pages written so far, for an exporter to tell.
    report::ExportProgress writing() const {
        return [&line = progress](int done, int total) {
            line.show(QStringLiteral("Gravando página %1 de %2…").arg(done).arg(total));
        };
    }
};
// Writes an output and returns the line that says what it wrote.
using Writer = std::function<QString(const ReportRun& run)>;

QString writtenPages(const QString& path, const ReportRun& run) {
    return writtenText(path, pagesText(run.document.pageCount()));
}

QString writtenRows(const QString& path, const report::DataTable& table) {
    const auto rows = table.rows.size();
    return writtenText(path, rows == 1 ? QStringLiteral("1 linha") : QStringLiteral("%1 linhas").arg(rows));
}

// One way out for the pages; a run takes exactly one. modifiers are options declared in
// declareReport that only this output reads. prepare reads and checks the output's options
// before the report is generated, and returns what writes it.
struct Output {
    QString option;
    QString valueName; // empty for a switch
    QString description;
    QStringList modifiers;
    Writer (*prepare)(const CommandLine& args);
    // Refuses a destination that cannot be written, once the files in use are known and before the
    // report is generated (none for the printer, which prepare checks).
    void (*checkDestination)(const QString& path) = nullptr;
};

void checkFile(const QString& path) {
    OutputTarget::checkFile(path);
}

// Titled with the line and the day, authored by the connection's user; PDF/A-1b with --pdf-a.
Writer pdf(const CommandLine& args) {
    return [path = args.value(QStringLiteral("pdf")),
            pdfA = args.isSet(QStringLiteral("pdf-a"))](const ReportRun& run) {
        report::PdfMetadata metadata = ph::PhRegisterMetadata::of(run.report);
        metadata.pdfA = pdfA;
        report::PdfExporter::write(run.document, path, metadata, run.writing());
        return writtenPages(path, run);
    };
}

// Writes the pages as DIR/pagina-001.png ...; the folder's earlier set is replaced only by a
// complete new one.
Writer png(const CommandLine& args) {
    const QString folder = args.value(QStringLiteral("png"));
    const qreal dpi = qreal(args.integer(QStringLiteral("dpi"), 10, 1200, 150));
    return [folder, dpi](const ReportRun& run) {
        report::PngExporter::writePages(run.document, folder, dpi, run.writing());
        return writtenPages(folder, run);
    };
}

Writer json(const CommandLine& args) {
    return [path = args.value(QStringLiteral("json"))](const ReportRun& run) {
        report::JsonExporter::write(run.document, path, run.writing());
        return writtenPages(path, run);
    };
}

// One row per printed half carcass, read with the report's filter.
Writer csv(const CommandLine& args) {
    return [path = args.value(QStringLiteral("csv"))](const ReportRun& run) {
        const report::DataTable table = ph::HalfCarcassTable::read(run.report.data());
        report::CsvExporter::write(table, path);
        return writtenRows(path, table);
    };
}

// The same rows, and the properties the report's PDF carries.
Writer xlsx(const CommandLine& args) {
    return [path = args.value(QStringLiteral("xlsx"))](const ReportRun& run) {
        const report::DataTable table = ph::HalfCarcassTable::read(run.report.data());
        report::XlsxExporter::write(table, path, QStringLiteral("Registro de pH"),
                                    ph::PhRegisterMetadata::of(run.report));
        return writtenRows(path, table);
    };
}

// The pages and the properties a PDF of them would carry, for "r10ph archive" and r10host.
Writer archive(const CommandLine& args) {
    return [path = args.value(QStringLiteral("archive"))](const ReportRun& run) {
        report::ReportArchive::write(path, run.document, ph::PhRegisterMetadata::of(run.report));
        return writtenPages(path, run);
    };
}

// "A-B" or "A": the pages to print, 1-based.
QPair<int, int> pageRange(const QString& text) {
    const QString first = text.section(QLatin1Char('-'), 0, 0);
    const QString last = text.contains(QLatin1Char('-')) ? text.section(QLatin1Char('-'), 1) : first;
    const int from = int(CommandLine::parseInteger(first, QStringLiteral("--pages"), 1, 99999));
    const int to = int(CommandLine::parseInteger(last, QStringLiteral("--pages"), 1, 99999));
    if (to < from)
        throw UsageError(QStringLiteral("Intervalo de páginas invertido em --pages: \"%1\" (use %2-%3).")
                             .arg(text)
                             .arg(to)
                             .arg(from));
    return {from, to};
}

// The printer is chosen, and an unknown one refused, before the report is generated.
Writer print(const CommandLine& args) {
    const int copies = int(args.integer(QStringLiteral("copies"), 1, 999, 1));
    const QPair<int, int> range = args.isSet(QStringLiteral("pages"))
                                      ? pageRange(args.value(QStringLiteral("pages")))
                                      : QPair<int, int>(0, 0);
    const QString printerName = report::PrinterExporter::choosePrinter(args.value(QStringLiteral("printer")));
    return [printerName, copies, range](const ReportRun& run) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(printerName);
        printer.setCopyCount(copies);
        if (range.first > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(range.first, range.second);
        }
        const int pages = report::PrinterExporter::print(run.document, printer, run.writing());
        return QStringLiteral("Enviado para a impressora %1 (%2)").arg(printerName, pagesText(pages));
    };
}

QList<Output> outputs() {
    return {
        {QStringLiteral("pdf"),
         QStringLiteral("ARQUIVO"),
         QStringLiteral("grava o relatório num arquivo PDF"),
         {QStringLiteral("pdf-a")},
         &pdf,
         &checkFile},
        {QStringLiteral("png"),
         QStringLiteral("PASTA"),
         QStringLiteral("grava uma imagem PNG por página na pasta (pagina-001.png, ...)"),
         {QStringLiteral("dpi")},
         &png,
         &OutputTarget::checkFolder},
        {QStringLiteral("json"),
         QStringLiteral("ARQUIVO"),
         QStringLiteral("grava as páginas como JSON (docs/page-model-json.md)"),
         {},
         &json,
         &checkFile},
        {QStringLiteral("csv"),
         QStringLiteral("ARQUIVO"),
         QStringLiteral("grava uma linha por meia carcaça impressa num CSV (UTF-8, \";\", vírgula decimal)"),
         {},
         &csv,
         &checkFile},
        {QStringLiteral("xlsx"),
         QStringLiteral("ARQUIVO"),
         QStringLiteral("grava as mesmas linhas numa planilha do Excel (.xlsx), com números e datas"),
         {},
         &xlsx,
         &checkFile},
        {QStringLiteral("archive"),
         QStringLiteral("ARQUIVO"),
         QStringLiteral("arquiva as páginas (.r10arq) para abrir depois sem o banco de dados\n"
                        "(r10host --archive, r10ph archive)"),
         {},
         &archive,
         &checkFile},
        {QStringLiteral("print"),
         {},
         QStringLiteral("imprime o relatório"),
         {QStringLiteral("printer"), QStringLiteral("copies"), QStringLiteral("pages")},
         &print},
    };
}

void declareReport(CommandLine& line) {
    line.option(QStringLiteral("connection"), QStringLiteral("ARQUIVO"),
                QStringLiteral("arquivo com o texto de conexão que o host entrega ao DBSyncXE\n"
                               "(linhas SERVER NAME=, USER NAME=, PASSWORD=, DEFAULT COMPANY=)"),
                true)
        .option(QStringLiteral("line"), QStringLiteral("ID"),
                QStringLiteral("id da linha de produção (veja \"r10ph summary\")"), true)
        .option(QStringLiteral("date"), QStringLiteral("DATA"),
                QStringLiteral("dia do abate, DD/MM/AAAA ou AAAA-MM-DD"), true)
        .option(QStringLiteral("situation"), QStringLiteral("SITUAÇÃO"),
                QStringLiteral("conforme, nao-conforme ou todas (padrão: todas)"))
        .repeatable(QStringLiteral("qualification"), QStringLiteral("SIGLA"),
                    QStringLiteral("sigla da qualificação, como na pesquisa de qualificações (ex.: UE);\n"
                                   "comparada em maiúsculas"))
        .repeatable(QStringLiteral("lot"), QStringLiteral("N"),
                    QStringLiteral("número do lote do dia, como na pesquisa de lotes"))
        .repeatable(QStringLiteral("chamber"), QStringLiteral("CÓDIGO"),
                    QStringLiteral("código da câmara, como na pesquisa de câmaras (ex.: 101);\n"
                                   "não o número \"Câmara: 1\" impresso no relatório"));
    for (const Output& output : outputs()) {
        if (output.valueName.isEmpty())
            line.flag(output.option, output.description);
        else
            line.option(output.option, output.valueName, output.description);
    }
    line.flag(QStringLiteral("pdf-a"), QStringLiteral("com --pdf: grava PDF/A-1b, para arquivamento"))
        .option(QStringLiteral("dpi"), QStringLiteral("N"),
                QStringLiteral("resolução das imagens PNG, de 10 a 1200 (padrão: 150)"))
        .option(QStringLiteral("printer"), QStringLiteral("NOME"),
                QStringLiteral("impressora (padrão: a impressora padrão do sistema)"))
        .option(QStringLiteral("copies"), QStringLiteral("N"),
                QStringLiteral("número de cópias, de 1 a 999 (padrão: 1)"))
        .option(QStringLiteral("pages"), QStringLiteral("A-B"),
                QStringLiteral("imprime só as páginas de A a B (ou só a página A)"))
        .epilogue(QStringLiteral(
            "Informe uma saída: --pdf, --png, --json, --csv, --xlsx, --archive ou --print. As opções\n"
            "--qualification, --lot e "
            "--chamber restringem o relatório; um valor que não ocorre no dia é avisado na saída de erro.\n"
            "Exemplo:\n"
            "  r10ph report --connection conexao.txt --line 1 --date 07/12/2026 --chamber 101 --pdf "
            "R10.pdf"));
}

// The one output the options choose.
const Output& chosenOutput(const QList<Output>& all, const CommandLine& args) {
    QStringList names;
    for (const Output& output : all)
        names << output.option;
    args.refuseTogether(names);
    const auto chosen =
        std::find_if(all.begin(), all.end(), [&](const Output& output) { return args.isSet(output.option); });
    if (chosen == all.end())
        throw UsageError(QStringLiteral("Informe uma saída: --%1.").arg(names.join(QStringLiteral(", --"))));
    for (const Output& output : all) {
        for (const QString& modifier : output.modifiers) {
            if (&output != &*chosen && args.isSet(modifier))
                throw UsageError(
                    QStringLiteral("A opção --%1 vale só com --%2.").arg(modifier, output.option));
        }
    }
    return *chosen;
}

int situation(const QString& text) {
    if (text == QLatin1String("conforme"))
        return ph::ReportFilter::Conforme;
    if (text == QLatin1String("nao-conforme"))
        return ph::ReportFilter::NaoConforme;
    if (text == QLatin1String("todas"))
        return ph::ReportFilter::Todas;
    throw UsageError(
        QStringLiteral("Situação inválida: \"%1\" (use conforme, nao-conforme ou todas).").arg(text));
}

// The company of the line, when the session's user may see the line.
double companyOfLine(ph::PhRegisterData& data, qint64 line) {
    data.openLinhaProducao();
    db::ClientDataSet& lines = data.cds_LinhaProducao();
    if (!lines.locate(QStringLiteral("ID_LINHA_PRODUCAO"), double(line)))
        throw UserError(
            QStringLiteral("Linha de produção %1 não encontrada entre as linhas disponíveis para o usuário.")
                .arg(line));
    return lines.value(QStringLiteral("CODIGO_EMPRESA")).toDouble();
}

int runReport(const CommandLine& args) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw Error(QStringLiteral("O relatório precisa de uma aplicação gráfica (QGuiApplication)."));
    const QList<Output> all = outputs();
    const Output& output = chosenOutput(all, args);
    const Writer write = output.prepare(args);

    ph::ReportFilter filter;
    const qint64 line = args.integer(QStringLiteral("line"), 1, MaxId, 0);
    filter.lineId = double(line);
    filter.slaughterDate = args.date(QStringLiteral("date"));
    filter.situation = situation(args.value(QStringLiteral("situation"), QStringLiteral("todas")));
    // As the lookup's default "Maiúsculas" does.
    for (const QString& qualification : args.values(QStringLiteral("qualification")))
        filter.qualifications << qualification.toUpper();
    filter.lots = filterNumbers(args, QStringLiteral("lot"));
    filter.chambers = filterNumbers(args, QStringLiteral("chamber"));

    frame::ModuleSession module;
    connectWithFile(module, args.value(QStringLiteral("connection")));
    if (output.checkDestination)
        output.checkDestination(args.value(output.option));
    {
        ph::PhRegisterReport report(data::TGlobal_Library::mainConnection());
        filter.imprimiDataEmissao = report.data().readImprimiDataEmissao(companyOfLine(report.data(), line));
        // A value absent that day is not an error (the report is simply empty of it), but a
        // mistyped code should not pass unnoticed.
        const QStringList absent =
            frame::LineDay::read(data::TGlobal_Library::mainConnection(), filter.lineId, filter.slaughterDate)
                .absentFromFilter(filter);
        for (const QString& note : absent)
            err() << QStringLiteral("Aviso: ") << note << Qt::endl;
        ProgressLine progress;
        report.setProgress(
            [&progress](int page) { progress.show(QStringLiteral("Gerando página %1…").arg(page)); });
        report.open(filter);
        const report::Document document = report.generate();
        const int pages = document.pageCount();
        progress.finish(pages == 1 ? QStringLiteral("1 página gerada.")
                                   : QStringLiteral("%1 páginas geradas.").arg(pages));
        // The file is still written: it records that the filter found nothing.
        if (report.isEmpty())
            err() << ph::PhRegisterLayout::emptyReportCaption() << Qt::endl;
        const QString done = write({report, document, progress});
        progress.clear();
        out() << done << Qt::endl;
    }
    return 0;
}

} // namespace

QList<Command> reportCommands() {
    return {{QStringLiteral("report"),
             QStringLiteral(
                 "gera o Registro de pH em Meias Carcaças de uma linha e um dia de abate (PDF, PNG, JSON, "
                 "CSV, XLSX, arquivo de relatório ou impressora)"),
             true, &declareReport, &runReport}};
}

} // namespace r10::app
