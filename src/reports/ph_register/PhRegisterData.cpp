/*
 * Runs the statements of the pH register and holds their rows in in-memory tables of fixed field
 * types. The selection lists and their flags are built first, openRelatorio() then stores the
 * filter and lists the openings, and the detail statements run for one opening at a time.
 * Parameters are not passed along the calls: the bind methods take them from m_filter,
 * m_filterLists and m_opening, so these must be set before a table is reopened. Lots already read
 * for an opening are kept and reused until the next openRelatorio().
 */
#include "reports/ph_register/PhRegisterData.h"

#include "platform/db/Connection.h"

#include <initializer_list>

namespace r10::ph {

namespace {

using db::FieldType;

// One column of a table definition. A size left out stays 0, as for numbers, dates and the strings
// declared without a length, such as MATURACAO.
struct Field {
    const char* name = nullptr;
    FieldType type{};
    int size = 0;
};

void defineFields(db::ClientDataSet& table, std::initializer_list<Field> fields) {
    for (const Field& f : fields)
        table.addField(db::FieldDef{QString::fromLatin1(f.name), f.type, f.size});
}

QStringList numberTexts(const QList<qint64>& numbers) {
    QStringList texts;
    for (qint64 number : numbers)
        texts << QString::number(number);
    return texts;
}

QVariant dateValue(const QDate& date) {
    // A null date binds NULL, which matches no slaughter date.
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace

// Each statement's text is looked up by name on the connection. The tables are given the addresses
// of the query members and run them at every later open(), so the object must stay where it was
// built for as long as its tables are used.
PhRegisterData::PhRegisterData(db::Connection& connection)
    : m_connection(connection)
    , m_Q_LinhaProducao(connection, connection.sql(QStringLiteral("Q_LinhaProducao")))
    , m_Q_Relatorio(connection, connection.sql(QStringLiteral("Q_Relatorio")))
    , m_Q_RelatorioItem(connection, connection.sql(QStringLiteral("Q_RelatorioItem")))
    , m_Q_Total(connection, connection.sql(QStringLiteral("Q_Total")))
    , m_Q_Legenda(connection, connection.sql(QStringLiteral("Q_Legenda")))
    , m_Q_Lotes(connection, connection.sql(QStringLiteral("Q_Lotes")))
    , m_qLegendaAnomalias(connection, connection.sql(QStringLiteral("qLegendaAnomalias")))
    , m_Q_Anomalias(connection, connection.sql(QStringLiteral("Q_Anomalias")))
    , m_selectionLists(connection)
    , m_cds_LinhaProducao(QStringLiteral("cds_LinhaProducao"))
    , m_cds_Relatorio(QStringLiteral("cds_Relatorio"))
    , m_cds_RelatorioItem(QStringLiteral("cds_RelatorioItem"))
    , m_CDS_Total(QStringLiteral("CDS_Total"))
    , m_CDS_Legenda(QStringLiteral("CDS_Legenda"))
    , m_cds_lotes(QStringLiteral("cds_lotes"))
    , m_cdsLegendaAnomalias(QStringLiteral("cdsLegendaAnomalias")) {
    // Each table's provider (dsp_LinhaProducao, dsp_Relatorio, ...) is its statement.
    m_cds_LinhaProducao.setQuery(&m_Q_LinhaProducao);
    m_cds_Relatorio.setQuery(&m_Q_Relatorio);
    // Only this table asks for its rows on demand; the others keep setQuery's default way of
    // fetching.
    m_cds_RelatorioItem.setQuery(&m_Q_RelatorioItem, db::ClientDataSet::Fetch::OnDemand);
    m_CDS_Total.setQuery(&m_Q_Total);
    m_CDS_Legenda.setQuery(&m_Q_Legenda);
    m_cds_lotes.setQuery(&m_Q_Lotes);
    m_cdsLegendaAnomalias.setQuery(&m_qLegendaAnomalias);

    // Fixed field types, so that a value reads the same whatever the backend returns for it.
    defineFields(m_cds_LinhaProducao, {{"ID_LINHA_PRODUCAO", FieldType::Float},
                                       {"CODIGO_EMPRESA", FieldType::Float},
                                       {"DESCRICAO", FieldType::String, 30},
                                       {"CAMPO_ORDEM", FieldType::Float}});
    defineFields(m_cds_Relatorio, {{"ID_HISTORICO_ABERTURA_CAMARA", FieldType::Float},
                                   {"ID_LINHA_PRODUCAO", FieldType::Float},
                                   {"ID_CAMARA", FieldType::Float},
                                   {"ID_ENTIDADE_FUNCIONARIO", FieldType::Float},
                                   {"DATA_ABATE", FieldType::DateTime},
                                   {"DATA_FECHAMENTO_CAMARA", FieldType::DateTime},
                                   {"DATA_ABERTURA_CAMARA", FieldType::DateTime},
                                   {"SEQUENCIA_FECHAMENTO", FieldType::Float},
                                   {"SEQUENCIA_ABERTURA", FieldType::Float},
                                   {"MATURACAO", FieldType::String},
                                   {"DATA_INICIO_COLETA", FieldType::DateTime},
                                   {"DATA_FIM_COLETA", FieldType::DateTime},
                                   {"LIBERADA", FieldType::String},
                                   {"DATA_LIBERACAO", FieldType::DateTime},
                                   {"USUARIO_LIBERACAO", FieldType::String, 30},
                                   {"TEMPERATURA_ABERTURA", FieldType::Float},
                                   {"USUARIO_FECHAMENTO_CAMARA", FieldType::String, 30},
                                   {"USUARIO_ABERTURA_CAMARA", FieldType::String, 30},
                                   {"ID_DESTINO_ABATE", FieldType::Float},
                                   {"TEMPERATURA_FECHAMENTO", FieldType::Float},
                                   {"DESATIVAR_MATURACAO_MOTIVO", FieldType::String, 100},
                                   {"SIF", FieldType::String, 153},
                                   {"DESCRICAO_LINHA", FieldType::String, 30},
                                   {"CODIGO_CAMARA", FieldType::Float},
                                   {"DESCRICAO_CAMARA", FieldType::String, 83},
                                   {"CODIGO_ENTIDADE", FieldType::Float},
                                   {"NOME_ENTIDADE", FieldType::String, 100},
                                   {"USUARIO", FieldType::String, 30},
                                   {"TOTAL_HORAS", FieldType::String, 10},
                                   {"DESC_MATURACA", FieldType::String, 13},
                                   {"SITUACAO_FILTRO", FieldType::String, 12},
                                   {"OBSERVACAO_CHECAGEM_PH", FieldType::String, 520},
                                   {"TOTAL_CABECAS_CAMARA", FieldType::Float}});
    defineFields(m_cds_RelatorioItem, {{"ID_CAMARA", FieldType::Float},
                                       {"CODIGO_CAMARA", FieldType::Float},
                                       {"DESCRICAO_CAMARA", FieldType::String, 83},
                                       {"LOTE", FieldType::Integer},
                                       {"SEQUENCIAL", FieldType::Float},
                                       {"BANDA", FieldType::String, 1},
                                       {"NUMERO_DIA", FieldType::String, 20},
                                       {"VALOR_PH", FieldType::Float},
                                       {"STATUS1", FieldType::String, 2},
                                       {"STATUS", FieldType::String, 100},
                                       {"SEQUENCIA_ABATE", FieldType::String, 42},
                                       {"CLASSIFICACAO_RASTREABILIDADE", FieldType::String, 1},
                                       {"PROCEDENCIA", FieldType::String, 5},
                                       // Every code of the half: its cell cuts what it cannot show,
                                       // and marks the cut.
                                       {"ANOMALIAS", FieldType::String}});
    // ChamberSection looks these fields up by name: it merges rows on STATUS and SITUACAO, adds up
    // QUANTIDADE and SEM_TIPIFICACAO, and rewrites QTDE_TOTAL. A renamed field has to change there
    // too.
    defineFields(m_CDS_Total, {{"STATUS", FieldType::String},
                               {"SITUACAO", FieldType::String, 30},
                               {"QUANTIDADE", FieldType::Float},
                               {"QTDE_TOTAL", FieldType::Float},
                               {"SEM_TIPIFICACAO", FieldType::Float}});
    defineFields(m_CDS_Legenda, {{"CLASSIFICACAO_RASTREABILIDADE", FieldType::String},
                                 {"DESCRICAO", FieldType::String, 88},
                                 {"PH", FieldType::String, 39},
                                 {"MINIMO_PH", FieldType::Float},
                                 {"LIMITE_PH", FieldType::Float},
                                 {"MINIMO_PH_MATURADO", FieldType::Float},
                                 {"LIMITE_PH_MATURADO", FieldType::Float},
                                 {"ID_CAMARA", FieldType::Float},
                                 {"DESCRICAO_PH", FieldType::String, 19},
                                 {"MATURACAO", FieldType::String}});
    defineFields(m_cds_lotes, {{"LOTE", FieldType::Integer}});
    defineFields(
        m_cdsLegendaAnomalias,
        {{"CODIGO", FieldType::Float}, {"DESCRICAO", FieldType::String, 60}, {"QTDE", FieldType::Float}});
}

// The statement takes no parameters here; closing first makes open() run it again instead of
// keeping the rows of an earlier call.
void PhRegisterData::openLinhaProducao() {
    m_cds_LinhaProducao.close();
    m_cds_LinhaProducao.open();
}

// True only when the company has a row whose first column is 1. No row, a null or any other number
// gives false.
bool PhRegisterData::readImprimiDataEmissao(double codigoEmpresa) {
    db::Query query(m_connection, m_connection.sql(QStringLiteral("DataEmissaoRelatorio")));
    query.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    query.execute();
    return query.next() && query.value(0).toInt() == 1;
}

// Reads the line's heading fields directly by line, without needing an opening in cds_Relatorio.
// The line comes from m_filter, so openRelatorio() must have run before. When the line has no row
// the hash is empty; otherwise it has the form that DataSetPipeline::setValuesWhenEmpty takes.
QHash<QString, QVariant> PhRegisterData::readCabecalhoLinha() {
    db::Query query(m_connection, m_connection.sql(QStringLiteral("CabecalhoLinha")));
    query.bind(QStringLiteral("ID_LINHA_PRODUCAO"), m_filter.lineId);
    query.execute();
    QHash<QString, QVariant> heading;
    if (query.next()) {
        for (const QString& field :
             {QStringLiteral("DESCRICAO_LINHA"), QStringLiteral("SIF"), QStringLiteral("USUARIO")})
            heading.insert(field, query.value(field));
    }
    return heading;
}

// Keeps three things in step: the stored selection under its key, the flag bound to the statements
// and the text for the heading. Chambers 3 and 7 store two numbers and set the flag to 1; an empty
// list still replaces the stored one, so that no earlier selection remains, and sets the flag to
// 0.
void PhRegisterData::buildFiltroCamara(const QList<qint64>& chambers) {
    m_selectionLists.replace(ChaveCamara, chambers);
    m_filterLists.filtrarCamara = chambers.isEmpty() ? 0 : 1;
    m_filterLists.listaCamaraFiltro = ReportFilter::headingText(numberTexts(chambers));
}

void PhRegisterData::buildFiltroLote(const QList<qint64>& lots) {
    m_selectionLists.replace(ChaveLote, lots);
    m_filterLists.filtrarLote = lots.isEmpty() ? 0 : 1;
    m_filterLists.listaLoteFiltro = ReportFilter::headingText(numberTexts(lots));
}

// Qualifications are already text, so they go to the heading without the conversion the numeric
// lists need.
void PhRegisterData::buildFiltroProcedencia(const QStringList& qualifications) {
    m_selectionLists.replace(ChaveProcedencia, qualifications);
    m_filterLists.filtrarProcedencia = qualifications.isEmpty() ? 0 : 1;
    m_filterLists.listaProcedenciaFiltro = ReportFilter::headingText(qualifications);
}

// Neither stores the filter nor opens a table, and openRelatorio() does not call it. Both need the
// same filter: the lists and flags come from here, while line, date and situation come from the
// m_filter set there.
void PhRegisterData::buildFiltros(const ReportFilter& filter) {
    buildFiltroCamara(filter.chambers);
    buildFiltroLote(filter.lots);
    buildFiltroProcedencia(filter.qualifications);
}

// The query must be the one the table was given in the constructor: the parameters are bound on
// the query, but it is the table's open() that runs it. They are bound between close and open, so
// that the statement is no longer in use by the table and runs with the new values.
void PhRegisterData::reopen(db::ClientDataSet& table, db::Query& query,
                            void (PhRegisterData::*bind)(db::Query&)) {
    table.close();
    (this->*bind)(query);
    table.open();
}

// The part of the filter common to the list of openings and to the statements of a single opening.
// The chamber flag is left out, as an opening already names its chamber.
void PhRegisterData::bindFilterFlags(db::Query& query) {
    query.bind(QStringLiteral("SITUACAO"), m_filter.situation);
    query.bind(QStringLiteral("FILTRARPROCEDENCIA"), m_filterLists.filtrarProcedencia);
    query.bind(QStringLiteral("FILTRARLOTE"), m_filterLists.filtrarLote);
}

// Q_Relatorio and Q_Anomalias both bind through here, so the anomalies are read under the same
// filter as the openings listed.
void PhRegisterData::bindReport(db::Query& query) {
    query.bind(QStringLiteral("ID_LINHA_PRODUCAO"), m_filter.lineId);
    query.bind(QStringLiteral("DATA_ABATE"), dateValue(m_filter.slaughterDate));
    query.bind(QStringLiteral("FILTRARCAMARA"), m_filterLists.filtrarCamara);
    bindFilterFlags(query);
}

void PhRegisterData::bindOpening(db::Query& query) {
    // Named as the band logic writes them; binding ignores letter case.
    query.bind(QStringLiteral("Id_Historico_Abertura_Camara"), m_opening.idHistorico);
    query.bind(QStringLiteral("id_camara"), m_opening.idCamara);
}

void PhRegisterData::bindOpeningFilter(db::Query& query) {
    bindOpening(query);
    bindFilterFlags(query);
}

void PhRegisterData::openRelatorio(const ReportFilter& filter) {
    // Stored before the reopen below, because bindReport() reads the line, date and situation from
    // m_filter.
    m_filter = filter;
    // Kept lots are looked up by opening alone, while Q_Lotes also depends on the situation and
    // the filter flags. Copies read under the previous filter would otherwise be returned for the
    // new one.
    forgetLotes();
    reopen(m_cds_Relatorio, m_Q_Relatorio, &PhRegisterData::bindReport);
}

// Follows the cursor of cds_Relatorio: the result is the opening of the row that is current at the
// time of the call.
PhRegisterData::Opening PhRegisterData::currentOpening() const {
    return {m_cds_Relatorio.value(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")),
            m_cds_Relatorio.value(QStringLiteral("ID_CAMARA"))};
}

void PhRegisterData::openItensEtotal() {
    openItens();
    // openItens() has just set m_opening, so the counts are read for the same opening as the half
    // carcasses.
    openTotal(m_opening);
}

void PhRegisterData::openItens() {
    m_opening = currentOpening();
    reopen(m_cds_RelatorioItem, m_Q_RelatorioItem, &PhRegisterData::bindOpeningFilter);
}

// Takes the opening from the caller instead of the cursor, so that ChamberSection can count
// openings that cds_Relatorio has already moved past. It also becomes m_opening, which
// bindOpeningFilter() reads.
void PhRegisterData::openTotal(const Opening& opening) {
    m_opening = opening;
    reopen(m_CDS_Total, m_Q_Total, &PhRegisterData::bindOpeningFilter);
}

void PhRegisterData::openLotes() {
    m_opening = currentOpening();
    const auto key = [](const QVariant& id) {
        return id.isNull() ? std::optional<double>() : std::optional<double>(id.toDouble());
    };
    const std::pair opening{key(m_opening.idHistorico), key(m_opening.idCamara)};
    // An opening met again, for instance when its header is set up a second time, gets the copy of
    // its lots without running the statement.
    if (const auto kept = m_lotesLidos.find(opening); kept != m_lotesLidos.end()) {
        m_cds_lotes = kept->second;
        return;
    }
    reopen(m_cds_lotes, m_Q_Lotes, &PhRegisterData::bindOpeningFilter);
    // Stored only after the read has succeeded: a database failure leaves by exception in the line
    // above, and the next call tries again. It is a copy, so reopening m_cds_lotes for another
    // opening does not change it.
    m_lotesLidos.emplace(opening, m_cds_lotes);
}

void PhRegisterData::openLegenda() {
    openLegenda(currentOpening());
}

// Binds the opening alone: the legend does not receive the situation or the lot and qualification
// flags, unlike the items, counts and lots.
void PhRegisterData::openLegenda(const Opening& opening) {
    m_opening = opening;
    reopen(m_CDS_Legenda, m_Q_Legenda, &PhRegisterData::bindOpening);
}

void PhRegisterData::openLegendaAnomalias() {
    m_cdsLegendaAnomalias.close();
    m_cdsLegendaAnomalias.open();
}

// Passes the rows straight to the visitor without a table in between. ANOMALIAS goes out as a
// QVariant, so the visitor can tell a null from an empty text, while SIGLA is already turned into
// a string. The visitor must not call this method again, since the inner call would close and
// rerun the query being read.
void PhRegisterData::readAnomalias(const AnomaliaVisitor& visit) {
    // Also ends a reading that an exception from the visitor cut short, in which case the close at
    // the end was not reached.
    m_Q_Anomalias.close();
    bindReport(m_Q_Anomalias);
    m_Q_Anomalias.execute();
    while (m_Q_Anomalias.next())
        visit(m_Q_Anomalias.value(QStringLiteral("SIGLA")).toString(),
              m_Q_Anomalias.value(QStringLiteral("ANOMALIAS")));
    m_Q_Anomalias.close();
}

} // namespace r10::ph
