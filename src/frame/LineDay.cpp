/*
 * Collects what one production line's slaughter day holds through three statements that share the
 * same two parameters, and checks a report filter against it. The lists are filled by read, the
 * joining methods turn each into one string, and absentFromFilter uses both to name the filter
 * values without a match beside the values the day does have. That check works on the lists in
 * memory and runs no query.
 */
#include "frame/LineDay.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "reports/ph_register/ReportFilter.h"

#include <algorithm>

namespace r10::frame {

namespace {

// Replaces the statement, binds both parameters afresh and executes, so one query object can serve
// three statements in turn; the caller then steps through the rows with next. A statement passed
// in must therefore take both ID_LINHA_PRODUCAO and DATA_ABATE.
void openDay(db::Query& query, const QString& statement, double lineId, const QDate& day) {
    query.setSql(query.connection().sql(statement));
    query.bind(QStringLiteral("ID_LINHA_PRODUCAO"), lineId);
    query.bind(QStringLiteral("DATA_ABATE"), day);
    query.execute();
}

} // namespace

// Codes 3 and 7 give "3, 7"; a day without chambers gives an empty string, which absentFromFilter
// replaces with "nenhuma".
QString LineDay::chamberCodes() const {
    QStringList texts;
    for (const Chamber& chamber : chambers)
        texts << QString::number(chamber.code);
    return texts.join(QStringLiteral(", "));
}

QString LineDay::lotNumbers() const {
    QStringList texts;
    for (const Lot& lot : lots)
        texts << QString::number(lot.number);
    return texts.join(QStringLiteral(", "));
}

QString LineDay::acronyms() const {
    QStringList texts;
    for (const Qualification& qualification : qualifications)
        texts << qualification.acronym;
    return texts.join(QStringLiteral(", "));
}

LineDay LineDay::read(db::Connection& connection, double lineId, const QDate& day) {
    LineDay result;
    db::Query query(connection);
    openDay(query, QStringLiteral("SummaryCamarasDia"), lineId, day);
    while (query.next())
        result.chambers.append({query.value(QStringLiteral("CODIGO_CAMARA")).toLongLong(),
                                query.value(QStringLiteral("NUMERO_CAMARA")).toString(),
                                query.value(QStringLiteral("DESCRICAO")).toString(),
                                query.value(QStringLiteral("ABERTURAS")).toInt()});
    openDay(query, QStringLiteral("SummaryLotesDia"), lineId, day);
    while (query.next())
        result.lots.append({query.value(QStringLiteral("SEQUENCIA")).toLongLong(),
                            query.value(QStringLiteral("ANIMAIS")).toInt()});
    openDay(query, QStringLiteral("SummaryQualificacoesDia"), lineId, day);
    while (query.next())
        result.qualifications.append({query.value(QStringLiteral("SIGLA")).toString(),
                                      query.value(QStringLiteral("MEIAS_CARCACAS")).toInt()});
    return result;
}

QStringList LineDay::absentFromFilter(const ph::ReportFilter& filter) const {
    QStringList notes;
    const QString none = QStringLiteral("nenhuma");
    // An empty filter list adds no note. With day codes 1 and 2, a filter of 2 and 5 gives one
    // note, for 5, listing "1, 2".
    for (qint64 code : filter.chambers) {
        if (std::none_of(chambers.begin(), chambers.end(), [&](const Chamber& c) { return c.code == code; }))
            notes << QStringLiteral("A câmara de código %1 não tem abertura neste dia (códigos do dia: %2).")
                         .arg(code)
                         .arg(chambers.isEmpty() ? none : chamberCodes());
    }
    for (qint64 number : filter.lots) {
        if (std::none_of(lots.begin(), lots.end(), [&](const Lot& l) { return l.number == number; }))
            notes << QStringLiteral("O lote %1 não ocorre neste dia (lotes do dia: %2).")
                         .arg(number)
                         .arg(lots.isEmpty() ? none : lotNumbers());
    }
    for (const QString& acronym : filter.qualifications) {
        // The note keeps the filter's own spelling, though "ab" counts as found when the day has
        // "AB".
        if (std::none_of(qualifications.begin(), qualifications.end(),
                         [&](const Qualification& q) { return q.acronym.toUpper() == acronym.toUpper(); }))
            notes << QStringLiteral("A qualificação %1 não ocorre neste dia (qualificações do dia: %2).")
                         .arg(acronym)
                         .arg(qualifications.isEmpty() ? none : acronyms());
    }
    return notes;
}

} // namespace r10::frame
