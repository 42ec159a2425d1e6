#pragma once

#include "data/SelectionListWriter.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Query.h"
#include "reports/ph_register/ReportFilter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace r10::db {
class Connection;
}

namespace r10::ph {

// The data of the pH register: its statements, the in-memory tables the report layout reads
// through its pipelines, and the selection lists of CLAUSULA_IN that carry the user's choices
// into the statements.
//
// Every statement is the fixed text of the connection's dialect (resources ":/sql/<dialect>/
// <name>.sql"); only bound values change. Each in-memory table is filled by its statement (the
// table's provider runs it and fetches every row); opening one again re-runs the statement with
// the values bound at that moment. Database failures travel as r10::DatabaseError.
//
// The filter window's lookups use three more statements that the lookup dialog runs itself:
// "PesquisaDestino" (no parameter), "PesquisaLote" and "PesquisaCamara" (parameters
// CODIGO_EMPRESA, the company of the chosen line, and DATA_ABATE, the slaughter date); each
// leaves out the values already in its selection list (keys 3, 4 and 1).
class PhRegisterData {
public:
    // Selection-list keys (CLAUSULA_IN.CHAVE).
    enum Chave {
        ChavePesquisaCamara = 1, // chamber codes already listed, left out by the chamber lookup
        ChaveCamara = 2,         // chamber codes of the report filter
        ChaveProcedencia = 3,    // qualification acronyms of the report filter and its lookup
        ChaveLote = 4,           // lot numbers of the report filter and its lookup
        ChaveLegenda = 5,        // qualification of every half carcass of the report (Q_Legenda)
        ChaveAnomalia = 6        // every anomaly code of the report (qLegendaAnomalias)
    };

    // Called for each row of Q_Anomalias: the half carcass's qualification acronym and its
    // anomaly codes (a null QVariant when it has none).
    using AnomaliaVisitor = std::function<void(const QString& sigla, const QVariant& anomalias)>;

    explicit PhRegisterData(db::Connection& connection);
    PhRegisterData(const PhRegisterData&) = delete;
    PhRegisterData& operator=(const PhRegisterData&) = delete;

    db::Connection& connection() const { return m_connection; }

    // In-memory tables, named as the layout's pipelines know them; fields typed and sized as the
    // pipelines define them.
    db::ClientDataSet& cds_LinhaProducao() { return m_cds_LinhaProducao; }
    db::ClientDataSet& cds_Relatorio() { return m_cds_Relatorio; }
    const db::ClientDataSet& cds_Relatorio() const { return m_cds_Relatorio; }
    db::ClientDataSet& cds_RelatorioItem() { return m_cds_RelatorioItem; }
    db::ClientDataSet& CDS_Total() { return m_CDS_Total; }
    db::ClientDataSet& CDS_Legenda() { return m_CDS_Legenda; }
    db::ClientDataSet& cds_lotes() { return m_cds_lotes; }
    db::ClientDataSet& cdsLegendaAnomalias() { return m_cdsLegendaAnomalias; }

    // Filter window --------------------------------------------------------------------------

    // (Re)opens cds_LinhaProducao: the active lines the session's user may see, the current
    // company's first, each group by description.
    void openLinhaProducao();
    // Whether the company wants the emission date printed: its PARAMETROS.DATA_EMISSAO_RELATORIO
    // is 1. A company without a parameters row reads as 0.
    bool readImprimiDataEmissao(double codigoEmpresa);
    // What the heading and the page footer print of the filter's production line (of the last
    // openRelatorio) when no chamber opening gives it: DESCRICAO_LINHA, SIF and USUARIO, as
    // Q_Relatorio names them; empty when there is no such line.
    QHash<QString, QVariant> readCabecalhoLinha();

    // Selection lists ------------------------------------------------------------------------

    // The writer of the selection lists, on this connection.
    data::SelectionListWriter& selectionLists() { return m_selectionLists; }

    // What the filter's lists became, as the statements bind them and the report heading prints
    // them: a flag is 1 when its list restricts the report and 0 when it does not (any other value
    // lets no row pass the statements); a heading text is the list's entries joined by ", ", or
    // "<Todas>" for an empty list.
    struct FilterLists {
        int filtrarCamara = 0;
        int filtrarLote = 0;
        int filtrarProcedencia = 0;
        QString listaCamaraFiltro;
        QString listaLoteFiltro;
        QString listaProcedenciaFiltro;
    };
    // As the last buildFiltro* left them (0 and empty before the first).
    const FilterLists& filterLists() const { return m_filterLists; }
    // For a caller that wrote the selection lists itself.
    void setFilterLists(const FilterLists& lists) { m_filterLists = lists; }

    // Write the chamber (key 2), lot (key 4) or qualification (key 3) list and set its flag and
    // heading text.
    void buildFiltroCamara(const QList<qint64>& chambers);
    void buildFiltroLote(const QList<qint64>& lots);
    void buildFiltroProcedencia(const QStringList& qualifications);
    // The three above for the filter's lists, in the report command's order: chambers, lots,
    // qualifications.
    void buildFiltros(const ReportFilter& filter);

    // Report -----------------------------------------------------------------------------------

    // (Re)opens cds_Relatorio for the filter's line, date and situation with the flags of
    // filterLists() (the lists must have been written) and keeps the filter for the per-opening
    // statements below.
    void openRelatorio(const ReportFilter& filter);
    // The filter of the last openRelatorio.
    const ReportFilter& filter() const { return m_filter; }

    // A chamber opening, as the per-opening statements are bound to it.
    struct Opening {
        QVariant idHistorico; // ID_HISTORICO_ABERTURA_CAMARA
        QVariant idCamara;    // ID_CAMARA
    };
    // The chamber opening at the current row of cds_Relatorio.
    Opening currentOpening() const;

    // For the chamber opening at the current row of cds_Relatorio:
    // cds_RelatorioItem (its half carcasses), then CDS_Total (their counts by status). A half
    // whose registration has no typification prints no row but is counted; SEM_TIPIFICACAO says
    // how many of a status row's QUANTIDADE those are. Every half whose company has no parameters
    // row prints, with the results of the whole carcass ("AB").
    // cds_RelatorioItem reads its rows as they are first reached: an opening of thousands of half
    // carcasses shows its first rows without waiting for the last.
    void openItensEtotal();
    void openItens();
    // CDS_Total for another chamber opening.
    void openTotal(const Opening& opening);
    // Reads the rest of cds_RelatorioItem's rows, which ends its statement.
    void readAllItens() { m_cds_RelatorioItem.fetchAll(); }
    // Closes cds_RelatorioItem, and with it the statement it may still be reading.
    void closeItens() { m_cds_RelatorioItem.close(); }
    // cds_lotes: the lots of its half carcasses. They are read once per opening and kept until
    // forgetLotes() or the next openRelatorio: the chamber header shows them again on every page
    // it is repeated on, and the statements a report runs must not grow with its pages.
    void openLotes();
    // Forgets the lots kept, so that a new generation reads them afresh.
    void forgetLotes() { m_lotesLidos.clear(); }
    // CDS_Legenda: the qualifications of its half carcasses that are in list 5, with their pH
    // ranges.
    void openLegenda();
    // The same for another chamber opening.
    void openLegenda(const Opening& opening);

    // Reopens cdsLegendaAnomalias: the disqualification reasons counted in list 6.
    void openLegendaAnomalias();
    // Runs Q_Anomalias for the filter of the last openRelatorio and calls visit for every half
    // carcass of the whole report that prints a row, in the statement's order, with all its codes
    // as its row prints them.
    void readAnomalias(const AnomaliaVisitor& visit);

private:
    void bindOpening(db::Query& query);
    void bindOpeningFilter(db::Query& query);
    void bindFilterFlags(db::Query& query);
    void bindReport(db::Query& query);
    void reopen(db::ClientDataSet& table, db::Query& query, void (PhRegisterData::*bind)(db::Query&));

    db::Connection& m_connection;
    ReportFilter m_filter;
    FilterLists m_filterLists;
    Opening m_opening; // the opening the per-opening statements are bound to

    db::Query m_Q_LinhaProducao;
    db::Query m_Q_Relatorio;
    db::Query m_Q_RelatorioItem;
    db::Query m_Q_Total;
    db::Query m_Q_Legenda;
    db::Query m_Q_Lotes;
    db::Query m_qLegendaAnomalias;
    db::Query m_Q_Anomalias;
    data::SelectionListWriter m_selectionLists;

    db::ClientDataSet m_cds_LinhaProducao;
    db::ClientDataSet m_cds_Relatorio;
    db::ClientDataSet m_cds_RelatorioItem;
    db::ClientDataSet m_CDS_Total;
    db::ClientDataSet m_CDS_Legenda;
    db::ClientDataSet m_cds_lotes;
    // cds_lotes as opened for each opening since forgetLotes(), by the opening's keys.
    std::map<std::pair<std::optional<double>, std::optional<double>>, db::ClientDataSet> m_lotesLidos;
    db::ClientDataSet m_cdsLegendaAnomalias;
};

} // namespace r10::ph
