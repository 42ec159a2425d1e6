// r10ph summary: connects as the host would, through the work behind the module's DBSyncXE,
// with the connection text of a file, and prints a short account of the database for the
// session's company, with the lines the user may report on; for a date, the values each line's
// report filter can take that day.

#include "Command.h"
#include "ConnectionFile.h"
#include "Console.h"
#include "data/FormatSettings.h"
#include "data/TGlobal_Library.h"
#include "frame/DatabaseSummary.h"
#include "frame/LineDay.h"
#include "frame/ModuleSession.h"

namespace r10::app {

namespace {

void declareSummary(CommandLine& line) {
    line.option(QStringLiteral("connection"), QStringLiteral("ARQUIVO"),
                QStringLiteral("arquivo com o texto de conexão que o host entrega ao DBSyncXE"), true)
        .option(QStringLiteral("date"), QStringLiteral("DATA"),
                QStringLiteral("dia do abate, DD/MM/AAAA ou AAAA-MM-DD: lista, por linha, as câmaras,\n"
                               "os lotes e as qualificações que o relatório do dia pode filtrar"))
        .epilogue(QStringLiteral("Exemplo:\n  r10ph summary --connection conexao.txt --date 07/12/2026"));
}

// label and the items of list (", " between them) on lines of at most Width characters, the
// items of further lines under the first one.
QString wrappedList(const QString& label, const QString& list) {
    constexpr qsizetype Width = 100;
    const QString indent(label.size(), QLatin1Char(' '));
    QString text = label;
    qsizetype lineStart = 0;
    const QStringList items = list.split(QStringLiteral(", "));
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QString item = items.at(index) + (index + 1 < items.size() ? QStringLiteral(",") : QString());
        const bool first = text.size() == label.size();
        if (!first && text.size() - lineStart + 1 + item.size() > Width) {
            text += QLatin1Char('\n');
            lineStart = text.size();
            text += indent + item;
        } else {
            text += (first ? QString() : QStringLiteral(" ")) + item;
        }
    }
    return text + QLatin1Char('\n');
}

QString dayText(const frame::LineDay& day) {
    if (day.isEmpty())
        return QStringLiteral("    nenhuma abertura de câmara neste dia\n");
    QString text =
        QStringLiteral("    Câmaras (código para --chamber, número impresso, descrição, aberturas):\n");
    for (const frame::LineDay::Chamber& chamber : day.chambers)
        text += QStringLiteral("      %1  Câmara %2  %3  %4\n")
                    .arg(chamber.code)
                    .arg(chamber.number, chamber.description)
                    .arg(chamber.openings);
    text += wrappedList(QStringLiteral("    Lotes (--lot): "), day.lotNumbers());
    text += wrappedList(QStringLiteral("    Qualificações (--qualification): "), day.acronyms());
    return text;
}

int runSummary(const CommandLine& args) {
    const QDate date = args.date(QStringLiteral("date"));
    // The same 8-bit, zero-terminated text the host hands to DBSyncXE.
    frame::ModuleSession module;
    connectWithFile(module, args.value(QStringLiteral("connection")));
    db::Connection& connection = data::TGlobal_Library::mainConnection();
    const frame::DatabaseSummary summary = frame::DatabaseSummary::read(connection);
    out() << summary.text();
    if (date.isValid()) {
        out() << QStringLiteral("Dia %1:\n").arg(data::FormatSettings::toShortDate(date));
        for (const frame::DatabaseSummary::Line& line : summary.lines)
            out() << QStringLiteral("  Linha %1  %2\n").arg(line.id).arg(line.description)
                  << dayText(frame::LineDay::read(connection, double(line.id), date));
    }
    out() << Qt::flush;
    return 0;
}

} // namespace

QList<Command> summaryCommands() {
    return {
        {QStringLiteral("summary"),
         QStringLiteral("resume o banco de dados pela conexão do módulo: linhas de produção, dias de abate "
                        "e, para uma data, as câmaras, lotes e qualificações de cada linha"),
         false, &declareSummary, &runSummary}};
}

} // namespace r10::app
