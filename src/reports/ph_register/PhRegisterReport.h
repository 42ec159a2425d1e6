#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/report/definition/Report.h"
#include "platform/report/fill/ReportFiller.h"
#include "platform/report/page/Document.h"
#include "reports/ph_register/ChamberSection.h"
#include "reports/ph_register/DataSetPipeline.h"
#include "reports/ph_register/LotList.h"
#include "reports/ph_register/PhRegisterData.h"
#include "reports/ph_register/ReportFilter.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace r10::db {
class Connection;
}

namespace r10::ph {

// The pH register report, ppRelatorio: its layout (PhRegisterLayout), its data (PhRegisterData),
// the handlers of its bands and the state of one generation of its pages. It needs no window: the
// filter window and the command line both call open() with a ReportFilter, then generate().
//
//     PhRegisterReport report(connection);
//     report.open(filter);                       // selection lists 2, 4, 3; cds_Relatorio
//     report::Document pages = report.generate(); // preview, print or export these
//
// Every generation starts afresh from ppRelatorioBeforePrint (grand totals, general legend,
// filter echo), so generating again, to print after a preview, gives the same figures. The filler
// lives as long as the report, so a second generation measures no text the first one measured.
//
// A chamber's footer counts and explains every opening printed under its header (not only the
// last one), and the grand totals add the footers up, so that the sum of the footers, the grand
// totals and ppLblTotalGeral all equal the half carcasses printed and noted: a half whose
// registration has no typification prints no row, and the footer that counts it says how many
// such halves it counts (ppLblMeiasNaoImpressas). Every further opening of a chamber starts under
// a header of its own (ppTitleBandAbertura, the chamber header's objects). The reasons for
// disqualification count the codes of the printed halves, each half's codes whole. A status cell
// that cuts its text ("…") wraps it instead where the cut would read as another status of its
// table. A filter that finds no chamber opening prints its own line, date and situation in the
// heading and one line in the body (PhRegisterLayout::emptyReportCaption()). Database
// failures end the generation and travel as r10::DatabaseError; the handlers swallow only the
// failures of the logo and of a single anomaly code.
//
// Selection lists 5 and 6 (qualifications and anomaly codes of the whole report) are written at
// the first chamber footer of a generation, each with one batched insert, and kept for the
// generation's other footers: the filter is fixed while the pages are produced, so they would
// come out the same. The statements one generation runs therefore grow with its chamber openings,
// chambers and pages, never with its half carcasses or anomaly codes.
class PhRegisterReport {
public:
    // Longest text a selection-list row takes (CLAUSULA_IN.CARACTER); an anomaly code (a number)
    // always fits.
    static constexpr int CaracterWidth = 40;

    explicit PhRegisterReport(db::Connection& connection);
    PhRegisterReport(const PhRegisterReport&) = delete;
    PhRegisterReport& operator=(const PhRegisterReport&) = delete;

    PhRegisterData& data() { return m_data; }
    const PhRegisterData& data() const { return m_data; }
    report::Report& ppRelatorio() { return m_ppRelatorio; }

    // The report command's data steps, the one way in for every caller: rebuilds selection lists
    // 2, 4 and 3 from the filter's lists with their flags and heading texts
    // (PhRegisterData::filterLists()), and opens cds_Relatorio for the filter.
    void open(const ReportFilter& filter);

    // Whether the last open() found no chamber opening: the report then says so in its body.
    bool isEmpty() const { return m_data.cds_Relatorio().isEmpty(); }

    // Produces the pages for the cds_Relatorio of the last open(). options.locale formats the
    // numbers and dates (Brazilian Portuguese by default); options.printTime is the emission date.
    report::Document generate(const report::ReportFiller::Options& options = {});
    // The same generation, run step by step by the caller (a window that shows the pages as they
    // are built). The report must outlive the run; eventLog() grows as the run goes.
    report::FillRun start(const report::ReportFiller::Options& options = {});
    // Called as each page starts to be filled, with its number (1 for the first).
    using Progress = std::function<void(int page)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Handlers the last generation ran, in order.
    const QStringList& eventLog() const { return m_filler.eventLog(); }
    // The filler of every generation, with the texts it has measured.
    const report::ReportFiller& filler() const { return m_filler; }

    // Per-generation state, as the last generation left it.
    double totalGeral() const { return m_FTotalGeral; } // FTotalGeral
    db::ClientDataSet& CDS_TotalGeral() { return m_CDS_TotalGeral; }
    db::ClientDataSet& CDS_LegendaGeral() { return m_CDS_LegendaGeral; }

    // Band handlers, bound to ppRelatorio under these names.
    void ppRelatorioBeforePrint();
    void ppRelatorioAfterPrint();
    void ppHeaderBand1BeforePrint();
    void ppGroupHeaderBand1BeforePrint();
    void ppDetailBand1BeforePrint();
    void ppDetailBand5BeforePrint();
    // Before a chamber opening's half carcasses: the header of a further opening of the chamber.
    void ppTitleBandAberturaBeforePrint();
    // Before the chamber's totals are printed (its footer): reads them.
    void ppChildReport1BeforePrint();
    void ppDBText1Print();
    void ppSummaryBand2BeforePrint();
    void ppDBText13Print();
    void ppSummaryBand1BeforePrint();
    void ppTitleBand4BeforePrint();
    void ppDBText32Print();
    void ppSummaryBand4BeforePrint();
    void ppTitleBand5BeforePrint();

    // Rebuilds selection lists 5 and 6 from Q_Anomalias, unless this generation already did.
    void FillLegendas();
    // Adds Qtde to the text's row of the list that FillLegendas writes under the key (a row per
    // text: the legend queries sum NUMERO by text or test the text's presence, so a day of many
    // thousands of half carcasses writes a few rows, not one per half). Throws r10::Error, and
    // adds nothing, when the text is wider than CaracterWidth.
    void AddClausulaInQtde(int Chave, const QString& Texto, double Qtde);

private:
    void bindHandlers();
    // The status texts of the table about to print (a chamber's totals, the grand totals) whose
    // cell wraps them: those whose cut would read as another text of the table. Leaves the table
    // past its last row.
    void wrapAmbiguousCuts(const report::PrintObject& cell, db::ClientDataSet& table, const QString& field);
    // Before a status cell prints its row's text.
    void wrapIfAmbiguous(report::PrintObject& cell, const QString& status) const;
    // Opens the lots of the current opening and sets a header's lot objects for them.
    void showLotes(LotList& lotes);

    db::Connection& m_connection;
    PhRegisterData m_data;
    db::ClientDataSet m_CDS_TotalGeral;
    db::ClientDataSet m_CDS_LegendaGeral;

    DataSetPipeline m_ppBDEPipeline1;
    DataSetPipeline m_ppBDEPipeline2;
    DataSetPipeline m_ppBDEPipeline3;
    DataSetPipeline m_ppBDEPipeline4;
    DataSetPipeline m_ppBDEPipeline5;
    DataSetPipeline m_ppBDEPipeline6;
    DataSetPipeline m_ppBDEPipeline7;
    DataSetPipeline m_ppBDEPipeline8;

    report::Report m_ppRelatorio;
    report::ReportFiller m_filler;
    // Objects the handlers change; they live in m_ppRelatorio, whose structure never changes.
    report::PrintObject* m_ppImage1;
    report::PrintObject* m_ppLblCamara;
    report::PrintObject* m_ppLblLote;
    report::PrintObject* m_ppLblProcedencia;
    report::PrintObject* m_ppSystemVariable1;
    report::PrintObject* m_ppLabel7;
    report::PrintObject* m_ppShape18;
    report::PrintObject* m_ppDBText24;
    report::PrintObject* m_ppDBText1;
    report::PrintObject* m_ppDBText32;
    report::PrintObject* m_ppLblMeiasNaoImpressas;
    report::Band* m_ppTitleBandAbertura;
    report::PrintObject* m_ppSubReport5;
    report::PrintObject* m_ppSubReport6;
    report::PrintObject* m_ppLblTotalGeral;
    report::PrintObject* m_ppLblNenhumaMeiaCarcaca;
    // The lots of the chamber header and of a further opening's header.
    LotList m_lotesCamara;
    LotList m_lotesAbertura;

    // The logo is read once in the life of the report object (the tag of ppImage1).
    int m_ppImage1Tag = 0;

    // Per generation.
    QLocale m_locale;
    double m_FTotalGeral = 0.0;
    ChamberSection m_section;
    std::optional<QVariant> m_sectionCamara; // ID_CAMARA of m_section
    bool m_legendasPreenchidas = false;
    QSet<QString> m_wrappedStatus; // of the status table being printed
    struct PendingList {
        QList<data::SelectionRow> rows;
        QHash<QString, qsizetype> rowOfText;
    };
    std::map<int, PendingList> m_pendingRows;
    Progress m_progress;
    int m_page = 0;      // pages started
    int m_itensPage = 0; // the page on which the current opening's half carcasses started
};

} // namespace r10::ph
