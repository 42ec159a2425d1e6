/*
 * Builds one merged set of counts and legend rows from several chamber openings. Openings are
 * collected first; readTotals() and openLegenda() then have PhRegisterData run a statement per
 * opening, copy the rows out and write the merged set back into the same table. Each run replaces
 * that table's rows, so the running result has to be held here in between.
 */
#include "reports/ph_register/ChamberSection.h"

#include "platform/db/ClientDataSet.h"

#include <algorithm>

namespace r10::ph {

void ChamberSection::start() {
    m_openings.clear();
    m_totals.clear();
    m_openingsCounted = 0;
    m_semTipificacao = 0.0;
}

void ChamberSection::addOpening(const PhRegisterData::Opening& opening) {
    m_openings.push_back(opening);
}

void ChamberSection::readTotals(PhRegisterData& data) {
    // Resumes where the last call stopped: with two openings counted and a third added, only the
    // third is read.
    for (; m_openingsCounted < m_openings.size(); ++m_openingsCounted) {
        data.openTotal(m_openings[m_openingsCounted]);
        addTotals(data.CDS_Total());
    }
    // The table holds at most the last opening's own rows at this point.
    replaceRows(data.CDS_Total(), m_totals);
}

void ChamberSection::addTotals(db::ClientDataSet& total) {
    const int status = total.fieldIndex(QStringLiteral("STATUS"));
    const int situacao = total.fieldIndex(QStringLiteral("SITUACAO"));
    const int quantidade = total.fieldIndex(QStringLiteral("QUANTIDADE"));
    const int qtdeTotal = total.fieldIndex(QStringLiteral("QTDE_TOTAL"));
    const int semTipificacao = total.fieldIndex(QStringLiteral("SEM_TIPIFICACAO"));
    for (total.first(); !total.eof(); total.next()) {
        const Row row = currentRow(total);
        const auto same = [&](const Row& merged) {
            return merged[status] == row[status] && merged[situacao] == row[situacao];
        };
        const auto found = std::find_if(m_totals.begin(), m_totals.end(), same);
        if (found == m_totals.end()) {
            m_totals.push_back(row);
            continue;
        }
        // For one STATUS and SITUACAO, 10 in the first opening and 5 in the next give 15; a null
        // adds 0.
        for (const int counted : {quantidade, semTipificacao})
            (*found)[counted] = (*found)[counted].toDouble() + row[counted].toDouble();
    }
    // Summed afresh over the merged rows, because a further opening changes QTDE_TOTAL even in
    // rows it adds nothing to.
    double sum = 0.0;
    m_semTipificacao = 0.0;
    for (const Row& row : m_totals) {
        sum += row[quantidade].toDouble();
        m_semTipificacao += row[semTipificacao].toDouble();
    }
    for (Row& row : m_totals)
        row[qtdeTotal] = sum;
}

void ChamberSection::openLegenda(PhRegisterData& data) const {
    db::ClientDataSet& legenda = data.CDS_Legenda();
    std::vector<Row> rows;
    for (const PhRegisterData::Opening& opening : m_openings) {
        data.openLegenda(opening);
        for (legenda.first(); !legenda.eof(); legenda.next()) {
            const Row row = currentRow(legenda);
            // The whole row is compared, so rows that differ in a single field, such as a pH
            // limit, both stay.
            if (std::find(rows.begin(), rows.end(), row) == rows.end())
                rows.push_back(row);
        }
    }
    if (m_openings.size() < 2)
        return; // one opening: the statement's rows as they are
    replaceRows(legenda, rows);
    // A stable sort: rows of one class keep the openings' order.
    legenda.setIndexFieldName(QStringLiteral("CLASSIFICACAO_RASTREABILIDADE"));
    legenda.setIndexFieldName({});
}

ChamberSection::Row ChamberSection::currentRow(const db::ClientDataSet& table) {
    Row row(table.fieldCount());
    for (int f = 0; f < row.size(); ++f)
        row[f] = table.value(f);
    return row;
}

// The rows must have been copied with currentRow() from a table of the same fields, since values
// are matched by position. The cursor ends on the first row.
void ChamberSection::replaceRows(db::ClientDataSet& table, const std::vector<Row>& rows) {
    table.emptyDataSet();
    for (const Row& row : rows) {
        table.append();
        for (int f = 0; f < row.size(); ++f)
            table.setValue(table.field(f).name, row[f]);
        table.post();
    }
    table.first();
}

} // namespace r10::ph
