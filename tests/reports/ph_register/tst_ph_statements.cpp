// The pH register's statements on a real embedded host database: what each returns for small
// scenarios built with the fixture, through PhRegisterData as the report and the filter window use it.

#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "reports/ph_register/PhRegisterData.h"
#include "reports/ph_register/ReportFilter.h"
#include "support/Fixture.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>

using r10::db::ClientDataSet;
using r10::db::Query;
using r10::ph::PhRegisterData;
using r10::ph::ReportFilter;
using r10::test::Fixture;
using r10::test::TestDatabase;

namespace {

// Checks the register's SQL against a database that each test builds for itself. A test inserts
// companies, lots, animals and half carcasses through Fixture, mostly by way of Plant, and then
// drives PhRegisterData in the report's order: buildFiltros writes the selection lists,
// openRelatorio opens cds_Relatorio, and the statements of one opening follow the row on which
// that table stands. The legends also read lists 5 and 6, which the tests fill themselves through
// replaceTallies. Small helpers turn a table's column into a list that one QCOMPARE can check.
const QDate Day(2026, 12, 14);

// A company (1, the session's) with one slaughter line and two qualifications, UE before BR.
struct Plant {
    // Declared first because the initialisers below call it, and members are built in the order of
    // their declaration. Destruction runs the other way, so data goes before the connection it was
    // given.
    Fixture f;
    qint64 co = f.company(1);
    qint64 line = f.line(co, QStringLiteral("Linha Bovinos"));
    // Created before BR, the reverse of their alphabetical order. The text "UE, BR" expected in
    // items() would change if the statement sorted by name.
    qint64 ue = f.qualification(QStringLiteral("UE"));
    qint64 br = f.qualification(QStringLiteral("BR"));
    PhRegisterData data{f.connection()};

    // Sets just the line, the day and the situation. The chamber, lot and qualification lists stay
    // empty, which buildFiltros turns into flags of 0, that is, no restriction.
    ReportFilter filter(int situation = ReportFilter::Todas) const {
        ReportFilter filter;
        filter.lineId = static_cast<double>(line);
        filter.slaughterDate = Day;
        filter.situation = situation;
        return filter;
    }

    // Writes the lists and opens cds_Relatorio, as the report command does.
    ClientDataSet& report(const ReportFilter& filter) {
        // The lists have to be written first, since openRelatorio reads the flags and lists that
        // stand at that moment and would otherwise apply those of an earlier filter. The reference
        // returned is to data's own table, so a later call changes what it shows.
        data.buildFiltros(filter);
        data.openRelatorio(filter);
        return data.cds_Relatorio();
    }

    // An animal of the lot with both halves in the opening, results as given.
    qint64 animalWithHalves(qint64 opening, qint64 lot, qint64 sequence,
                            const QVariant& result = QStringLiteral("EX"),
                            const QVariant& halfResult = QStringLiteral("EX")) {
        // The registration gets result and both halves get halfResult, so a test can make the two
        // disagree and see which one a statement reads. The readings 5.8 and 5.9 tell half 1 (A)
        // from half 2 (B) in VALOR_PH.
        const qint64 animal = f.animal(lot, sequence, result);
        f.half(opening, animal, 1, 5.8, halfResult);
        f.half(opening, animal, 2, 5.9, halfResult);
        return animal;
    }
};

// Walks the whole table and leaves it on its first row, whatever row it stood on before. Tests
// rely on this to read the first row with value() afterwards, but a position set by goToOpening is
// lost if this is called on cds_Relatorio.
QVariantList column(ClientDataSet& table, const QString& field) {
    QVariantList values;
    for (table.first(); !table.eof(); table.next())
        values << table.value(field);
    table.first();
    return values;
}

// Writes a null as "<null>", so that a null and an empty text do not compare equal in the expected
// lists.
QStringList texts(ClientDataSet& table, const QString& field) {
    QStringList values;
    for (const QVariant& v : column(table, field))
        values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return values;
}

// Moves cds_Relatorio to the opening with that key.
void goToOpening(PhRegisterData& data, qint64 opening) {
    // The row found here decides which opening openItensEtotal and openLegenda read. A failed
    // QVERIFY returns from this helper alone: the test is marked as failed, but its caller carries
    // on with the table where it is.
    QVERIFY(data.cds_Relatorio().locate(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), opening));
}

// Counts the rows that readAnomalias hands to its callback. They are half carcasses of the whole
// report, not of the current opening, so an animal with both halves adds 2.
int anomaliaRows(PhRegisterData& data) {
    int rows = 0;
    data.readAnomalias([&rows](const QString&, const QVariant&) { ++rows; });
    return rows;
}

// Gives the first column of the first row, or an invalid QVariant when the statement returns no
// row.
QVariant scalar(r10::db::Connection& connection, const QString& sql) {
    Query query(connection, sql);
    query.execute();
    return query.next() ? query.value(0) : QVariant();
}

} // namespace

// Holds no members, so tests share nothing through the object. A slot with a _data twin runs once
// per row of it, and builds its database again in its body each time.
class tst_PhStatements : public QObject {
    Q_OBJECT

private slots:
    void linhaProducao();
    void dataEmissao_data();
    void dataEmissao();
    void relatorioColumns();
    void situacao_data();
    void situacao();
    void sif_data();
    void sif();
    void maturacao_data();
    void maturacao();
    void chambers();
    void listClauses_data();
    void listClauses();
    void halfBQualification();
    void items_data();
    void items();
    void missingTypificationOrParameters();
    void total();
    void legenda_data();
    void legenda();
    void legendaSelection();
    void anomalias();
    void legendaAnomalias();
    void lookups();
    void filterLists();
    void totalHoras_data();
    void totalHoras();
    void loteSeqBandaFormat();
    void statementsGrowWithOpeningsNotHalves();
    void queryPlans_data();
    void queryPlans();
    void noDateFindsNothing();
    void databaseErrorsPropagate();
};

void tst_PhStatements::linhaProducao() {
    Fixture f(2); // the session's company is 2
    const qint64 one = f.company(1);
    const qint64 two = f.company(2);
    const qint64 notGranted = f.company(3, false);
    // Bravo goes in before Alfa and both before Zulu, so neither the order of insertion nor plain
    // alphabetical order gives the list expected below.
    f.line(one, QStringLiteral("Bravo"));
    f.line(one, QStringLiteral("Alfa"));
    f.line(two, QStringLiteral("Zulu"));
    // This line and the next belong to the session's own company. Their absence from the result
    // therefore comes from the 0 in the active flag and from the type "D", not from the right to
    // see the company.
    f.line(two, QStringLiteral("Inativa"), QStringLiteral("4321"), QStringLiteral("Unidade"), 0);
    f.line(two, QStringLiteral("Desossa"), QStringLiteral("4321"), QStringLiteral("Unidade"), 1,
           QStringLiteral("D"));
    f.line(notGranted, QStringLiteral("Sem Acesso"));
    PhRegisterData data(f.connection());

    data.openLinhaProducao();

    ClientDataSet& lines = data.cds_LinhaProducao();
    QCOMPARE(texts(lines, QStringLiteral("DESCRICAO")),
             (QStringList{QStringLiteral("Zulu"), QStringLiteral("Alfa"), QStringLiteral("Bravo")}));
    // CAMPO_ORDEM is 1 for lines of the session's company and 2 for the others, and the
    // description decides within each group. That puts Zulu ahead of Alfa and Bravo.
    QCOMPARE(column(lines, QStringLiteral("CAMPO_ORDEM")), (QVariantList{1.0, 2.0, 2.0}));
    QCOMPARE(column(lines, QStringLiteral("CODIGO_EMPRESA")), (QVariantList{2.0, 1.0, 1.0}));
    // The calls above left the table on its first row, Zulu, which was the third line inserted and
    // so has key 3.
    QCOMPARE(lines.value(QStringLiteral("ID_LINHA_PRODUCAO")), QVariant(3.0));
}

// Only the value 1 asks for the date. A 2 does not count as true, and a company without a
// parameters row gets false rather than an error.
void tst_PhStatements::dataEmissao_data() {
    QTest::addColumn<int>("dataEmissaoRelatorio"); // -1: no PARAMETROS row
    QTest::addColumn<bool>("imprimir");
    QTest::newRow("wants the date") << 1 << true;
    QTest::newRow("does not") << 0 << false;
    QTest::newRow("other value") << 2 << false;
    QTest::newRow("no parameters row") << -1 << false;
}

void tst_PhStatements::dataEmissao() {
    QFETCH(int, dataEmissaoRelatorio);
    QFETCH(bool, imprimir);
    Fixture f;
    const qint64 co = f.company(7);
    // A new company already has a parameters row from the fixture, so the case without one has to
    // delete it.
    if (dataEmissaoRelatorio < 0)
        f.removeParameters(co);
    else
        f.parameters(co, 0, dataEmissaoRelatorio);
    PhRegisterData data(f.connection());

    // Company 7 is not the session's company, which shows that the parameter is looked up by the
    // code passed in.
    QCOMPARE(data.readImprimiDataEmissao(7.0), imprimir);
}

void tst_PhStatements::relatorioColumns() {
    Plant p;
    p.f.parameters(p.co, 0, 0, QStringLiteral("Medir no lombo"));
    // The optional number 12 takes the place of the code in DESCRICAO_CAMARA, which reads "12 -
    // Resfriamento", while CODIGO_CAMARA remains 5. Without that number the code itself is
    // printed, as in chambers().
    const qint64 ch = p.f.chamber(5, QStringLiteral("Resfriamento"), 12);
    const qint64 worker = p.f.employee(321, QStringLiteral("José da Silva"));
    // Closing and opening times are left to the fixture: 20:00 on the slaughter day and 8:30 on
    // the next. That gives 4 hours up to midnight and 8 hours 30 after it, the "12:30" expected in
    // TOTAL_HORAS.
    const qint64 op = p.f.opening(ch, p.line, Day, 1, worker);
    const qint64 lot = p.f.lot(p.co, 12, p.ue, Day);
    // 15 half carcasses: seven animals and a lone half.
    for (int seq = 1; seq <= 7; ++seq)
        p.animalWithHalves(op, lot, seq);
    // The lone half makes the count uneven: 7 animals x 2 + 1 = 15 halves, and 15 / 2 = 7.5 heads.
    // A statement that counted animals would give 8, and one that divided whole numbers would give
    // 7.
    p.f.half(op, p.f.animal(lot, 8), 1, 5.7);

    ClientDataSet& r = p.report(p.filter());

    QCOMPARE(r.recordCount(), 1);
    // Pins the number of columns, so one added to or dropped from the statement shows up here even
    // if no check below names it.
    QCOMPARE(r.fieldCount(), 33);
    QCOMPARE(r.value(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")), QVariant(double(op)));
    QCOMPARE(r.value(QStringLiteral("ID_CAMARA")), QVariant(double(ch)));
    QCOMPARE(r.value(QStringLiteral("DATA_ABATE")).toDateTime(), QDateTime(Day, QTime(0, 0)));
    QCOMPARE(r.value(QStringLiteral("DATA_FECHAMENTO_CAMARA")).toDateTime(), QDateTime(Day, QTime(20, 0)));
    QCOMPARE(r.value(QStringLiteral("DATA_ABERTURA_CAMARA")).toDateTime(),
             QDateTime(Day.addDays(1), QTime(8, 30)));
    QCOMPARE(r.text(QStringLiteral("MATURACAO")), QStringLiteral("1"));
    QCOMPARE(r.text(QStringLiteral("SIF")),
             QStringLiteral("Serviço de Inspeção Federal - 4321 - Unidade Teste"));
    QCOMPARE(r.text(QStringLiteral("DESCRICAO_LINHA")), QStringLiteral("Linha Bovinos"));
    QCOMPARE(r.value(QStringLiteral("CODIGO_CAMARA")), QVariant(5.0));
    QCOMPARE(r.text(QStringLiteral("DESCRICAO_CAMARA")), QStringLiteral("12 - Resfriamento"));
    QCOMPARE(r.value(QStringLiteral("CODIGO_ENTIDADE")), QVariant(321.0));
    QCOMPARE(r.text(QStringLiteral("NOME_ENTIDADE")), QStringLiteral("José da Silva"));
    QCOMPARE(r.text(QStringLiteral("USUARIO")), TestDatabase::DefaultUser.name);
    QCOMPARE(r.text(QStringLiteral("TOTAL_HORAS")), QStringLiteral("12:30"));
    QCOMPARE(r.text(QStringLiteral("DESC_MATURACA")), QStringLiteral("MATURAÇÃO"));
    QCOMPARE(r.text(QStringLiteral("SITUACAO_FILTRO")), QStringLiteral("Todas"));
    QCOMPARE(r.text(QStringLiteral("OBSERVACAO_CHECAGEM_PH")), QStringLiteral("Medir no lombo"));
    QCOMPARE(r.value(QStringLiteral("TOTAL_CABECAS_CAMARA")), QVariant(7.5));
}

void tst_PhStatements::situacao_data() {
    QTest::addColumn<int>("situation");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("sequences"); // slaughter sequences listed, in order
    QTest::addColumn<double>("heads");
    // Situations 0 and 1 select the results EX and RC, and 2 lets everything through. A value
    // outside these, such as 3, lists nothing although its caption would be "Todas"; that row
    // stops at the empty report, before its caption and heads are compared.
    QTest::newRow("Conforme") << 0 << QStringLiteral("Conforme") << QList<int>{1} << 1.0;
    QTest::newRow("Não Conforme") << 1 << QStringLiteral("Não Conforme") << QList<int>{2} << 1.0;
    QTest::newRow("Todas, the null result too") << 2 << QStringLiteral("Todas") << QList<int>{1, 2, 3} << 3.0;
    QTest::newRow("unknown situation") << 3 << QStringLiteral("Todas") << QList<int>{} << 0.0;
}

// The registration's result decides the situation; a null result passes only "Todas".
void tst_PhStatements::situacao() {
    QFETCH(int, situation);
    QFETCH(QString, caption);
    QFETCH(QList<int>, sequences);
    QFETCH(double, heads);
    Plant p;
    const qint64 op = p.f.opening(p.f.chamber(5, QStringLiteral("Resfriamento")), p.line, Day);
    const qint64 lot = p.f.lot(p.co, 12, p.ue, Day);
    // The three registrations differ in their result, while all six halves keep the default "EX".
    // If the filter read the half's result, "Conforme" would list three animals instead of one.
    p.animalWithHalves(op, lot, 1, QStringLiteral("EX"));
    p.animalWithHalves(op, lot, 2, QStringLiteral("RC"));
    p.animalWithHalves(op, lot, 3, QVariant());

    ClientDataSet& r = p.report(p.filter(situation));

    QCOMPARE(r.recordCount(), sequences.isEmpty() ? 0 : 1);
    // Q_Anomalias has to apply the same situation as the report: two rows for each animal that
    // passes, and none when the report is empty.
    QCOMPARE(anomaliaRows(p.data), 2 * int(sequences.size()));
    // With no opening in the report there is no current row for the statements below to follow.
    if (sequences.isEmpty())
        return;
    QCOMPARE(r.text(QStringLiteral("SITUACAO_FILTRO")), caption);
    QCOMPARE(r.value(QStringLiteral("TOTAL_CABECAS_CAMARA")).toDouble(), heads);
    p.data.openItensEtotal();
    QVariantList expected;
    // Once for half A and once for half B, since the item table has a row per half carcass.
    for (int seq : sequences)
        expected << double(seq) << double(seq);
    QCOMPARE(column(p.data.cds_RelatorioItem(), QStringLiteral("SEQUENCIAL")), expected);
    // QTDE_TOTAL carries the total of the whole opening on each row of the table, so the first row
    // is enough: 2 for one animal, 6 for three.
    QCOMPARE(column(p.data.CDS_Total(), QStringLiteral("QTDE_TOTAL")).value(0),
             QVariant(2.0 * sequences.size()));
    p.data.openLotes();
    // Up to three animals of lot 12 pass the filter, yet the lot is listed once.
    QCOMPARE(column(p.data.cds_lotes(), QStringLiteral("LOTE")), QVariantList{12});
}

void tst_PhStatements::sif_data() {
    QTest::addColumn<QVariant>("lineSif");
    QTest::addColumn<QVariant>("localProducao");
    QTest::addColumn<QVariant>("companySif");
    QTest::addColumn<QString>("sif");
    const QString prefix = QStringLiteral("Serviço de Inspeção Federal - ");
    const QVariant none;
    // Number and place are chosen separately. The line's SIF number is used only when the line
    // also names its site; otherwise the company's number is printed. The place is the line's site
    // if there is one, and the company's city and state if not.
    QTest::newRow("line SIF and site")
        << QVariant(QStringLiteral("4321")) << QVariant(QStringLiteral("Unidade Norte"))
        << QVariant(QStringLiteral("1234")) << prefix + QStringLiteral("4321 - Unidade Norte");
    QTest::newRow("line SIF without site: company SIF, city and state")
        << QVariant(QStringLiteral("4321")) << none << QVariant(QStringLiteral("1234"))
        << prefix + QStringLiteral("1234 - Cuiabá-MT");
    QTest::newRow("site without line SIF: company SIF")
        << none << QVariant(QStringLiteral("Unidade Norte")) << QVariant(QStringLiteral("1234"))
        << prefix + QStringLiteral("1234 - Unidade Norte");
    // A null number leaves its place empty and does not turn the whole text into null, so the
    // heading still ends in the city and state.
    QTest::newRow("no company SIF either") << none << none << none << prefix + QStringLiteral(" - Cuiabá-MT");
}

void tst_PhStatements::sif() {
    QFETCH(QVariant, lineSif);
    QFETCH(QVariant, localProducao);
    QFETCH(QVariant, companySif);
    QFETCH(QString, sif);
    Plant p;
    p.f.companySite(p.co, companySif, QStringLiteral("Cuiabá"), QStringLiteral("MT"));
    // Plant's own line was created with the fixture's SIF and site, so a second line is needed to
    // try other combinations, nulls included.
    const qint64 line = p.f.line(p.co, QStringLiteral("Linha Dois"), lineSif, localProducao);
    const qint64 op = p.f.opening(p.f.chamber(5, QStringLiteral("Resfriamento")), line, Day);
    p.animalWithHalves(op, p.f.lot(p.co, 12, p.ue, Day), 1);
    ReportFilter filter = p.filter();
    // The opening hangs on the second line. With the line that Plant put into the filter the
    // report would be empty.
    filter.lineId = static_cast<double>(line);

    QCOMPARE(p.report(filter).text(QStringLiteral("SIF")), sif);
}

void tst_PhStatements::maturacao_data() {
    QTest::addColumn<QVariant>("maturacao");
    QTest::addColumn<QString>("descMaturaca");
    QTest::addColumn<QString>("descricaoPh");
    QTest::addColumn<QString>("ph");
    // The plain limits 5.5 to 5.8 and the matured limits 5.6 to 6.2 have no number in common, so
    // the text in PH shows which pair the legend used.
    const QString plain = QStringLiteral(">= 5,50 E <= 5,80");
    const QString matured = QStringLiteral(">= 5,60 E <= 6,20");
    QTest::newRow("with maturation") << QVariant(1) << QStringLiteral("MATURAÇÃO")
                                     << QStringLiteral("pH Aceito Maturacao") << matured;
    QTest::newRow("without") << QVariant(0) << QStringLiteral("SEM MATURAÇÃO") << QStringLiteral("pH Aceito")
                             << plain;
    // The two statements test maturation from opposite sides. The heading says "MATURAÇÃO" for 1
    // alone, while the legend uses the plain limits for 0 alone. A null or a 2 therefore gives
    // "SEM MATURAÇÃO" next to the matured range.
    QTest::newRow("null: without in the heading, matured in the legend")
        << QVariant() << QStringLiteral("SEM MATURAÇÃO") << QStringLiteral("pH Aceito Maturacao") << matured;
    QTest::newRow("other value") << QVariant(2) << QStringLiteral("SEM MATURAÇÃO")
                                 << QStringLiteral("pH Aceito Maturacao") << matured;
}

void tst_PhStatements::maturacao() {
    QFETCH(QVariant, maturacao);
    QFETCH(QString, descMaturaca);
    QFETCH(QString, descricaoPh);
    QFETCH(QString, ph);
    Plant p;
    p.f.qualificationLimits(p.ue, 5.5, 5.8, 5.6, 6.2);
    const qint64 op = p.f.opening(p.f.chamber(5, QStringLiteral("Resfriamento")), p.line, Day, maturacao);
    p.animalWithHalves(op, p.f.lot(p.co, 12, p.ue, Day), 1);

    QCOMPARE(p.report(p.filter()).text(QStringLiteral("DESC_MATURACA")), descMaturaca);
    // The legend takes its qualifications from list 5. The test writes that list itself, so it can
    // open the legend without going through the item rows first. The opening is the single row on
    // which report() left cds_Relatorio.
    p.data.selectionLists().replaceTallies(PhRegisterData::ChaveLegenda, {QStringLiteral("UE")});
    p.data.openLegenda();
    QCOMPARE(p.data.CDS_Legenda().text(QStringLiteral("DESCRICAO_PH")), descricaoPh);
    QCOMPARE(p.data.CDS_Legenda().text(QStringLiteral("PH")), ph);
}

// Order by the text of number and description; one count per chamber description; only active
// cooling chambers; the employee and the company's parameters are optional.
void tst_PhStatements::chambers() {
    Plant p;
    // With the parameters row gone, and no employee given to the openings, both lookups find
    // nothing. The rows must remain, with null in NOME_ENTIDADE and OBSERVACAO_CHECAGEM_PH.
    p.f.removeParameters(p.co);
    const qint64 lot = p.f.lot(p.co, 12, p.ue, Day);
    const qint64 ten = p.f.chamber(10, QStringLiteral("Resfriamento"));
    const qint64 two = p.f.chamber(2, QStringLiteral("Resfriamento"));
    const qint64 three = p.f.chamber(3, QStringLiteral("Túnel"));
    const qint64 inactive = p.f.chamber(4, QStringLiteral("Antiga"), {}, 0);
    const qint64 freezer = p.f.chamber(6, QStringLiteral("Estocagem"), {}, 1, QStringLiteral("E"));
    const qint64 opTen = p.f.opening(ten, p.line, Day);
    // The chamber's two openings have the same description and the same times. They are expected
    // in the order of their keys, so this one comes before opTwoEarly because it is created first,
    // whatever the two names suggest.
    const qint64 opTwoLate = p.f.opening(two, p.line, Day);
    const qint64 opTwoEarly = p.f.opening(two, p.line, Day);
    const qint64 opThree = p.f.opening(three, p.line, Day);
    const qint64 otherDay = p.f.opening(three, p.line, Day.addDays(-1));
    int seq = 0;
    // opTen appears twice and so receives two animals, the others one each. "Resfriamento" then
    // has 2 + 1 + 1 = 4 heads and "Túnel" 1, because the opening of the day before must not add to
    // today's count.
    for (qint64 op : {opTen, opTen, opTwoLate, opTwoEarly, opThree, otherDay})
        p.animalWithHalves(op, lot, ++seq);
    // These two openings fit the line and the day and have animals. They drop out because one
    // chamber is inactive and the other has the type "E".
    p.animalWithHalves(p.f.opening(inactive, p.line, Day), lot, ++seq);
    p.animalWithHalves(p.f.opening(freezer, p.line, Day), lot, ++seq);

    ClientDataSet& r = p.report(p.filter());

    // The chamber number is compared as text, so "10" comes before "2". Sorting by the numeric
    // code would put chamber 10 last.
    QCOMPARE(texts(r, QStringLiteral("DESCRICAO_CAMARA")),
             (QStringList{QStringLiteral("10 - Resfriamento"), QStringLiteral("2 - Resfriamento"),
                          QStringLiteral("2 - Resfriamento"), QStringLiteral("3 - Túnel")}));
    QCOMPARE(column(r, QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")),
             (QVariantList{double(opTen), double(opTwoLate), double(opTwoEarly), double(opThree)}));
    // Chambers 10 and 2 share the description "Resfriamento": 4 animals between them.
    QCOMPARE(column(r, QStringLiteral("TOTAL_CABECAS_CAMARA")), (QVariantList{4.0, 4.0, 4.0, 1.0}));
    QCOMPARE(column(r, QStringLiteral("NOME_ENTIDADE")), (QVariantList{{}, {}, {}, {}}));
    QCOMPARE(column(r, QStringLiteral("OBSERVACAO_CHECAGEM_PH")), (QVariantList{{}, {}, {}, {}}));
}

void tst_PhStatements::listClauses_data() {
    // Chamber 5 holds an animal of lot 12 (UE), chamber 7 one of lot 15 (BR).
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("flag"); // -1: as buildFiltros sets it
    QTest::addColumn<QList<int>>("chambers");
    // Flag 0 ignores the list, 1 applies it, and any other value finds nothing. With -1 the test
    // keeps the flag from buildFiltros: 0 for an empty list and 1 for a filled one.
    QTest::newRow("no lists") << QString() << QStringList{} << -1 << QList<int>{5, 7};
    QTest::newRow("chamber") << QStringLiteral("camara") << QStringList{QStringLiteral("7")} << -1
                             << QList<int>{7};
    // A value held twice in a list must not double the rows or the head count, as joining the list
    // to the halves would.
    QTest::newRow("chamber twice") << QStringLiteral("camara")
                                   << QStringList{QStringLiteral("7"), QStringLiteral("7")} << -1
                                   << QList<int>{7};
    QTest::newRow("chamber list, flag 0")
        << QStringLiteral("camara") << QStringList{QStringLiteral("7")} << 0 << QList<int>{5, 7};
    QTest::newRow("chamber flag 2") << QStringLiteral("camara") << QStringList{QStringLiteral("7")} << 2
                                    << QList<int>{};
    // An empty list normally comes with flag 0. Forcing the flag to 1 shows that the list is then
    // applied as it stands, and nothing is in it.
    QTest::newRow("chamber flag 1, empty list")
        << QStringLiteral("camara") << QStringList{} << 1 << QList<int>{};
    QTest::newRow("lot") << QStringLiteral("lote") << QStringList{QStringLiteral("12")} << -1
                         << QList<int>{5};
    QTest::newRow("lot twice") << QStringLiteral("lote")
                               << QStringList{QStringLiteral("12"), QStringLiteral("12")} << -1
                               << QList<int>{5};
    QTest::newRow("lot flag 2") << QStringLiteral("lote") << QStringList{QStringLiteral("12")} << 2
                                << QList<int>{};
    QTest::newRow("qualification") << QStringLiteral("procedencia") << QStringList{QStringLiteral("BR")} << -1
                                   << QList<int>{7};
    QTest::newRow("qualification twice")
        << QStringLiteral("procedencia") << QStringList{QStringLiteral("BR"), QStringLiteral("BR")} << -1
        << QList<int>{7};
    // Qualifications are compared exactly as entered: " BR" with a leading blank is not trimmed
    // and matches no animal.
    QTest::newRow("qualification with a blank")
        << QStringLiteral("procedencia") << QStringList{QStringLiteral(" BR")} << -1 << QList<int>{};
    QTest::newRow("qualification flag 2")
        << QStringLiteral("procedencia") << QStringList{QStringLiteral("BR")} << 2 << QList<int>{};
}

// The chamber, lot and qualification lists with their flags, in the report and in the statements
// of one opening.
void tst_PhStatements::listClauses() {
    QFETCH(QString, list);
    QFETCH(QStringList, values);
    QFETCH(int, flag);
    QFETCH(QList<int>, chambers);
    Plant p;
    const qint64 five = p.f.opening(p.f.chamber(5, QStringLiteral("Cinco")), p.line, Day);
    const qint64 seven = p.f.opening(p.f.chamber(7, QStringLiteral("Sete")), p.line, Day);
    p.animalWithHalves(five, p.f.lot(p.co, 12, p.ue, Day), 1);
    // The two animals differ in chamber, lot and qualification alike, so whichever list a row of
    // data fills, it can tell one from the other.
    p.animalWithHalves(seven, p.f.lot(p.co, 15, p.br, Day), 2);

    ReportFilter filter = p.filter();
    for (const QString& value : values) {
        if (list == QLatin1String("camara"))
            filter.chambers << value.toLongLong();
        else if (list == QLatin1String("lote"))
            filter.lots << value.toLongLong();
        else
            filter.qualifications << value;
    }
    p.data.buildFiltros(filter);
    if (flag >= 0) {
        // The flag has to be changed after buildFiltros, which sets it from the lists, and before
        // openRelatorio, which reads it. For the same reason the test does not use report(), which
        // would run buildFiltros again and undo the change.
        PhRegisterData::FilterLists lists = p.data.filterLists();
        int& target = list == QLatin1String("camara") ? lists.filtrarCamara
                      : list == QLatin1String("lote") ? lists.filtrarLote
                                                      : lists.filtrarProcedencia;
        target = flag;
        p.data.setFilterLists(lists);
    }
    p.data.openRelatorio(filter);

    ClientDataSet& r = p.data.cds_Relatorio();
    QVariantList expected;
    for (int code : chambers)
        expected << double(code);
    QCOMPARE(column(r, QStringLiteral("CODIGO_CAMARA")), expected);
    // Each chamber holds one animal with both halves, which makes 1 head, also where the list
    // holds its value twice.
    QCOMPARE(column(r, QStringLiteral("TOTAL_CABECAS_CAMARA")), QVariantList(chambers.size(), 1.0));
    QCOMPARE(anomaliaRows(p.data), 2 * int(chambers.size()));
    // The statements of one opening read the same lists and flags as the report. For each opening
    // the report shows, they must find the same animal: two item rows, a total of 2 and one lot.
    // Where no chamber is expected the loop does not run.
    for (r.first(); !r.eof(); r.next()) {
        p.data.openItensEtotal();
        p.data.openLotes();
        QCOMPARE(p.data.cds_RelatorioItem().recordCount(), 2);
        QCOMPARE(p.data.CDS_Total().value(QStringLiteral("QTDE_TOTAL")), QVariant(2.0));
        QCOMPARE(p.data.cds_lotes().recordCount(), 1);
    }
}

// Q_Relatorio qualifies half B as half A; the statements of one opening and Q_Anomalias use half
// B's own qualification.
void tst_PhStatements::halfBQualification() {
    Plant p;
    const qint64 five = p.f.opening(p.f.chamber(5, QStringLiteral("Cinco")), p.line, Day);
    const qint64 seven = p.f.opening(p.f.chamber(7, QStringLiteral("Sete")), p.line, Day);
    const qint64 lotUe = p.f.lot(p.co, 12, p.ue, Day);
    const qint64 lotBr = p.f.lot(p.co, 15, p.br, Day);
    p.animalWithHalves(five, lotUe, 1);
    // The last argument is half B's own qualification, UE, while half A has the BR of lot 15. This
    // animal shares chamber 5 with one that is UE in both halves, and the next one is alone in
    // chamber 7.
    const qint64 ownB = p.f.animal(lotBr, 2, QStringLiteral("EX"), {}, p.ue);
    p.f.half(five, ownB, 1, 5.7);
    p.f.half(five, ownB, 2, 5.7);
    const qint64 onlyB = p.f.animal(lotBr, 3, QStringLiteral("EX"), {}, p.ue);
    p.f.half(seven, onlyB, 1, 5.7);
    p.f.half(seven, onlyB, 2, 5.7);
    ReportFilter filter = p.filter();
    filter.qualifications = QStringList{QStringLiteral("UE")};

    ClientDataSet& r = p.report(filter);

    // Read by half A, animals 2 and 3 are BR in both halves. Chamber 7 is left out, and chamber 5
    // counts animal 1 alone, 1 head.
    QCOMPARE(column(r, QStringLiteral("CODIGO_CAMARA")), QVariantList{5.0});
    QCOMPARE(r.value(QStringLiteral("TOTAL_CABECAS_CAMARA")), QVariant(1.0));
    p.data.openItensEtotal();
    ClientDataSet& items = p.data.cds_RelatorioItem();
    // Here half 2-B passes by its own UE while 2-A does not, so chamber 5 prints 3 halves under a
    // heading that says 1 head. Lot 15 is listed as well because of that half.
    QCOMPARE(texts(items, QStringLiteral("SEQUENCIA_ABATE")),
             (QStringList{QStringLiteral("1-A"), QStringLiteral("1-B"), QStringLiteral("2-B")}));
    QCOMPARE(texts(items, QStringLiteral("PROCEDENCIA")), QStringList(3, QStringLiteral("UE")));
    QCOMPARE(p.data.CDS_Total().value(QStringLiteral("QTDE_TOTAL")), QVariant(3.0));
    p.data.openLotes();
    QCOMPARE(column(p.data.cds_lotes(), QStringLiteral("LOTE")), (QVariantList{12, 15}));
    QStringList siglas;
    p.data.readAnomalias([&siglas](const QString& sigla, const QVariant&) { siglas << sigla; });
    // The four rows are 1-A, 1-B, 2-B and 3-B. The last one is in chamber 7, so Q_Anomalias
    // returns a half whose opening is not in the report.
    QCOMPARE(siglas, QStringList(4, QStringLiteral("UE")));
}

void tst_PhStatements::items_data() {
    QTest::addColumn<int>("utilizaDesclassificacaoBanda");
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<QStringList>("anomalias");
    // Rows in lot, sequence, half order: 8-A, 8-B (lot 3), 5-A, 5-B, 42-A, 42-B (lot 12).
    const QString none = QStringLiteral("<null>");
    const QString rendering = QStringLiteral("Contusão grave");
    // With parameter 1 each half shows its own data. Animal 42 conforms to UE and BR in half A and
    // to UE in half B, and its codes stay apart: 3 and 7 in A, 9 in B.
    QTest::newRow("results per half")
        << 1 << QStringList{QStringLiteral("BR"),     QStringLiteral("UE"), rendering, rendering,
                            QStringLiteral("UE, BR"), QStringLiteral("UE")}
        << QStringList{none, none, none, none, QStringLiteral("3,7"), QStringLiteral("9")};
    // With parameter 0 both halves print the same. Qualifications are kept when both halves have
    // them, so 42 shows UE, and 8, with BR in A and UE in B, shows null. Anomaly codes are
    // gathered from both halves: 3 and 7 with 9 give "3,7,9". The typification text of animal 5
    // does not depend on the parameter.
    QTest::newRow("results of the whole carcass")
        << 0 << QStringList{none, none, rendering, rendering, QStringLiteral("UE"), QStringLiteral("UE")}
        << QStringList{none, none, none, none, QStringLiteral("3,7,9"), QStringLiteral("3,7,9")};
}

void tst_PhStatements::items() {
    QFETCH(int, utilizaDesclassificacaoBanda);
    QFETCH(QStringList, status);
    QFETCH(QStringList, anomalias);
    Plant p;
    p.f.parameters(p.co, utilizaDesclassificacaoBanda);
    const qint64 ch = p.f.chamber(5, QStringLiteral("Resfriamento"), 12);
    const qint64 op = p.f.opening(ch, p.line, Day);
    // Lot 12 is created before lot 3 and animal 42 before animal 5, so the expected order has to
    // come from the statement.
    const qint64 lot12 = p.f.lot(p.co, 12, p.ue, Day);
    const qint64 lot3 = p.f.lot(p.co, 3, p.br, Day);
    const qint64 a42 = p.animalWithHalves(op, lot12, 42);
    // Gives animal 42 the day number 7. The other animals keep the fixture's number, 900000 plus
    // their sequence.
    p.f.animalDay(a42, 7);
    p.f.conformsTo(a42, Fixture::HalfA, p.ue);
    p.f.conformsTo(a42, Fixture::HalfA, p.br);
    p.f.conformsTo(a42, Fixture::HalfB, p.ue);
    // Code 7 is recorded before 3, but the printed list is in ascending order, "3,7".
    p.f.anomaly(a42, Fixture::HalfA, 7);
    p.f.anomaly(a42, Fixture::HalfA, 3);
    p.f.anomaly(a42, Fixture::HalfB, 9);
    // Recorded with "ABATE" instead of the default used for the other codes. It appears in neither
    // expected list.
    p.f.anomaly(a42, Fixture::HalfB, 4, QStringLiteral("ABATE"));
    const qint64 a5 = p.animalWithHalves(op, lot12, 5);
    // A typification with this description takes the place of the qualifications in STATUS, for
    // both halves.
    p.f.animalTypification(a5, p.f.typification(1, QStringLiteral("Contusão grave")));
    const qint64 a8 = p.f.animal(lot3, 8, QStringLiteral("EX"), {}, p.ue);
    // Half 2 is recorded first, yet 8-A must print before 8-B. The negative reading checks that
    // the sign survives, and the null result on the next line that STATUS1 stays null instead of
    // taking the registration's "EX".
    p.f.half(op, a8, 2, -0.5, QStringLiteral("RC"));
    p.f.half(op, a8, 1, 6.1, QVariant());
    p.f.conformsTo(a8, Fixture::HalfA, p.br);
    p.f.conformsTo(a8, Fixture::HalfB, p.ue);
    p.report(p.filter());

    p.data.openItensEtotal();

    ClientDataSet& items = p.data.cds_RelatorioItem();
    // The item table's columns are pinned by number as well, as the report's are in
    // relatorioColumns().
    QCOMPARE(items.fieldCount(), 14);
    QCOMPARE(column(items, QStringLiteral("ID_CAMARA")), QVariantList(6, double(ch)));
    QCOMPARE(column(items, QStringLiteral("CODIGO_CAMARA")), QVariantList(6, 5.0));
    QCOMPARE(texts(items, QStringLiteral("DESCRICAO_CAMARA")),
             QStringList(6, QStringLiteral("12 - Resfriamento")));
    // Lot and sequence sort as numbers, 3 before 12 and 5 before 42. Sorted as text both pairs
    // would be reversed, as happens with the chamber numbers of the report.
    QCOMPARE(column(items, QStringLiteral("LOTE")), (QVariantList{3, 3, 12, 12, 12, 12}));
    QCOMPARE(column(items, QStringLiteral("SEQUENCIAL")), (QVariantList{8.0, 8.0, 5.0, 5.0, 42.0, 42.0}));
    QCOMPARE(texts(items, QStringLiteral("BANDA")),
             (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("B"),
                          QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(texts(items, QStringLiteral("NUMERO_DIA")),
             (QStringList{QStringLiteral("900008"), QStringLiteral("900008"), QStringLiteral("900005"),
                          QStringLiteral("900005"), QStringLiteral("7"), QStringLiteral("7")}));
    QCOMPARE(column(items, QStringLiteral("VALOR_PH")), (QVariantList{6.1, -0.5, 5.8, 5.9, 5.8, 5.9}));
    QCOMPARE(texts(items, QStringLiteral("STATUS1")),
             (QStringList{QStringLiteral("<null>"), QStringLiteral("RC"), QStringLiteral("EX"),
                          QStringLiteral("EX"), QStringLiteral("EX"), QStringLiteral("EX")}));
    QCOMPARE(texts(items, QStringLiteral("STATUS")), status);
    QCOMPARE(texts(items, QStringLiteral("SEQUENCIA_ABATE")),
             (QStringList{QStringLiteral("8-A"), QStringLiteral("8-B"), QStringLiteral("5-A"),
                          QStringLiteral("5-B"), QStringLiteral("42-A"), QStringLiteral("42-B")}));
    QCOMPARE(texts(items, QStringLiteral("CLASSIFICACAO_RASTREABILIDADE")),
             QStringList(6, QStringLiteral("R")));
    // Each half shows its own qualification: 8-A has the BR of its lot, 8-B the UE that was given
    // for half B.
    QCOMPARE(texts(items, QStringLiteral("PROCEDENCIA")),
             (QStringList{QStringLiteral("BR"), QStringLiteral("UE"), QStringLiteral("UE"),
                          QStringLiteral("UE"), QStringLiteral("UE"), QStringLiteral("UE")}));
    QCOMPARE(texts(items, QStringLiteral("ANOMALIAS")), anomalias);
}

// Without a typification row a registration has no item rows but is counted, and Q_Total says how
// many of its counts those are; its codes are not among the report's. Without the parameters row
// of its company it prints, with the results of the whole carcass. Its lot is listed either way.
void tst_PhStatements::missingTypificationOrParameters() {
    Plant p;
    p.f.parameters(p.co, 1); // the line's company keeps results per half
    const qint64 other = p.f.company(2);
    p.f.removeParameters(other);
    const qint64 op = p.f.opening(p.f.chamber(5, QStringLiteral("Resfriamento")), p.line, Day);
    p.animalWithHalves(op, p.f.lot(p.co, 12, p.ue, Day), 1);
    const qint64 untyped = p.animalWithHalves(op, p.f.lot(p.co, 13, p.ue, Day), 2);
    // No typification with the key 999 exists. The join finds nothing, and both halves of this
    // animal lose their item rows.
    p.f.animalTypification(untyped, 999);
    p.f.anomaly(untyped, Fixture::HalfA, 3);
    // This animal hangs in the same opening and line, but its lot belongs to the company without
    // parameters. The value 1 of the line's company must not be applied to it.
    const qint64 unparametrised = p.animalWithHalves(op, p.f.lot(other, 14, p.ue, Day), 3);
    p.f.anomaly(unparametrised, Fixture::HalfA, 5);
    p.f.anomaly(unparametrised, Fixture::HalfB, 6);

    ClientDataSet& r = p.report(p.filter());
    // All three animals count in the heading, including the one that has no item rows.
    QCOMPARE(r.value(QStringLiteral("TOTAL_CABECAS_CAMARA")), QVariant(3.0));
    p.data.openItensEtotal();
    p.data.openLotes();

    ClientDataSet& items = p.data.cds_RelatorioItem();
    // Animal 2 is absent. Animal 3 is handled as with parameter 0, so the code 5 of half A and the
    // code 6 of half B appear on both its rows.
    QCOMPARE(column(items, QStringLiteral("SEQUENCIAL")), (QVariantList{1.0, 1.0, 3.0, 3.0}));
    const QString none = QStringLiteral("<null>");
    QCOMPARE(texts(items, QStringLiteral("ANOMALIAS")),
             (QStringList{none, none, QStringLiteral("5,6"), QStringLiteral("5,6")}));
    ClientDataSet& total = p.data.CDS_Total();
    QCOMPARE(total.value(QStringLiteral("QTDE_TOTAL")), QVariant(6.0));
    double semTipificacao = 0;
    // SEM_TIPIFICACAO belongs to its own row of the totals and has to be added up, unlike
    // QTDE_TOTAL, which repeats the total of the opening. The sum of 2 is the two halves of animal
    // 2.
    for (const QVariant& count : column(total, QStringLiteral("SEM_TIPIFICACAO")))
        semTipificacao += count.toDouble();
    QCOMPARE(semTipificacao, 2.0);
    QCOMPARE(column(p.data.cds_lotes(), QStringLiteral("LOTE")), (QVariantList{12, 13, 14}));
    QStringList codes;
    p.data.readAnomalias([&codes](const QString&, const QVariant& anomalias) {
        codes << (anomalias.isNull() ? QStringLiteral("<null>") : anomalias.toString());
    });
    // The test does not depend on the order in which readAnomalias delivers its rows. Sorted as
    // text, "5,6" comes before "<null>". The code 3 of animal 2 must not be among them.
    codes.sort();
    QCOMPARE(codes, (QStringList{QStringLiteral("5,6"), QStringLiteral("5,6"), none, none}));
}

// Counts by the half's own result, while the situation filter reads the registration's result.
void tst_PhStatements::total() {
    Plant p;
    const qint64 op = p.f.opening(p.f.chamber(5, QStringLiteral("Resfriamento")), p.line, Day);
    const qint64 other = p.f.opening(p.f.chamber(7, QStringLiteral("Outra")), p.line, Day);
    const qint64 lot = p.f.lot(p.co, 12, p.ue, Day);
    const qint64 approved = p.animalWithHalves(op, lot, 1);
    p.f.conformsTo(approved, Fixture::HalfA, p.ue);
    p.f.conformsTo(approved, Fixture::HalfB, p.ue);
    p.f.half(op, approved, 1, 5.8); // the same half recorded twice counts once
    // The registration passes "Conforme" with "EX", but half A has "RC" and half B no result. The
    // animal is therefore kept by the filter and rejected in the count.
    const qint64 mixed = p.f.animal(lot, 2, QStringLiteral("EX"));
    p.f.half(op, mixed, 1, 6.3, QStringLiteral("RC"));
    p.f.half(op, mixed, 2, 6.4, QVariant());
    p.animalWithHalves(op, lot, 3, QStringLiteral("RC"), QStringLiteral("RC"));
    p.animalWithHalves(other, lot, 4); // another opening counts apart

    for (int situation : {ReportFilter::Todas, ReportFilter::Conforme}) {
        ClientDataSet& r = p.report(p.filter(situation));
        // The report holds two openings and CDS_Total covers the current one, so the table has to
        // be put on the right row after each report().
        goToOpening(p.data, op);
        p.data.openItensEtotal();

        QStringList rows;
        ClientDataSet& total = p.data.CDS_Total();
        QCOMPARE(total.fieldCount(), 5);
        // Turns each row into "status|situation|quantity|total|without typification". Sorting
        // those texts makes the comparison independent of the order of the rows.
        for (total.first(); !total.eof(); total.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(total.text(QStringLiteral("STATUS")), total.text(QStringLiteral("SITUACAO")))
                        .arg(total.value(QStringLiteral("QUANTIDADE")).toDouble())
                        .arg(total.value(QStringLiteral("QTDE_TOTAL")).toDouble())
                        .arg(total.value(QStringLiteral("SEM_TIPIFICACAO")).toDouble());
        rows.sort();
        const QString approvedRow = QStringLiteral("UE|Número de Carcaças Aprovadas:|2|%1|0");
        // QString::arg replaces the lowest marker still in the text. The first arg below therefore
        // fills %1, the opening's total, and the second fills %2, the quantity of the row.
        const QString rejectedRow = QStringLiteral("|Número de Carcaças Reprovadas:|%2|%1|0");
        if (situation == ReportFilter::Todas) {
            // Six halves in all: 2 approved (animal 1), 3 with "RC" (2-A, 3-A, 3-B) and 1 without
            // a result (2-B). Rejected halves are grouped by result, hence two rows. The repeated
            // recording of 1-A would otherwise make the total 7.
            QCOMPARE(rows,
                     (QStringList{approvedRow.arg(6), rejectedRow.arg(6).arg(1), rejectedRow.arg(6).arg(3)}));
        } else {
            // Animal 2 passes "Conforme" by its registration, but its halves are rejected.
            QCOMPARE(rows,
                     (QStringList{approvedRow.arg(4), rejectedRow.arg(4).arg(1), rejectedRow.arg(4).arg(1)}));
            QCOMPARE(r.text(QStringLiteral("SITUACAO_FILTRO")), QStringLiteral("Conforme"));
        }
    }
}

void tst_PhStatements::legenda_data() {
    QTest::addColumn<QVariant>("minimo");
    QTest::addColumn<QVariant>("limite");
    QTest::addColumn<QVariant>("ph");
    const QVariant none;
    // Numbers have two decimals after a comma and a dot between thousands, whatever the limits
    // are. A limit that is null drops out together with its sign and the "E".
    QTest::newRow("both limits") << QVariant(5.8) << QVariant(6.0)
                                 << QVariant(QStringLiteral(">= 5,80 E <= 6,00"));
    QTest::newRow("minimum only") << QVariant(5.8) << none << QVariant(QStringLiteral(">= 5,80"));
    QTest::newRow("maximum only, grouped")
        << none << QVariant(1234.5) << QVariant(QStringLiteral("<= 1.234,50"));
    // Without either limit the text is null, not empty.
    QTest::newRow("no limits") << none << none << none;
    // The number format prints no zero before the comma, so 0.5 comes out as ",50".
    QTest::newRow("below one") << QVariant(0.5) << QVariant(7.0)
                               << QVariant(QStringLiteral(">= ,50 E <= 7,00"));
}

// The range text of a legend row, plain (maturation 0) and matured (maturation 1).
void tst_PhStatements::legenda() {
    QFETCH(QVariant, minimo);
    QFETCH(QVariant, limite);
    QFETCH(QVariant, ph);
    Plant p;
    // The plain and the matured pair get the same values, so one expected text serves both
    // openings in the loop below.
    p.f.qualificationLimits(p.ue, minimo, limite, minimo, limite);
    const qint64 plain = p.f.opening(p.f.chamber(5, QStringLiteral("Cinco")), p.line, Day, 0);
    const qint64 matured = p.f.opening(p.f.chamber(7, QStringLiteral("Sete")), p.line, Day, 1);
    const qint64 lot = p.f.lot(p.co, 12, p.ue, Day);
    p.animalWithHalves(plain, lot, 1);
    p.animalWithHalves(matured, lot, 2);
    p.report(p.filter());
    // UE is in the list twice, as when two printed halves had it. The legend must still have one
    // row for it.
    p.data.selectionLists().replaceTallies(PhRegisterData::ChaveLegenda,
                                           {QStringLiteral("UE"), QStringLiteral("UE")});

    for (qint64 op : {plain, matured}) {
        goToOpening(p.data, op);
        p.data.openLegenda();
        ClientDataSet& legend = p.data.CDS_Legenda();
        QCOMPARE(legend.recordCount(), 1);
        QCOMPARE(legend.value(QStringLiteral("PH")), ph);
        QCOMPARE(legend.text(QStringLiteral("DESCRICAO")), QStringLiteral("UE - Habilitação UE"));
        // The limit columns hold the bare numbers next to the formatted text. A null limit stays
        // null here too and does not become 0.
        QCOMPARE(legend.value(QStringLiteral("MINIMO_PH")),
                 minimo.isNull() ? QVariant() : QVariant(minimo.toDouble()));
        QCOMPARE(legend.value(QStringLiteral("LIMITE_PH_MATURADO")),
                 limite.isNull() ? QVariant() : QVariant(limite.toDouble()));
    }
}

// Only qualifications of list 5 with a traceability class enter; one row per qualification, by class.
void tst_PhStatements::legendaSelection() {
    Plant p;
    const qint64 sh = p.f.qualification(QStringLiteral("SH"));
    const qint64 noClass = p.f.qualification(QStringLiteral("NC"));
    p.f.qualificationClass(p.ue, QStringLiteral("U"));
    p.f.qualificationClass(p.br, QStringLiteral("B"));
    p.f.qualificationClass(noClass, QVariant());
    const qint64 op = p.f.opening(p.f.chamber(5, QStringLiteral("Cinco")), p.line, Day);
    const qint64 other = p.f.opening(p.f.chamber(7, QStringLiteral("Sete")), p.line, Day);
    int seq = 0;
    // Creates a lot and an animal for each entry, so UE comes from two lots of the same opening.
    // SH will not be in the list, and NC is in it but has no class.
    for (qint64 qualification : {p.ue, p.ue, p.br, sh, noClass}) {
        ++seq;
        p.animalWithHalves(op, p.f.lot(p.co, seq, qualification, Day), seq);
    }
    // OT is in the list, but its animal hangs in the other opening. It shows that the legend is
    // limited to the opening on which the report stands.
    const qint64 otherOnly = p.f.qualification(QStringLiteral("OT"));
    p.animalWithHalves(other, p.f.lot(p.co, 9, otherOnly, Day), 9);
    p.report(p.filter());
    p.data.selectionLists().replaceTallies(
        PhRegisterData::ChaveLegenda,
        {QStringLiteral("UE"), QStringLiteral("BR"), QStringLiteral("NC"), QStringLiteral("OT")});
    goToOpening(p.data, op);

    p.data.openLegenda();

    // The classes set above put BR ("B") before UE ("U"), although UE has the lower key and comes
    // first in the list.
    QCOMPARE(texts(p.data.CDS_Legenda(), QStringLiteral("DESCRICAO")),
             (QStringList{QStringLiteral("BR - Habilitação BR"), QStringLiteral("UE - Habilitação UE")}));
}

// Q_Anomalias: one row per half carcass of the whole report, with every anomaly code of the half,
// as its printed row holds them.
void tst_PhStatements::anomalias() {
    Plant p;
    // Results per half, so the codes of one half do not spread to the other. Two of the four rows
    // expected below are null for that reason.
    p.f.parameters(p.co, 1);
    const qint64 lot = p.f.lot(p.co, 12, p.ue, Day);
    const qint64 five = p.f.opening(p.f.chamber(5, QStringLiteral("Cinco")), p.line, Day);
    const qint64 seven = p.f.opening(p.f.chamber(7, QStringLiteral("Sete")), p.line, Day);
    const qint64 many = p.animalWithHalves(five, lot, 1);
    // Fifteen codes of three digits make a text of 59 characters, 45 digits and 14 commas. Both
    // the callback and the printed row must carry it whole.
    for (int code = 101; code <= 115; ++code)
        p.f.anomaly(many, Fixture::HalfA, code);
    const qint64 b = p.animalWithHalves(seven, lot, 2);
    p.f.anomaly(b, Fixture::HalfB, 3);
    // Same line and lot, but opened for the next slaughter day, so its halves are not part of the
    // report.
    const qint64 notReported = p.f.opening(p.f.chamber(9, QStringLiteral("Nove")), p.line, Day.addDays(1));
    p.animalWithHalves(notReported, lot, 3);
    p.report(p.filter());

    QStringList rows;
    p.data.readAnomalias([&rows](const QString& sigla, const QVariant& anomalias) {
        rows << sigla + QLatin1Char('|') +
                    (anomalias.isNull() ? QStringLiteral("<null>") : anomalias.toString());
    });

    rows.sort();
    const QString fifteen = QStringLiteral("101,102,103,104,105,106,107,108,109,110,111,112,113,114,115");
    // Four halves: 1-A with the fifteen codes, 2-B with 3, and 1-B and 2-A without any.
    QCOMPARE(rows, (QStringList{QStringLiteral("UE|") + fifteen, QStringLiteral("UE|3"),
                                QStringLiteral("UE|<null>"), QStringLiteral("UE|<null>")}));
    goToOpening(p.data, five);
    p.data.openItensEtotal();
    // A freshly opened item table stands on its first row, which is half A of the animal with the
    // fifteen codes.
    QCOMPARE(p.data.cds_RelatorioItem().text(QStringLiteral("ANOMALIAS")), fifteen);
}

// qLegendaAnomalias: the codes of list 6 that name a reason, counted; text compared as a number.
void tst_PhStatements::legendaAnomalias() {
    Plant p;
    p.f.reason(3, QStringLiteral("Hematoma"));
    p.f.reason(7, QStringLiteral("Contusão"));
    p.f.reason(0, QStringLiteral("Código zero"));
    p.f.reason(11, QStringLiteral("Sem ocorrência"));
    // "3" and "03" are the same number and count together, giving 2 for reason 3, and the two
    // entries "7" give 2 for reason 7. Code 9 names no reason and is dropped, while reason 11 is
    // not in the list and gets no row with 0.
    p.data.selectionLists().replaceTallies(PhRegisterData::ChaveAnomalia,
                                           {QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("7"),
                                            QStringLiteral(""), QStringLiteral("03"), QStringLiteral("9")});

    p.data.openLegendaAnomalias();

    ClientDataSet& legend = p.data.cdsLegendaAnomalias();
    QCOMPARE(legend.fieldCount(), 3);
    QCOMPARE(column(legend, QStringLiteral("CODIGO")), (QVariantList{3.0, 7.0}));
    QCOMPARE(texts(legend, QStringLiteral("DESCRICAO")),
             (QStringList{QStringLiteral("Hematoma"), QStringLiteral("Contusão")}));
    QCOMPARE(column(legend, QStringLiteral("QTDE")), (QVariantList{2.0, 2.0}));

    // An empty tally replaces the list as a whole, so the earlier codes are gone. The reference
    // legend still shows the same table after it is opened again.
    p.data.selectionLists().replaceTallies(PhRegisterData::ChaveAnomalia, {});
    p.data.openLegendaAnomalias();
    QCOMPARE(legend.recordCount(), 0);
}

// The filter window's lookups leave out what the list already holds.
void tst_PhStatements::lookups() {
    Plant p;
    const qint64 two = p.f.company(2);
    // Created with the kind "E" in place of the default, which keeps it out of the lookup even
    // though the list does not hold it.
    p.f.qualification(QStringLiteral("EX"), QStringLiteral("E"));
    const qint64 sh = p.f.qualification(QStringLiteral("SH"));
    // Of these lots 12 and 15 remain: 13 is already in the list, 14 is of the day before, and 16
    // belongs to company 2. Lot 15 goes in first, so the ascending order is the statement's.
    p.f.lot(p.co, 15, p.ue, Day);
    p.f.lot(p.co, 12, p.ue, Day);
    p.f.lot(p.co, 13, p.ue, Day);
    p.f.lot(p.co, 14, p.ue, Day.addDays(-1));
    p.f.lot(two, 16, p.ue, Day);
    // Chambers 3 and 7 remain: 5 is already in the list, 9 has its address in company 2, and 11
    // was opened for the next day. Chamber 13 below has no address at all.
    for (qint64 code : {7, 3, 5, 9, 11}) {
        const qint64 ch = p.f.chamber(code, QStringLiteral("Câmara %1").arg(code));
        p.f.chamberAddress(code == 9 ? two : p.co, ch);
        p.f.opening(ch, p.line, code == 11 ? Day.addDays(1) : Day);
    }
    p.f.opening(p.f.chamber(13, QStringLiteral("Sem endereço")), p.line, Day);
    p.data.selectionLists().replace(PhRegisterData::ChaveProcedencia, QStringList{QStringLiteral("BR")});
    p.data.selectionLists().replace(PhRegisterData::ChaveLote, QList<qint64>{13});
    // The chamber lookup has a key of its own, 1, apart from key 2, under which buildFiltros
    // writes the chambers of the filter.
    p.data.selectionLists().replace(PhRegisterData::ChavePesquisaCamara, QList<qint64>{5});

    // Runs a lookup statement by its name and gives each row as "column=value" cells. The column
    // names are part of the text, so a renamed heading fails the comparison as well.
    const auto rows = [&p](const QString& statement) {
        Query query(p.f.connection(), p.f.connection().sql(statement));
        // A statement that asks for the company is taken to ask for the day too, and both are
        // bound together; one without that parameter runs as it is.
        if (query.hasParameter(QStringLiteral("CODIGO_EMPRESA"))) {
            query.bind(QStringLiteral("CODIGO_EMPRESA"), double(p.co));
            query.bind(QStringLiteral("DATA_ABATE"), Day);
        }
        query.execute();
        QStringList result;
        while (query.next()) {
            QStringList cells;
            for (int c = 0; c < query.record().count(); ++c)
                cells << query.record().fieldName(c) + QLatin1Char('=') + query.value(c).toString();
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    };

    // BR is left out because the list holds it. SH follows UE, so the order is not alphabetical.
    QCOMPARE(rows(QStringLiteral("PesquisaDestino")),
             (QStringList{QStringLiteral("SEL=0|Destino=UE|Descrição=Habilitação UE|ATIVO=1"),
                          QStringLiteral("SEL=0|Destino=SH|Descrição=Habilitação SH|ATIVO=1")}));
    QCOMPARE(rows(QStringLiteral("PesquisaLote")),
             (QStringList{
                 QStringLiteral("SEL=0|Sequência=12|Propriedade Rural=( 12 )Pecuarista 12 - Fazenda 12"),
                 QStringLiteral("SEL=0|Sequência=15|Propriedade Rural=( 15 )Pecuarista 15 - Fazenda 15")}));
    QCOMPARE(rows(QStringLiteral("PesquisaCamara")),
             (QStringList{QStringLiteral("SEL=0|Código=3|Descrição=Câmara 3|ATIVO=1"),
                          QStringLiteral("SEL=0|Código=7|Descrição=Câmara 7|ATIVO=1")}));
    Q_UNUSED(sh);
}

// buildFiltros rewrites keys 2, 4 and 3 whole, with one delete per key and one insert per list.
void tst_PhStatements::filterLists() {
    Plant p;
    // The lot list is cleared by buildFiltros even though the new filter has no lots. The entry
    // under key 1, written on the next line, has to survive because that key is not one of the
    // three.
    p.data.selectionLists().replace(PhRegisterData::ChaveLote, QList<qint64>{99});
    p.data.selectionLists().replace(PhRegisterData::ChavePesquisaCamara, QList<qint64>{1});
    ReportFilter filter = p.filter();
    // The repeated 5 and the blank before "UE" must reach the table and the heading unchanged:
    // nothing is sorted, trimmed or made unique.
    filter.chambers = {5, 7, 5};
    filter.qualifications = {QStringLiteral(" UE"), QStringLiteral("BR")};
    // What an earlier filter's lists left is replaced, flag and heading.
    p.data.setFilterLists({0, 1, 0, QString(), QStringLiteral("99"), QString()});
    // Taken after the preparations, which run statements of their own, so the difference below is
    // the cost of buildFiltros alone.
    const quint64 before = p.f.connection().statementsExecuted();

    p.data.buildFiltros(filter);

    // Three deletes plus one insert each for the chambers and the qualifications. The empty lot
    // list needs no insert, and the three chambers share one.
    QCOMPARE(p.f.connection().statementsExecuted() - before, quint64(5));
    const PhRegisterData::FilterLists& lists = p.data.filterLists();
    QCOMPARE(lists.filtrarCamara, 1);
    QCOMPARE(lists.filtrarLote, 0);
    QCOMPARE(lists.filtrarProcedencia, 1);
    QCOMPARE(lists.listaCamaraFiltro, QStringLiteral("5, 7, 5"));
    // An empty list prints "<Todas>" as its heading, and the "99" set above must not remain.
    QCOMPARE(lists.listaLoteFiltro, QStringLiteral("<Todas>"));
    QCOMPARE(lists.listaProcedenciaFiltro, QStringLiteral(" UE, BR"));
    Query query(p.f.connection(),
                QStringLiteral("SELECT CHAVE, NUMERO, CARACTER FROM CLAUSULA_IN ORDER BY ROWID"));
    query.execute();
    QStringList rows;
    while (query.next())
        rows << QStringLiteral("%1|%2|%3")
                    .arg(query.value(0).toString(), query.value(1).toString(),
                         query.value(2).isNull() ? QStringLiteral("<null>") : query.value(2).toString());
    // Chambers fill NUMERO and leave CARACTER null; qualifications do the reverse, with the null
    // NUMERO printed as an empty cell. Ordering by ROWID shows the order in which the rows were
    // written.
    QCOMPARE(rows, (QStringList{QStringLiteral("1|1|<null>"), QStringLiteral("2|5|<null>"),
                                QStringLiteral("2|7|<null>"), QStringLiteral("2|5|<null>"),
                                QStringLiteral("3|| UE"), QStringLiteral("3||BR")}));
}

void tst_PhStatements::totalHoras_data() {
    QTest::addColumn<QDateTime>("fechamento");
    QTest::addColumn<QDateTime>("abertura");
    QTest::addColumn<QVariant>("totalHoras");
    const QDateTime closed(Day, QTime(20, 0));
    // 45000 seconds are 12 x 3600 + 1800, that is 12 hours and 30 minutes.
    QTest::newRow("12 h 30 min") << closed << closed.addSecs(45000) << QVariant(QStringLiteral("12:30"));
    QTest::newRow("under one hour") << closed << closed.addSecs(1800) << QVariant(QStringLiteral("00:30"));
    // The 59 seconds are cut off, not rounded, so the text stays at 26:39. Hours run on past 24
    // instead of starting again each day.
    QTest::newRow("26 h 39 min, seconds dropped")
        << closed << closed.addSecs(26 * 3600 + 39 * 60 + 59) << QVariant(QStringLiteral("26:39"));
    // 443700 = 123 x 3600 + 15 x 60. Hours are padded to two digits but may take three.
    QTest::newRow("over a hundred hours")
        << closed << closed.addSecs(443700) << QVariant(QStringLiteral("123:15"));
    // 5400 seconds back is minus one and a half hours. The sign stands before the padded hours.
    QTest::newRow("opened before closed")
        << closed << closed.addSecs(-5400) << QVariant(QStringLiteral("-01:30"));
    QTest::newRow("not opened yet") << closed << QDateTime() << QVariant();
}

// Hours and minutes in the chamber: the session's decimal comma turned into a colon.
void tst_PhStatements::totalHoras() {
    QFETCH(QDateTime, fechamento);
    QFETCH(QDateTime, abertura);
    QFETCH(QVariant, totalHoras);
    Plant p;
    const qint64 op = p.f.opening(p.f.chamber(5, QStringLiteral("Cinco")), p.line, Day);
    // The opening already has the fixture's times, which are overwritten here. A date that is not
    // valid is passed as an empty QVariant, so the column becomes null and TOTAL_HORAS with it.
    p.f.openingTimes(op, fechamento, abertura.isValid() ? QVariant(abertura) : QVariant());
    p.animalWithHalves(op, p.f.lot(p.co, 12, p.ue, Day), 1);

    QCOMPARE(p.report(p.filter()).value(QStringLiteral("TOTAL_HORAS")), totalHoras);
}

// The key that tells half carcasses apart in Q_Total, with Oracle's blank for the sign.
void tst_PhStatements::loteSeqBandaFormat() {
    Fixture f;
    // The format gives the digits, filled with zeros to its length, after one place for the sign,
    // which is blank for a positive number: 5 with '00' gives " 05" and 42 with '0000' gives "
    // 0042".
    QCOMPARE(scalar(f.connection(),
                    QStringLiteral(
                        "SELECT ifnull(to_char(5,'00'),'')||'-'||ifnull(to_char(42,'0000'),'')||'-'||1")),
             QVariant(QStringLiteral(" 05- 0042-1")));
}

// Opening every statement of one report, as the report's bands do, costs statements per chamber
// opening and per chamber, whatever the number of half carcasses.
void tst_PhStatements::statementsGrowWithOpeningsNotHalves() {
    const auto reportStatements = [](int animalsPerOpening) {
        // A database of its own for each call, so the two counts compared below do not influence
        // each other.
        Plant p;
        const qint64 lot = p.f.lot(p.co, 12, p.ue, Day);
        const qint64 five = p.f.chamber(5, QStringLiteral("Cinco"));
        const qint64 seven = p.f.chamber(7, QStringLiteral("Sete"));
        int seq = 0;
        // Two openings in chamber 5 and one in chamber 7, so that the cost per opening and the
        // cost per chamber can be told apart.
        for (qint64 op : {p.f.opening(five, p.line, Day), p.f.opening(five, p.line, Day),
                          p.f.opening(seven, p.line, Day)}) {
            for (int i = 0; i < animalsPerOpening; ++i)
                p.animalWithHalves(op, lot, ++seq);
        }
        ReportFilter filter = p.filter();
        const quint64 before = p.f.connection().statementsExecuted();
        p.data.buildFiltros(filter);
        p.data.openRelatorio(filter);
        ClientDataSet& r = p.data.cds_Relatorio();
        QVariant chamber;
        for (r.first(); !r.eof(); r.next()) {
            // The lots are opened again only when the chamber changes. The invalid QVariant at the
            // start differs from any key, so the first row opens them too. This counts one call
            // per chamber because the report keeps the openings of a chamber together.
            if (r.value(QStringLiteral("ID_CAMARA")) != chamber) {
                chamber = r.value(QStringLiteral("ID_CAMARA"));
                p.data.openLotes();
            }
            p.data.openItensEtotal();
            // Called once per opening, which is where the third of the four statements in the
            // count comes from. The rows themselves are not needed.
            p.data.readAnomalias([](const QString&, const QVariant&) {});
            p.data.openLegenda();
        }
        p.data.openLegendaAnomalias();
        return p.f.connection().statementsExecuted() - before;
    };

    // 3 deletes, Q_Relatorio, 2 x Q_Lotes, 3 x (Q_RelatorioItem, Q_Total, Q_Anomalias, Q_Legenda),
    // qLegendaAnomalias.
    QCOMPARE(reportStatements(1), quint64(3 + 1 + 2 + 3 * 4 + 1));
    // Twelve animals per opening make 72 halves instead of 6, and the number of statements must
    // still be 19. One statement per half anywhere in the chain would show up here.
    QCOMPARE(reportStatements(12), reportStatements(1));
}

void tst_PhStatements::queryPlans_data() {
    QTest::addColumn<QString>("statement");
    for (const char* name : {"Q_Relatorio", "Q_RelatorioItem", "Q_Total", "Q_Lotes", "Q_Legenda",
                             "Q_Anomalias", "qLegendaAnomalias", "PesquisaLote", "PesquisaCamara"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// No statement reads a whole table of chamber openings, half carcasses or registrations.
void tst_PhStatements::queryPlans() {
    QFETCH(QString, statement);
    Fixture f;
    // SQLite answers with the steps it would take and does not run the statement itself. An empty
    // database is therefore enough, and the value 1 bound to each parameter serves only to fill
    // it.
    Query query(f.connection(), QStringLiteral("EXPLAIN QUERY PLAN ") + f.connection().sql(statement));
    for (const QString& name : query.parameterNames())
        query.bind(name, 1);
    query.execute();
    QStringList plan;
    while (query.next())
        plan << query.value(QStringLiteral("detail")).toString();
    // In SQLite's plan SCAN means a pass over a whole table or index, while SEARCH goes straight
    // to the matching rows. The names in the pattern are the tables and the aliases they may
    // appear under in the plan, and \b stops a short alias from matching a longer name that starts
    // alike.
    static const QRegularExpression fullScan(
        QStringLiteral(
            "^SCAN (H|HI|HA|I|R|HISTORICO_ABERTURA_CAMARA|HISTORICO_ABERTURA_CAMARA_ITEM|REGISTRO_ABATE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // A failure prints the whole plan, since a single step says little about why the full pass was
    // chosen.
    for (const QString& step : plan)
        QVERIFY2(!fullScan.match(step).hasMatch(), qPrintable(plan.join(QLatin1Char('\n'))));
}

void tst_PhStatements::noDateFindsNothing() {
    Plant p;
    // This opening would be found with the filter's usual day, so the empty result comes from the
    // date alone.
    const qint64 op = p.f.opening(p.f.chamber(5, QStringLiteral("Cinco")), p.line, Day);
    p.animalWithHalves(op, p.f.lot(p.co, 12, p.ue, Day), 1);
    ReportFilter filter = p.filter();
    // A null date does not mean "whatever day": it matches no opening, neither in the report nor
    // in Q_Anomalias.
    filter.slaughterDate = QDate();

    QCOMPARE(p.report(filter).recordCount(), 0);
    QCOMPARE(anomaliaRows(p.data), 0);
}

// A failing statement stops the operation with the database's error and leaves its table closed.
void tst_PhStatements::databaseErrorsPropagate() {
    Plant p;
    // Closed after Plant has written its rows, so the statements under test are the ones that
    // fail.
    p.f.connection().close();

    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, p.data.openRelatorio(p.filter()));
    // The table must not look open after the error, or a caller could take it for a report without
    // rows.
    QVERIFY(!p.data.cds_Relatorio().isActive());
    ReportFilter filter = p.filter();
    // With a chamber in the filter, buildFiltros has a list to write as well as old ones to
    // delete.
    filter.chambers = {5};
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, p.data.buildFiltros(filter));
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError,
                             p.data.readAnomalias([](const QString&, const QVariant&) {}));
}

// These tests read tables and lay out no pages, so a QCoreApplication is enough and no display is
// needed.
QTEST_GUILESS_MAIN(tst_PhStatements)
#include "tst_ph_statements.moc"
