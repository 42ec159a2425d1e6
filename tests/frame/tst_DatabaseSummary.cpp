/*
 * Compares the complete text summary of a small, known database with the expected wording, for two
 * companies that exist and one that does not. The database is filled once and shared by the rows,
 * which differ only in the company named in the connection text. Each row connects through the
 * module's own entry point, and the summary is then read from the connection this leaves behind.
 */
#include "data/TGlobal_Library.h"
#include "frame/DatabaseSummary.h"
#include "frame/ModuleState.h"
#include "support/TestDatabase.h"

#include <QTest>

#include <optional>

using r10::frame::DatabaseSummary;
using r10::frame::ModuleState;
using r10::test::TestDatabase;

class TstDatabaseSummary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void summaryOfSessionCompany_data();
    void summaryOfSessionCompany();

private:
    // Optional because the database can only be made once initTestCase runs; it then lives as long
    // as the test object.
    std::optional<TestDatabase> m_db;
};

void TstDatabaseSummary::initTestCase() {
    m_db = TestDatabase::hostCompanies(r10::test::scratchPath(QStringLiteral("summary.db")));
    const QStringList statements = {
        // Line 2 is inactive: it counts for its company but no report can take it.
        QStringLiteral("INSERT INTO LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, "
                       "TIPO_PROCESSO) VALUES "
                       "(1, 15, 'Linha 1', 1, 'M'), (2, 15, 'Linha 2', 0, 'M'), (3, 20, 'Linha 3', 1, 'M')"),
        QStringLiteral("INSERT INTO CAMARA (ID_CAMARA, CODIGO_CAMARA) VALUES (1, 101), (2, 102)"),
        QStringLiteral(
            "INSERT INTO HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, ID_LINHA_PRODUCAO, "
            "ID_CAMARA, DATA_ABATE) VALUES "
            "(10, 1, 1, '2024-03-05 00:00:00'), (11, 2, 2, '2024-03-05 00:00:00'), "
            "(12, 1, 1, '2024-03-06 00:00:00'), (13, 3, 1, '2024-03-05 00:00:00')"),
        QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, "
                       "ID_REGISTRO_ABATE, BANDA) VALUES "
                       "(10, 1, 1), (10, 1, 2), (10, 2, 1), (12, 3, 1), (12, 3, 2), (13, 4, 1)"),
    };
    for (const QString& statement : statements)
        m_db->execute(statement);
}

void TstDatabaseSummary::summaryOfSessionCompany_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("expected");

    QTest::newRow("company 15") << "15"
                                << "Empresa: 15 (SIF 1515, Campo Grande/MS)\n"
                                   "Linhas de produção: 2\n"
                                   "Dias de abate: 2\n"
                                   "Aberturas de câmara: 3\n"
                                   "Meias carcaças por dia:\n"
                                   "  05/03/2024  aberturas de câmara: 2  meias carcaças: 3\n"
                                   "  06/03/2024  aberturas de câmara: 1  meias carcaças: 2\n"
                                   "Linhas disponíveis para o usuário (id, descrição, empresa):\n"
                                   "  1  Linha 1  (empresa 15)\n"
                                   "  3  Linha 3  (empresa 20)\n";
    QTest::newRow("company 20") << "20"
                                << "Empresa: 20 (SIF 2020, Cuiabá/MT)\n"
                                   "Linhas de produção: 1\n"
                                   "Dias de abate: 1\n"
                                   "Aberturas de câmara: 1\n"
                                   "Meias carcaças por dia:\n"
                                   "  05/03/2024  aberturas de câmara: 1  meias carcaças: 1\n"
                                   "Linhas disponíveis para o usuário (id, descrição, empresa):\n"
                                   "  3  Linha 3  (empresa 20)\n"
                                   "  1  Linha 1  (empresa 15)\n";
    // An unknown company is no error: the counts are 0, the daily part shrinks to one word, and
    // the user's lines are still listed.
    QTest::newRow("no such company") << "99"
                                     << "Empresa: 99 (sem cadastro)\n"
                                        "Linhas de produção: 0\n"
                                        "Dias de abate: 0\n"
                                        "Aberturas de câmara: 0\n"
                                        "Meias carcaças por dia: nenhuma\n"
                                        "Linhas disponíveis para o usuário (id, descrição, empresa):\n"
                                        "  1  Linha 1  (empresa 15)\n"
                                        "  3  Linha 3  (empresa 20)\n";
}

void TstDatabaseSummary::summaryOfSessionCompany() {
    QFETCH(QString, company);
    QFETCH(QString, expected);

    // As the command line does it: the module's own DBSyncXE, under an application without widgets.
    ModuleState module;
    // The temporary byte array lives until the end of this statement, so the pointer is valid for
    // the whole call.
    module.DBSyncXE(m_db->connectionText(company).constData());
    // Needs the call above, which sets up the main connection. The whole text is compared, so a
    // change of wording, spacing or order fails too.
    QCOMPARE(DatabaseSummary::read(r10::data::TGlobal_Library::mainConnection()).text(), expected);
}

// Provides a QCoreApplication, so nothing on this path may need a widget or a screen.
QTEST_GUILESS_MAIN(TstDatabaseSummary)
#include "tst_DatabaseSummary.moc"
