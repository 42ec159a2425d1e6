/*
 * Builds the export table by walking the openings of cds_Relatorio and, within each, its half
 * carcasses; Sources gives each column its heading, its type and the table it is read from. The
 * walk uses the shared tables of PhRegisterData, so afterwards cds_Relatorio stands at its end and
 * cds_RelatorioItem belongs to the last opening.
 */
#include "reports/ph_register/HalfCarcassTable.h"

#include "reports/ph_register/PhRegisterData.h"

namespace r10::ph {

namespace {

using Type = report::DataTable::Type;

// A column of the table and where its value comes from: a field of cds_Relatorio (the opening) or
// of cds_RelatorioItem (the half carcass).
struct Source {
    const char* heading;
    Type type;
    int decimals;
    // True for a value of the opening, which is then repeated on the row of each of its half
    // carcasses.
    bool ofOpening;
    const char* field;
};

// Headings as the report prints them, where it prints them.
const Source Sources[] = {
    {"Código Câmara", Type::Integer, 0, true, "CODIGO_CAMARA"},
    {"Câmara", Type::Text, 0, true, "DESCRICAO_CAMARA"},
    {"Abertura", Type::DateTime, 0, true, "DATA_ABERTURA_CAMARA"},
    {"Lote", Type::Integer, 0, false, "LOTE"},
    {"Seq.", Type::Integer, 0, false, "SEQUENCIAL"},
    {"Banda", Type::Text, 0, false, "BANDA"},
    {"Habilitação", Type::Text, 0, false, "PROCEDENCIA"},
    {"SISBOV", Type::Text, 0, false, "NUMERO_DIA"},
    {"pH", Type::Decimal, 2, false, "VALOR_PH"},
    {"Conforme Para", Type::Text, 0, false, "STATUS"},
    {"Motivo Desclassificação", Type::Text, 0, false, "ANOMALIAS"},
};

} // namespace

report::DataTable HalfCarcassTable::read(PhRegisterData& data) {
    report::DataTable table;
    for (const Source& source : Sources)
        table.columns.push_back({QString::fromUtf8(source.heading), source.type, source.decimals});

    db::ClientDataSet& openings = data.cds_Relatorio();
    db::ClientDataSet& halves = data.cds_RelatorioItem();
    for (openings.first(); !openings.eof(); openings.next()) {
        // Has to come after the cursor has moved and before halves.first(), because it refills
        // cds_RelatorioItem for the current row of cds_Relatorio.
        data.openItensEtotal();
        for (halves.first(); !halves.eof(); halves.next()) {
            std::vector<QVariant> row;
            row.reserve(std::size(Sources));
            for (const Source& source : Sources) {
                const QString field = QLatin1String(source.field);
                row.push_back(source.ofOpening ? openings.value(field) : halves.value(field));
            }
            table.rows.push_back(std::move(row));
        }
    }
    return table;
}

} // namespace r10::ph
