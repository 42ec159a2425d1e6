// r10ph report: produces the pH register without any window, connected as the host would be
// (through the module's own DBSyncXE with a connection-text file), and writes it as PDF, PNG
// pages or the page model's JSON dump, or prints it.

#include "CommandArguments.h"
#include "ConnectionFile.h"
#include "Console.h"
#include "data/TGlobal_Library.h"
#include "frame/ModuleState.h"
#include "platform/core/Error.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/export/JsonExporter.h"
#include "platform/report/export/PdfExporter.h"
#include "platform/report/export/PngExporter.h"
#include "platform/report/export/PrinterExporter.h"
#include "reports/ph_register/PhRegisterLayout.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"

#include <QGuiApplication>
#include <QPrinter>

#include <unistd.h>

namespace r10::app {

namespace {

const QString Usage = QStringLiteral(
    "Uso: r10ph report --connection ARQUIVO --line ID --date DD/MM/AAAA\n"
    "          [--situation conforme|nao-conforme|todas] [--qualification SIGLA]... [--lot N]... [--chamber "
    "N]...\n"
    "          (--pdf ARQUIVO | --png PASTA [--dpi N] | --json ARQUIVO | --print [IMPRESSORA])");

// Options that may be given more than once, and --print with its optional printer name, are
// taken out of the arguments before the rest is read.
struct RepeatedOptions {
    QStringList qualifications;
    QStringList lots;
    QStringList chambers;
    bool print = false;
    QString printer;
    QStringList rest;

    explicit RepeatedOptions(const QStringList& arguments) {
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString& word = arguments.at(i);
            QStringList* list = word == QLatin1String("--qualification") ? &qualifications
                                : word == QLatin1String("--lot")         ? &lots
                                : word == QLatin1String("--chamber")     ? &chambers
                                                                         : nullptr;
            if (list) {
                if (i + 1 >= arguments.size())
                    throw UserError(QStringLiteral("A opção %1 precisa de um valor.").arg(word));
                *list << arguments.at(++i);
            } else if (word == QLatin1String("--print")) {
                print = true;
                if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--")))
                    printer = arguments.at(++i);
            } else {
                rest << word;
            }
        }
    }
};

QList<qint64> wholeNumbers(const QStringList& values, const QString& option) {
    QList<qint64> numbers;
    for (const QString& value : values) {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (!ok)
            throw UserError(QStringLiteral("Valor inválido para --%1: \"%2\" (informe um número inteiro).")
                                .arg(option, value));
        numbers << number;
    }
    return numbers;
}

int situation(const QString& text) {
    if (text == QLatin1String("conforme"))
        return ph::ReportFilter::Conforme;
    if (text == QLatin1String("nao-conforme"))
        return ph::ReportFilter::NaoConforme;
    if (text == QLatin1String("todas"))
        return ph::ReportFilter::Todas;
    throw UserError(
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

void print(const report::Document& document, const QString& printerName) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    if (!printer.isValid())
        throw UserError(QStringLiteral("Impressora não encontrada: \"%1\".").arg(printerName));
    report::PrinterExporter::print(document, printer);
}

} // namespace

int runReport(const QStringList& arguments) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw Error(QStringLiteral("O relatório precisa de uma aplicação gráfica (QGuiApplication)."));
    const RepeatedOptions repeated(arguments);
    const CommandArguments args(repeated.rest,
                                {QStringLiteral("connection"), QStringLiteral("line"), QStringLiteral("date"),
                                 QStringLiteral("situation"), QStringLiteral("pdf"), QStringLiteral("png"),
                                 QStringLiteral("dpi"), QStringLiteral("json")},
                                {});
    args.expectPositionalCount(0);
    const int outputs = args.has(QStringLiteral("pdf")) + args.has(QStringLiteral("png")) +
                        args.has(QStringLiteral("json")) + repeated.print;
    if (outputs != 1) {
        err() << Usage << Qt::endl;
        throw UserError(QStringLiteral("Informe uma saída: --pdf, --png, --json ou --print."));
    }
    if (!args.has(QStringLiteral("line")))
        throw UserError(QStringLiteral("Informe a linha de produção em --line."));
    const qint64 line = args.number(QStringLiteral("line"), 0, 1);
    const QString dateText = args.value(QStringLiteral("date"));
    const QDate date = QDate::fromString(dateText, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        throw UserError(QStringLiteral("Data do abate inválida: \"%1\" (use DD/MM/AAAA).").arg(dateText));
    const qint64 dpi = args.number(QStringLiteral("dpi"), 150, 10);

    ph::ReportFilter filter;
    filter.lineId = double(line);
    filter.slaughterDate = date;
    filter.situation = situation(args.value(QStringLiteral("situation"), QStringLiteral("todas")));
    filter.qualifications = repeated.qualifications;
    filter.lots = wholeNumbers(repeated.lots, QStringLiteral("lot"));
    filter.chambers = wholeNumbers(repeated.chambers, QStringLiteral("chamber"));

    const QByteArray text = readConnectionFile(args.value(QStringLiteral("connection")));
    frame::ModuleState module;
    module.DBSyncXE(text.constData());
    {
        ph::PhRegisterReport report(data::TGlobal_Library::mainConnection());
        filter.ImprimiDataEmissao = report.data().readImprimiDataEmissao(companyOfLine(report.data(), line));
        if (isatty(STDERR_FILENO) == 1) {
            report.setProgress([](int opening, int openings) {
                err() << QStringLiteral("\rAbertura de câmara %1 de %2").arg(opening).arg(openings)
                      << Qt::flush;
            });
        }
        report.open(filter);
        const report::Document document = report.generate();
        if (isatty(STDERR_FILENO) == 1)
            err() << QStringLiteral("\r%1 página(s) geradas.          ").arg(document.pageCount())
                  << Qt::endl;
        // The file is still written: it records that the filter found nothing.
        if (report.isEmpty())
            err() << ph::PhRegisterLayout::emptyReportCaption() << Qt::endl;

        if (args.has(QStringLiteral("pdf")))
            report::PdfExporter::write(document, args.value(QStringLiteral("pdf")));
        else if (args.has(QStringLiteral("png")))
            report::PngExporter::writePages(document, args.value(QStringLiteral("png")), qreal(dpi));
        else if (args.has(QStringLiteral("json")))
            report::JsonExporter::write(document, args.value(QStringLiteral("json")));
        else
            print(document, repeated.printer);
    }
    module.LibExit();
    return 0;
}

} // namespace r10::app
