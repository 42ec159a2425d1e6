/*
 * Fills a plain summary from four named statements run in turn on one query object, then renders
 * it as Portuguese text. All database work happens in read; text uses just the stored fields and
 * the short date format, so a summary can be printed after its connection is closed. A statement
 * that returns no row leaves its fields at their defaults, which show up as zero, "sem cadastro"
 * or "nenhuma".
 */
#include "frame/DatabaseSummary.h"

#include "data/FormatSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace r10::frame {

namespace {
// Oracle hands the truncated day as a date-time, the embedded database as ISO text.
QDate dayOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return value.toDate();
    // The first ten characters hold the date part, so "2024-03-05 00:00:00" reads as 5 March 2024;
    // a null or text in another form gives an invalid date.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}
} // namespace

DatabaseSummary DatabaseSummary::read(db::Connection& connection) {
    DatabaseSummary summary;
    db::Query query(connection, connection.sql(QStringLiteral("SummaryEmpresa")));
    query.execute();
    if (query.next()) {
        summary.company = query.value(QStringLiteral("CODIGO")).toDouble();
        // A row alone does not prove that the company is registered: the flag needs a non-null
        // CODIGO_EMPRESA, while the code itself is taken from CODIGO either way.
        summary.companyFound = !query.value(QStringLiteral("CODIGO_EMPRESA")).isNull();
        summary.sif = query.value(QStringLiteral("SIF")).toString();
        summary.cidade = query.value(QStringLiteral("CIDADE")).toString();
        summary.uf = query.value(QStringLiteral("UF")).toString();
    }
    query.setSql(connection.sql(QStringLiteral("SummaryLinhas")));
    query.execute();
    if (query.next())
        summary.productionLines = query.value(QStringLiteral("LINHAS")).toInt();
    query.setSql(connection.sql(QStringLiteral("SummaryDias")));
    query.execute();
    // Days keep the order in which the statement returns them; nothing here sorts or merges them.
    while (query.next())
        summary.days.push_back({dayOf(query.value(QStringLiteral("DIA"))),
                                query.value(QStringLiteral("ABERTURAS")).toInt(),
                                query.value(QStringLiteral("MEIAS_CARCACAS")).toInt()});
    // The filter window's own statement: exactly the lines a report accepts.
    query.setSql(connection.sql(QStringLiteral("Q_LinhaProducao")));
    query.execute();
    while (query.next())
        summary.lines.push_back({query.value(QStringLiteral("ID_LINHA_PRODUCAO")).toLongLong(),
                                 query.value(QStringLiteral("CODIGO_EMPRESA")).toLongLong(),
                                 query.value(QStringLiteral("DESCRICAO")).toString()});
    return summary;
}

QString DatabaseSummary::text() const {
    QString text = QStringLiteral("Empresa: %1").arg(company);
    text += companyFound ? QStringLiteral(" (SIF %1, %2/%3)\n").arg(sif, cidade, uf)
                         : QStringLiteral(" (sem cadastro)\n");
    int openings = 0;
    QString perDay;
    // The total is printed above the list of days, so the day lines are gathered in perDay while
    // the sum builds up: days with 3 and 4 openings print 7 first.
    for (const Day& day : days) {
        openings += day.chamberOpenings;
        perDay += QStringLiteral("  %1  aberturas de câmara: %2  meias carcaças: %3\n")
                      .arg(data::FormatSettings::toShortDate(day.day))
                      .arg(day.chamberOpenings)
                      .arg(day.halfCarcasses);
    }
    text += QStringLiteral("Linhas de produção: %1\n").arg(productionLines);
    text += QStringLiteral("Dias de abate: %1\n").arg(days.size());
    text += QStringLiteral("Aberturas de câmara: %1\n").arg(openings);
    text += QStringLiteral("Meias carcaças por dia:");
    text += days.empty() ? QStringLiteral(" nenhuma\n") : QStringLiteral("\n") + perDay;
    text += QStringLiteral("Linhas disponíveis para o usuário (id, descrição, empresa):");
    text += lines.empty() ? QStringLiteral(" nenhuma\n") : QStringLiteral("\n");
    for (const Line& line : lines)
        text +=
            QStringLiteral("  %1  %2  (empresa %3)\n").arg(line.id).arg(line.description).arg(line.company);
    return text;
}

} // namespace r10::frame
