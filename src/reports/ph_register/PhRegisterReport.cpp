/*
 * Prints the pH register by joining the page layout to the tables of PhRegisterData and leaving to
 * event handlers what depends on the data. open() loads the tables for a filter and comes before
 * start(), which returns a run to be stepped, or generate(), which steps that run to its end.
 * During a run ppRelatorioBeforePrint resets the state of the previous one, then the handlers open
 * lots, half carcasses and totals as printing reaches them. The cells of the chamber totals and
 * legends also feed two tables kept here, CDS_TotalGeral and CDS_LegendaGeral, so the general
 * tables at the end hold what the chambers have printed by then.
 */
#include "reports/ph_register/PhRegisterReport.h"

#include "data/DatabaseRoutines.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/report/fill/ValueFormatter.h"
#include "reports/ph_register/AnomaliasText.h"
#include "reports/ph_register/PhRegisterLayout.h"
#include "reports/ph_register/PhRegisterMetadata.h"

#include <QScopeGuard>

#include <map>

namespace r10::ph {

namespace {

// Closes the table, replaces its fields and opens it empty, with no order.
void defineAfresh(db::ClientDataSet& table, const db::FieldDef& first, const db::FieldDef& second) {
    table.clearFields();
    // An earlier print leaves CDS_LegendaGeral ordered by descricao (ppTitleBand5BeforePrint); the
    // new rows are to be gathered without that order.
    table.setIndexFieldName({});
    table.addField(first);
    table.addField(second);
    table.open();
}

} // namespace

// Members are built in the order the class declares them, not the order of this list: m_data and
// the two general tables must be declared before the pipelines that take them, and m_ppRelatorio
// before the pointers looked up in it. Those pointers lead into the layout, so its objects must
// stay where they are for the life of the report.
PhRegisterReport::PhRegisterReport(db::Connection& connection)
    : m_connection(connection)
    , m_data(connection)
    , m_CDS_TotalGeral(QStringLiteral("CDS_TotalGeral"))
    , m_CDS_LegendaGeral(QStringLiteral("CDS_LegendaGeral"))
    , m_ppBDEPipeline1(m_data.cds_Relatorio())
    , m_ppBDEPipeline2(m_data.cds_RelatorioItem())
    , m_ppBDEPipeline3(m_data.CDS_Total())
    , m_ppBDEPipeline4(m_data.CDS_Legenda())
    , m_ppBDEPipeline5(m_data.cds_lotes())
    , m_ppBDEPipeline6(m_data.cdsLegendaAnomalias())
    , m_ppBDEPipeline7(m_CDS_TotalGeral)
    , m_ppBDEPipeline8(m_CDS_LegendaGeral)
    , m_ppRelatorio(PhRegisterLayout::build())
    , m_ppImage1(&m_ppRelatorio.object(QStringLiteral("ppImage1")))
    , m_ppLblCamara(&m_ppRelatorio.object(QStringLiteral("ppLblCamara")))
    , m_ppLblLote(&m_ppRelatorio.object(QStringLiteral("ppLblLote")))
    , m_ppLblProcedencia(&m_ppRelatorio.object(QStringLiteral("ppLblProcedencia")))
    , m_ppSystemVariable1(&m_ppRelatorio.object(QStringLiteral("ppSystemVariable1")))
    , m_ppLabel7(&m_ppRelatorio.object(QStringLiteral("ppLabel7")))
    , m_ppShape18(&m_ppRelatorio.object(QStringLiteral("ppShape18")))
    , m_ppDBText24(&m_ppRelatorio.object(QStringLiteral("ppDBText24")))
    , m_ppDBText1(&m_ppRelatorio.object(QStringLiteral("ppDBText1")))
    , m_ppDBText32(&m_ppRelatorio.object(QStringLiteral("ppDBText32")))
    , m_ppLblMeiasNaoImpressas(&m_ppRelatorio.object(QStringLiteral("ppLblMeiasNaoImpressas")))
    , m_ppTitleBandAbertura(&m_ppRelatorio.band(QStringLiteral("ppTitleBandAbertura")))
    , m_ppSubReport5(&m_ppRelatorio.object(QStringLiteral("ppSubReport5")))
    , m_ppSubReport6(&m_ppRelatorio.object(QStringLiteral("ppSubReport6")))
    , m_ppLblTotalGeral(&m_ppRelatorio.object(QStringLiteral("ppLblTotalGeral")))
    , m_ppLblNenhumaMeiaCarcaca(&m_ppRelatorio.object(QStringLiteral("ppLblNenhumaMeiaCarcaca")))
    , m_lotesCamara(m_ppRelatorio.band(QStringLiteral("ppGroupHeaderBand1")))
    , m_lotesAbertura(*m_ppTitleBandAbertura) {
    // The numbers of pipelines and child reports do not match, so go by these lines: the half
    // carcasses print in ppChildReport3, the totals in ppChildReport1. Pipelines 1 to 6 read the
    // tables of m_data, 7 and 8 the general tables that the handlers fill.
    m_ppRelatorio.pipeline = &m_ppBDEPipeline1;
    m_ppRelatorio.childReport(QStringLiteral("ppChildReport3")).pipeline = &m_ppBDEPipeline2;
    m_ppRelatorio.childReport(QStringLiteral("ppChildReport1")).pipeline = &m_ppBDEPipeline3;
    m_ppRelatorio.childReport(QStringLiteral("ppChildReport4")).pipeline = &m_ppBDEPipeline4;
    m_ppRelatorio.childReport(QStringLiteral("ppChildReport2")).pipeline = &m_ppBDEPipeline5;
    m_ppRelatorio.childReport(QStringLiteral("ppChildReport5")).pipeline = &m_ppBDEPipeline6;
    m_ppRelatorio.childReport(QStringLiteral("ppChildReport6")).pipeline = &m_ppBDEPipeline7;
    m_ppRelatorio.childReport(QStringLiteral("ppChildReport7")).pipeline = &m_ppBDEPipeline8;
    // A further opening's header, inside the opening's half carcasses, reads the opening being
    // printed and its lots, as the chamber header does.
    for (report::PrintObject& object : m_ppTitleBandAbertura->objects) {
        if (object.kind == report::ObjectKind::DataText)
            object.dataPipeline = &m_ppBDEPipeline1;
        else if (object.kind == report::ObjectKind::Subreport)
            object.childReport->pipeline = &m_ppBDEPipeline5;
    }
    bindHandlers();
}

// Gives the layout's events their handlers, finding bands, objects and child reports by name. The
// stored calls capture this, so the report must keep its address and outlive a run in progress.
void PhRegisterReport::bindHandlers() {
    const auto bind = [this](report::EventHandler& event, const QString& name,
                             void (PhRegisterReport::*handler)()) {
        event = {name, [this, handler] { (this->*handler)(); }};
    };
    const auto bindBand = [&](const QString& band, const QString& name, void (PhRegisterReport::*handler)()) {
        bind(m_ppRelatorio.band(band).beforePrint, name, handler);
    };
    bind(m_ppRelatorio.beforePrint, QStringLiteral("ppRelatorioBeforePrint"),
         &PhRegisterReport::ppRelatorioBeforePrint);
    bind(m_ppRelatorio.afterPrint, QStringLiteral("ppRelatorioAfterPrint"),
         &PhRegisterReport::ppRelatorioAfterPrint);
    bindBand(QStringLiteral("ppHeaderBand1"), QStringLiteral("ppHeaderBand1BeforePrint"),
             &PhRegisterReport::ppHeaderBand1BeforePrint);
    bindBand(QStringLiteral("ppGroupHeaderBand1"), QStringLiteral("ppGroupHeaderBand1BeforePrint"),
             &PhRegisterReport::ppGroupHeaderBand1BeforePrint);
    bindBand(QStringLiteral("ppDetailBand1"), QStringLiteral("ppDetailBand1BeforePrint"),
             &PhRegisterReport::ppDetailBand1BeforePrint);
    bind(m_ppRelatorio.childReport(QStringLiteral("ppChildReport1")).beforePrint,
         QStringLiteral("ppChildReport1BeforePrint"), &PhRegisterReport::ppChildReport1BeforePrint);
    bindBand(QStringLiteral("ppDetailBand5"), QStringLiteral("ppDetailBand5BeforePrint"),
             &PhRegisterReport::ppDetailBand5BeforePrint);
    bindBand(QStringLiteral("ppTitleBandAbertura"), QStringLiteral("ppTitleBandAberturaBeforePrint"),
             &PhRegisterReport::ppTitleBandAberturaBeforePrint);
    // Bound to the cell rather than to its band, because printing a totals row is also what adds
    // it to the general totals.
    bind(m_ppRelatorio.object(QStringLiteral("ppDBText1")).onPrint, QStringLiteral("ppDBText1Print"),
         &PhRegisterReport::ppDBText1Print);
    bindBand(QStringLiteral("ppSummaryBand2"), QStringLiteral("ppSummaryBand2BeforePrint"),
             &PhRegisterReport::ppSummaryBand2BeforePrint);
    bind(m_ppRelatorio.object(QStringLiteral("ppDBText13")).onPrint, QStringLiteral("ppDBText13Print"),
         &PhRegisterReport::ppDBText13Print);
    bindBand(QStringLiteral("ppSummaryBand1"), QStringLiteral("ppSummaryBand1BeforePrint"),
             &PhRegisterReport::ppSummaryBand1BeforePrint);
    bindBand(QStringLiteral("ppTitleBand4"), QStringLiteral("ppTitleBand4BeforePrint"),
             &PhRegisterReport::ppTitleBand4BeforePrint);
    bind(m_ppDBText32->onPrint, QStringLiteral("ppDBText32Print"), &PhRegisterReport::ppDBText32Print);
    bindBand(QStringLiteral("ppSummaryBand4"), QStringLiteral("ppSummaryBand4BeforePrint"),
             &PhRegisterReport::ppSummaryBand4BeforePrint);
    bindBand(QStringLiteral("ppTitleBand5"), QStringLiteral("ppTitleBand5BeforePrint"),
             &PhRegisterReport::ppTitleBand5BeforePrint);
}

// The document name comes last: PhRegisterMetadata takes the title from the filter of the last
// open(), which the two calls before it have to put in place.
void PhRegisterReport::open(const ReportFilter& filter) {
    m_data.buildFiltros(filter);
    m_data.openRelatorio(filter);
    // The print job and the files made of the pages carry the report's own title.
    m_ppRelatorio.documentName = PhRegisterMetadata::of(*this).title;
}

report::Document PhRegisterReport::generate(const report::ReportFiller::Options& options) {
    report::FillRun run = start(options);
    // The work is done in step() itself, which returns false once the document is complete.
    while (run.step()) {
    }
    return run.takeDocument();
}

report::FillRun PhRegisterReport::start(const report::ReportFiller::Options& options) {
    // Kept for the handlers that format numbers into captions themselves; those texts would
    // otherwise not follow the locale of the run.
    m_locale = options.locale;
    m_filler.setOptions(options);
    return m_filler.start(m_ppRelatorio);
}

// Handlers --------------------------------------------------------------------------------------------

void PhRegisterReport::ppRelatorioBeforePrint() {
    // The tag is set before the logo is fetched, so one attempt serves all later prints, even if
    // it yields nothing. While the image is hidden the tag stays 0, and a later print that shows
    // it still loads the logo.
    if (m_ppImage1->visible && m_ppImage1Tag == 0) {
        m_ppImage1Tag = 1;
        // GetLogoEmpresa yields nothing on any failure: the header then prints without a logo.
        if (const std::optional<QImage> logo = data::GetLogoEmpresa(m_connection))
            m_ppImage1->picture = *logo;
    }

    const ReportFilter& filter = m_data.filter();
    const PhRegisterData::FilterLists& lists = m_data.filterLists();
    m_ppLblCamara->caption = lists.listaCamaraFiltro;
    m_ppLblLote->caption = lists.listaLoteFiltro;
    m_ppLblProcedencia->caption = lists.listaProcedenciaFiltro;
    // Without a chamber opening the heading still says what was asked, from the filter itself, and
    // the line, its SIF and the user, from the line.
    QHash<QString, QVariant> heading;
    if (isEmpty()) {
        heading = m_data.readCabecalhoLinha();
        heading.insert(QStringLiteral("DATA_ABATE"), QDateTime(filter.slaughterDate, QTime(0, 0)));
        heading.insert(QStringLiteral("SITUACAO_FILTRO"), ReportFilter::situationText(filter.situation));
    }
    // Called with openings too, then with an empty map, so that the heading of an earlier print
    // without rows is not kept.
    m_ppBDEPipeline1.setValuesWhenEmpty(heading);

    // A key is a description of up to 88 characters and its suffix; it is kept whole, so that
    // each distinct key has one row.
    defineAfresh(m_CDS_LegendaGeral, {QStringLiteral("descricao"), db::FieldType::String, 88 + 14},
                 {QStringLiteral("ph"), db::FieldType::String, 39});
    // Emptied for each print, since ppDBText1Print adds to the rows it finds and would otherwise
    // carry on from the previous print's sums.
    defineAfresh(m_CDS_TotalGeral, {QStringLiteral("status"), db::FieldType::String, 100},
                 {QStringLiteral("quantidade"), db::FieldType::Float});
    m_FTotalGeral = 0.0;
    // Lets FillLegendas read the codes once more for this print.
    m_legendasPreenchidas = false;
    // With no chamber remembered, the first opening starts a new section even when its chamber is
    // the one the previous print ended with.
    m_sectionCamara.reset();
    m_data.forgetLotes();
    m_page = 0;
    m_itensPage = 0;
}

void PhRegisterReport::ppRelatorioAfterPrint() {
    // A generation cancelled in the middle of an opening leaves no statement open on the host's
    // connection.
    m_data.closeItens();
}

void PhRegisterReport::ppHeaderBand1BeforePrint() {
    // The page header starts every page.
    ++m_page;
    // The callback is optional; it receives the number of the page being started, counted from 1.
    if (m_progress)
        m_progress(m_page);
    // An opening's first page is out (a preview shows it): its other half carcasses are read now.
    // On SQLite a statement being read keeps other programs from writing to the database, and a
    // preview goes on between turns of its event loop.
    if (m_page == m_itensPage + 2)
        m_data.readAllItens();
    const bool imprimir = m_data.filter().imprimiDataEmissao;
    m_ppSystemVariable1->visible = imprimir;
    m_ppLabel7->visible = imprimir;
}

void PhRegisterReport::ppGroupHeaderBand1BeforePrint() {
    showLotes(m_lotesCamara);
}

// Serves both the chamber header and the header of a further opening, each with its own LotList.
// It loads the lots of the current opening, collects their numbers and lets the list arrange them
// with the filler's text measurer.
void PhRegisterReport::showLotes(LotList& lotes) {
    m_data.openLotes();
    db::ClientDataSet& table = m_data.cds_lotes();
    QList<qint64> numeros;
    for (table.first(); !table.eof(); table.next())
        numeros << table.value(QStringLiteral("LOTE")).toLongLong();
    // The loop has left the table past its last lot; the lots subreport reads this same table
    // through ppBDEPipeline5.
    table.first();
    lotes.show(numeros, m_filler.measurer());
}

void PhRegisterReport::ppDetailBand1BeforePrint() {
    // A chamber's section is the run of its openings under one group of ppGroup1.
    const PhRegisterData::Opening opening = m_data.currentOpening();
    // Only neighbouring openings share a section: for chambers 4, 4, 7 a section starts at the
    // first and at the third opening. start() has to precede addOpening(), so that the opening is
    // counted in its own section.
    if (m_sectionCamara != opening.idCamara) {
        m_section.start();
        m_sectionCamara = opening.idCamara;
    }
    m_data.openItens();
    // Remembers where this opening began, for the page header. An opening begun on page 3 leaves
    // its rows being read through page 4, and the header of page 5 (3 + 2) reads the rest; if
    // another opening begins on page 4, the mark moves on to page 6.
    m_itensPage = m_page;
    m_section.addOpening(opening);
}

// Relies on ppDetailBand1BeforePrint having already added the current opening to the section: the
// count is 1 for a chamber's first opening, which hides the band, and 2 or more for the following
// ones.
void PhRegisterReport::ppTitleBandAberturaBeforePrint() {
    // The chamber header shows the section's first opening.
    m_ppTitleBandAbertura->visible = m_section.openingCount() > 1;
    if (m_ppTitleBandAbertura->visible)
        showLotes(m_lotesAbertura);
}

void PhRegisterReport::ppChildReport1BeforePrint() {
    // Comes first, as both the count of unprinted half carcasses and the scan of CDS_Total below
    // depend on the totals read here.
    m_section.readTotals(m_data);
    const double semTipificacao = m_section.semTipificacao();
    // The label is hidden at zero, so a chamber whose half carcasses all have a typification
    // prints no remark.
    m_ppLblMeiasNaoImpressas->visible = semTipificacao > 0;
    m_ppLblMeiasNaoImpressas->caption = PhRegisterLayout::notPrintedCaption(
        report::ValueFormatter(m_locale).formatNumber(semTipificacao, QStringLiteral("0")));
    wrapAmbiguousCuts(*m_ppDBText1, m_data.CDS_Total(), QStringLiteral("STATUS"));
}

void PhRegisterReport::ppDetailBand5BeforePrint() {
    const bool anomalias =
        !AnomaliasText::trimmed(m_data.cds_RelatorioItem().text(QStringLiteral("ANOMALIAS"))).isEmpty();
    // Both outcomes set both colours, because the same shape and text serve row after row: after a
    // red row with white text, a row without anomalies has to be turned back to black on white.
    m_ppShape18->fill = anomalias ? QColor(Qt::red) : QColor(Qt::white);
    m_ppDBText24->style.color = anomalias ? QColor(Qt::white) : QColor(Qt::black);
}

// Prints a chamber's status row and adds it to the general totals, which keep one row per status.
// If a status has 12 in one chamber and 8 in the next, the first print appends a row with 12, the
// second edits it to 20, and m_FTotalGeral grows by 20. The sums count prints of the cell, so this
// must run once per row.
void PhRegisterReport::ppDBText1Print() {
    const db::ClientDataSet& total = m_data.CDS_Total();
    const QString status = total.text(QStringLiteral("STATUS"));
    // Set before the cell is laid out, since the choice holds for this row's text alone.
    wrapIfAmbiguous(*m_ppDBText1, status);
    const double quantidade = total.value(QStringLiteral("QUANTIDADE")).toDouble();
    if (m_CDS_TotalGeral.locate(QStringLiteral("status"), status)) {
        m_CDS_TotalGeral.edit();
    } else {
        m_CDS_TotalGeral.append();
        m_CDS_TotalGeral.setValue(QStringLiteral("status"), status);
    }
    m_CDS_TotalGeral.setValue(QStringLiteral("quantidade"),
                              m_CDS_TotalGeral.value(QStringLiteral("quantidade")).toDouble() + quantidade);
    m_CDS_TotalGeral.post();
    m_FTotalGeral += quantidade;
}

void PhRegisterReport::ppSummaryBand2BeforePrint() {
    // The first chamber footer does the reading; at later ones this returns at once.
    FillLegendas();
    m_section.openLegenda(m_data);
}

// Gathers the chambers' legend rows into the general legend, one per description and suffix. A key
// met again is skipped, so the pH text of its first occurrence is the one kept.
void PhRegisterReport::ppDBText13Print() {
    const db::ClientDataSet& legenda = m_data.CDS_Legenda();
    // The comparison is exact, including the missing accents; any other text gives " sem
    // Maturação". Both suffixes are 14 characters long, the 14 added to the width of descricao in
    // ppRelatorioBeforePrint, and a longer one would need a wider field.
    const QString suffix =
        legenda.text(QStringLiteral("DESCRICAO_PH")) == QLatin1String("pH Aceito Maturacao")
            ? QStringLiteral(" com Maturação")
            : QStringLiteral(" sem Maturação");
    const QString key = legenda.text(QStringLiteral("DESCRICAO")) + suffix;
    if (m_CDS_LegendaGeral.locate(QStringLiteral("descricao"), key))
        return;
    m_CDS_LegendaGeral.append();
    m_CDS_LegendaGeral.setValue(QStringLiteral("descricao"), key);
    m_CDS_LegendaGeral.setValue(QStringLiteral("ph"), legenda.text(QStringLiteral("PH")));
    m_CDS_LegendaGeral.post();
}

void PhRegisterReport::ppSummaryBand1BeforePrint() {
    // A report without chambers has had no chamber footer: list 6 would still hold the codes of an
    // earlier report of the session.
    FillLegendas();
    // Opened before the visibility is decided below, which asks whether this table has rows.
    m_data.openLegendaAnomalias();
    // A report that found nothing says so instead of printing tables of nothing.
    m_ppLblNenhumaMeiaCarcaca->visible = isEmpty();
    m_ppSubReport6->visible = !isEmpty();
    // Needs both tests: a report with openings but no anomaly codes prints its general totals and
    // leaves this legend out.
    m_ppSubReport5->visible = !isEmpty() && !m_data.cdsLegendaAnomalias().isEmpty();
}

void PhRegisterReport::ppTitleBand4BeforePrint() {
    // Replaces the set of statuses worked out for the last chamber. The cell here is another one
    // and may cut texts at a different place, so the choice made for ppDBText1 cannot be reused.
    wrapAmbiguousCuts(*m_ppDBText32, m_CDS_TotalGeral, QStringLiteral("status"));
    // wrapAmbiguousCuts has run the table to its end.
    m_CDS_TotalGeral.first();
}

void PhRegisterReport::ppDBText32Print() {
    wrapIfAmbiguous(*m_ppDBText32, m_CDS_TotalGeral.text(QStringLiteral("status")));
}

// Status cells ------------------------------------------------------------------------------------------

void PhRegisterReport::wrapAmbiguousCuts(const report::PrintObject& cell, db::ClientDataSet& table,
                                         const QString& field) {
    // The texts of the table by how their cell prints them when it does not wrap.
    std::map<QString, QSet<QString>> byPrinted;
    // Finds the statuses that a one-line cell would make look alike. Where "Retido lote norte" and
    // "Retido lote sul" are both cut to "Retido lote", they fall under one printed text with two
    // members and both go into m_wrappedStatus; a status that is cut but still unlike the others
    // stays on one line. The table is left past its last row.
    report::TextMeasurer& measurer = m_filler.measurer();
    for (table.first(); !table.eof(); table.next()) {
        const QString status = table.text(field);
        byPrinted[measurer.layout(status, cell.style, cell.rectMm, false, false).text].insert(status);
    }
    // The chamber totals and the general totals share this set, so it holds the result for the
    // table scanned last.
    m_wrappedStatus.clear();
    for (const auto& [printed, statuses] : byPrinted) {
        // Distinct statuses are counted, not rows: the same status in two rows makes a set of one
        // and does not wrap.
        if (statuses.size() > 1)
            m_wrappedStatus.unite(statuses);
    }
}

void PhRegisterReport::wrapIfAmbiguous(report::PrintObject& cell, const QString& status) const {
    // Assigned either way, so that a cell wrapped for one row goes back to a single line for the
    // next.
    cell.wordWrap = m_wrappedStatus.contains(status);
}

void PhRegisterReport::ppSummaryBand4BeforePrint() {
    // By this summary band the status cells have added up the sum; before that the caption would
    // show a partial total.
    m_ppLblTotalGeral->caption =
        report::ValueFormatter(m_locale).formatNumber(m_FTotalGeral, QStringLiteral("0"));
}

void PhRegisterReport::ppTitleBand5BeforePrint() {
    // The rows were appended in the order the chambers printed them; ordering them only now puts
    // the finished legend in order of description.
    m_CDS_LegendaGeral.setIndexFieldName(QStringLiteral("descricao"));
    m_CDS_LegendaGeral.first();
}

// Selection lists 5 and 6 ---------------------------------------------------------------------------

void PhRegisterReport::FillLegendas() {
    // Fills the two selection lists from a single reading of the anomalies, once per print,
    // whichever summary band asks first.
    if (m_legendasPreenchidas)
        return;
    // Both lists are entered even though still empty, so that a reading without rows empties the
    // stored lists instead of leaving old codes there.
    m_pendingRows = {{PhRegisterData::ChaveLegenda, {}}, {PhRegisterData::ChaveAnomalia, {}}};
    m_data.readAnomalias([this](const QString& sigla, const QVariant& anomalias) {
        // Outside the try below: an abbreviation that is too long is not caught here, unlike a
        // single anomaly code, which is merely skipped.
        AddClausulaInQtde(PhRegisterData::ChaveLegenda, sigla, 1);
        // A half carcass without anomalies still counts for its abbreviation above.
        if (anomalias.isNull())
            return;
        for (const QString& codigo : AnomaliasText::split(anomalias.toString())) {
            try {
                AddClausulaInQtde(PhRegisterData::ChaveAnomalia, codigo, 1);
            } catch (const Error&) {
                // That occurrence is left out of its reason's count; the other codes still count.
            }
        }
    });
    // The stored lists are replaced after the reading has finished, so an error during it leaves
    // them as they were.
    for (const auto& [chave, list] : m_pendingRows)
        m_data.selectionLists().replace(chave, list.rows);
    m_pendingRows.clear();
    // Set last: if something above throws, the next call tries again.
    m_legendasPreenchidas = true;
}

// Adds Qtde to the row of Texto in the pending list Chave, creating the row at the first
// occurrence. The texts "A", "B", "A" with 1 each give two rows, A with 2 and B with 1, in order
// of first appearance.
void PhRegisterReport::AddClausulaInQtde(int Chave, const QString& Texto, double Qtde) {
    // A text of exactly CaracterWidth characters is still accepted. The check precedes any change,
    // so a refused text leaves no row behind.
    if (Texto.size() > CaracterWidth)
        throw Error(QStringLiteral("Valor \"%1\" maior que %2 caracteres para a lista de seleção %3.")
                        .arg(Texto)
                        .arg(CaracterWidth)
                        .arg(Chave));
    PendingList& list = m_pendingRows[Chave];
    const auto row = list.rowOfText.constFind(Texto);
    if (row == list.rowOfText.constEnd()) {
        // The size before the append is the index of the new row. Rows are only appended while the
        // list is pending, so the stored indexes stay valid.
        list.rowOfText.insert(Texto, list.rows.size());
        list.rows.append({Qtde, {}, Texto});
    } else {
        data::SelectionRow& kept = list.rows[*row];
        kept.numero = kept.numero.toDouble() + Qtde;
    }
}

} // namespace r10::ph
