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

    // Adds an opening whose counts by status (Q_Total) the table holds, then makes the table hold
    // the section's counts: rows of the same STATUS and SITUACAO merged, their QUANTIDADE added,
    // in order of first appearance, QTDE_TOTAL their sum.
    void addOpening(const PhRegisterData::Opening& opening, db::ClientDataSet& total);

    // Opens CDS_Legenda for every opening of the section and leaves in it each distinct row
    // once, ordered by CLASSIFICACAO_RASTREABILIDADE as the statement orders them (rows of one
    // class in the order of the openings).
    void openLegenda(PhRegisterData& data) const;

private:
    using Row = QVector<QVariant>;

    static Row currentRow(const db::ClientDataSet& table);
    // Replaces the rows of an open table with these, in this order.
    static void replaceRows(db::ClientDataSet& table, const std::vector<Row>& rows);

    std::vector<PhRegisterData::Opening> m_openings;
    std::vector<Row> m_totals; // the section's counts by status, fields as in CDS_Total
};

} // namespace r10::ph
