#pragma once

#include "reports/ph_register/PhRegisterData.h"

#include <QVariant>
#include <QVector>

#include <vector>

namespace r10::db {
class ClientDataSet;
}

namespace r10::ph {

// One chamber's section of the pH register: the chamber openings printed one after another under
// one chamber header (a group of ppGroup1). Its footer counts and explains every opening of the
// section, so that the footers add up to the half carcasses printed. The statements stay per
// opening; the section merges their rows in memory.
class ChamberSection {
public:
    // Forgets the openings of the last section.
    void start();

    void addOpening(const PhRegisterData::Opening& opening);
    // Openings added since start(): more than one while a further opening of the chamber prints.
    size_t openingCount() const { return m_openings.size(); }

    // Makes CDS_Total hold the section's counts by status: Q_Total of every opening added (each
    // read once), rows of the same STATUS and SITUACAO merged, their QUANTIDADE and SEM_TIPIFICACAO
    // added, in order of first appearance, QTDE_TOTAL their sum. Read for the section's footer,
    // which prints them, so that an opening's first page never waits for its counts.
    void readTotals(PhRegisterData& data);
    // Of the half carcasses the last readTotals counted, those that print no row (their
    // registration has no typification).
    double semTipificacao() const { return m_semTipificacao; }

    // Opens CDS_Legenda for every opening of the section and leaves in it each distinct row
    // once, ordered by CLASSIFICACAO_RASTREABILIDADE as the statement orders them (rows of one
    // class in the order of the openings).
    void openLegenda(PhRegisterData& data) const;

private:
    using Row = QVector<QVariant>;

    // Merges the rows of one opening's Q_Total into m_totals.
    void addTotals(db::ClientDataSet& total);
    static Row currentRow(const db::ClientDataSet& table);
    // Replaces the rows of an open table with these, in this order.
    static void replaceRows(db::ClientDataSet& table, const std::vector<Row>& rows);

    std::vector<PhRegisterData::Opening> m_openings;
    std::vector<Row> m_totals;    // the section's counts by status, fields as in CDS_Total
    size_t m_openingsCounted = 0; // openings whose counts m_totals holds
    double m_semTipificacao = 0.0;
};

} // namespace r10::ph
