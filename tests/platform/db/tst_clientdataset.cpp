// The in-memory table: typed loading from a host database statement, navigation and editing.

#include "platform/core/Error.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QTest>

#include <memory>

using r10::db::ClientDataSet;
using r10::db::Connection;
using r10::db::FieldDef;
using r10::db::FieldType;
using r10::db::Query;
using r10::test::TestDatabase;

// The tests share one connection and three rows stored under CHAVE 5, which none of them changes.
// They were inserted as 12 UE, 3 CHN, 7 HLT, so ORDER BY ROWID returns that order, while ORDER BY
// NUMERO returns 3 CHN, 7 HLT, 12 UE. Many expected values below follow from one of these two
// orders, so a change to the rows affects several tests.
class ClientDataSetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typedLoad_data();
    void typedLoad();
    void fieldsFromTheResult();
    void locate();
    void appendEditPostCancel();
    void requiredFieldMustBeFilled();
    void indexFieldKeepsTheRowsInOrder();
    void unknownFieldIsAnError();
    void failingStatementLeavesTheTableClosed();
    void rowThatFailsToComeIsAnError_data();
    void rowThatFailsToComeIsAnError();
    void onDemandReadsTheRestWhenNeeded();

private:
    std::unique_ptr<Connection> m_connection;
};

void ClientDataSetTest::initTestCase() {
    m_connection = TestDatabase(r10::test::scratchPath(QStringLiteral("client-dataset.db")))
                       .open(QStringLiteral("client-dataset"));
    Query insert(*m_connection,
                 QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (5, :n, :c)"));
    // The lists run in parallel: the first number goes with the first text, and so on. The order
    // here is also the ROWID order that the on-demand tests count on.
    insert.executeBatch(
        {{QStringLiteral("n"), {12, 3, 7}},
         {QStringLiteral("c"), {QStringLiteral("UE"), QStringLiteral("CHN"), QStringLiteral("HLT")}}});
}

// Each row gives a field definition, an SQL expression and the value the table must hold for it.
// An empty QVariant stands for an expected null.
void ClientDataSetTest::typedLoad_data() {
    QTest::addColumn<FieldDef>("field");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("date-time from ISO text")
        << FieldDef{QStringLiteral("D"), FieldType::DateTime} << QStringLiteral("'2026-12-07 18:30:05'")
        << QVariant(QDateTime(QDate(2026, 12, 7), QTime(18, 30, 5)));
    QTest::newRow("date-time at midnight")
        << FieldDef{QStringLiteral("D"), FieldType::DateTime} << QStringLiteral("'2026-12-07 00:00:00'")
        << QVariant(QDateTime(QDate(2026, 12, 7), QTime(0, 0)));
    QTest::newRow("null date-time") << FieldDef{QStringLiteral("D"), FieldType::DateTime}
                                    << QStringLiteral("NULL") << QVariant();
    // The expected value is a qlonglong, as typedLoad() compares the type as well as the number.
    QTest::newRow("integer from a real column")
        << FieldDef{QStringLiteral("N"), FieldType::Integer} << QStringLiteral("CAST(12 AS NUMERIC)")
        << QVariant(qlonglong(12));
    QTest::newRow("float from text") << FieldDef{QStringLiteral("F"), FieldType::Float}
                                     << QStringLiteral("'2.5'") << QVariant(2.5);
    // The size counts characters: of "Habilitação" the first five remain, "Habil".
    QTest::newRow("text cut at the field size")
        << FieldDef{QStringLiteral("S"), FieldType::String, 5} << QStringLiteral("'Habilitação'")
        << QVariant(QStringLiteral("Habil"));
    QTest::newRow("text of a number") << FieldDef{QStringLiteral("S"), FieldType::String}
                                      << QStringLiteral("7.5") << QVariant(QStringLiteral("7.5"));
}

void ClientDataSetTest::typedLoad() {
    QFETCH(FieldDef, field);
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    // The two-argument form of arg() fills both places in one pass, so a percent sign in the
    // expression could not be taken for a placeholder. For the float row the statement becomes
    // SELECT '2.5' AS F.
    Query query(*m_connection, QStringLiteral("SELECT %1 AS %2").arg(expression, field.name));
    ClientDataSet cds(QStringLiteral("cds_Teste"));
    cds.addField(field);
    cds.setQuery(&query);
    cds.open();
    QCOMPARE(cds.recordCount(), 1);
    const QVariant actual = cds.value(field.name);
    // Nulls are compared first and alone, since a null may still carry a type that an empty
    // QVariant doesn't have.
    QCOMPARE(actual.isNull(), expected.isNull());
    if (!expected.isNull()) {
        // QVariant finds an integer 12 and a floating-point 12.0 equal, so without this check a
        // value of the wrong type would pass.
        QCOMPARE(actual.typeId(), expected.typeId());
        QCOMPARE(actual, expected);
    }
}

// No field is added by hand here, so open() has to derive names and types from the columns of the
// result.
void ClientDataSetTest::fieldsFromTheResult() {
    Query query(*m_connection, QStringLiteral("SELECT NUMERO, CARACTER, 1.5 AS METADE FROM CLAUSULA_IN "
                                              "WHERE CHAVE = 5 ORDER BY NUMERO"));
    ClientDataSet cds(QStringLiteral("cds_Teste"));
    cds.setQuery(&query);
    cds.open();
    QCOMPARE(cds.fieldCount(), 3);
    QCOMPARE(cds.fieldByName(QStringLiteral("caracter")).type, FieldType::String);
    QCOMPARE(cds.fieldByName(QStringLiteral("METADE")).type, FieldType::Float);
    QCOMPARE(cds.recordCount(), 3);
    // The table stands on its first row after opening, which is 3 CHN in this order.
    QCOMPARE(cds.text(QStringLiteral("CARACTER")), QStringLiteral("CHN"));
    // With the default way of fetching, every row is in memory once open() returns and the
    // statement is already closed.
    QVERIFY(!query.isActive());
}

void ClientDataSetTest::locate() {
    Query query(*m_connection,
                QStringLiteral("SELECT NUMERO, CARACTER FROM CLAUSULA_IN WHERE CHAVE = 5 ORDER BY NUMERO"));
    ClientDataSet cds(QStringLiteral("cds_Teste"));
    cds.setQuery(&query);
    cds.open();
    // Field names are found in any letter case. Values are not, as the search for "ue" below
    // shows.
    QVERIFY(cds.locate(QStringLiteral("caracter"), QStringLiteral("UE")));
    // Record numbers start at zero: UE is the third row and has number 2.
    QCOMPARE(cds.recNo(), 2);
    QVERIFY(cds.locate(QStringLiteral("NUMERO"), QStringLiteral("7"))); // converted to the field's type
    QCOMPARE(cds.text(QStringLiteral("CARACTER")), QStringLiteral("HLT"));
    QVERIFY(!cds.locate(QStringLiteral("CARACTER"), QStringLiteral("ue")));
    // A search that finds nothing leaves the current row where it was, here on HLT, number 1.
    QCOMPARE(cds.recNo(), 1);
}

// A table with fields but no query opens empty and is filled by hand. Changes go to a pending row
// that post() stores and cancel() drops, so each step checks the table before and after one of the
// two.
void ClientDataSetTest::appendEditPostCancel() {
    ClientDataSet cds(QStringLiteral("CDS_TotalGeral"));
    cds.addField({QStringLiteral("status"), FieldType::String, 100});
    cds.addField({QStringLiteral("quantidade"), FieldType::Float});
    cds.open();
    QVERIFY(cds.isEmpty());

    cds.append();
    cds.setValue(QStringLiteral("status"), QStringLiteral("UE, CHN"));
    cds.setValue(QStringLiteral("quantidade"), 3);
    QCOMPARE(cds.recordCount(), 0); // not before post
    cds.post();
    QCOMPARE(cds.recordCount(), 1);

    // The posted row is still the current one, so edit() acts on it without any navigation: 3 + 2
    // gives 5.
    cds.edit();
    cds.setValue(QStringLiteral("quantidade"), cds.value(QStringLiteral("quantidade")).toDouble() + 2);
    cds.post();
    QCOMPARE(cds.value(QStringLiteral("quantidade")), QVariant(5.0));

    // Cancelling an append drops the new row and returns to the row that was current before it.
    cds.append();
    cds.setValue(QStringLiteral("status"), QStringLiteral("descartado"));
    cds.cancel();
    QCOMPARE(cds.recordCount(), 1);
    QCOMPARE(cds.text(QStringLiteral("status")), QStringLiteral("UE, CHN"));

    // Cancelling an edit brings back the stored value, so 99 never reaches the row.
    cds.edit();
    cds.setValue(QStringLiteral("quantidade"), 99);
    cds.cancel();
    QCOMPARE(cds.value(QStringLiteral("quantidade")), QVariant(5.0));
}

void ClientDataSetTest::requiredFieldMustBeFilled() {
    ClientDataSet cds(QStringLiteral("cds_Teste"));
    FieldDef field{QStringLiteral("descricao"), FieldType::String, 88};
    field.required = true;
    cds.addField(field);
    cds.open();
    cds.append();
    // The field was never given a value, so post() refuses the row. The row stays pending after
    // the error, and the cancel() below is what removes it.
    QVERIFY_THROWS_EXCEPTION(r10::Error, cds.post());
    cds.cancel();
    QVERIFY(cds.isEmpty());
}

void ClientDataSetTest::indexFieldKeepsTheRowsInOrder() {
    ClientDataSet cds(QStringLiteral("CDS_LegendaGeral"));
    cds.addField({QStringLiteral("descricao"), FieldType::String, 88});
    cds.addField({QStringLiteral("ph"), FieldType::String, 39});
    // The index may be set before the table opens, and its name is matched in any letter case.
    cds.setIndexFieldName(QStringLiteral("DESCRICAO"));
    cds.open();
    // The texts arrive out of order on purpose. CHN has to move in front of UE and HLT between the
    // two, and the current row must follow each one to its new place.
    for (const QString& text : {QStringLiteral("UE"), QStringLiteral("CHN"), QStringLiteral("HLT")}) {
        cds.append();
        cds.setValue(QStringLiteral("descricao"), text);
        cds.post();
        QCOMPARE(cds.text(QStringLiteral("descricao")), text); // the posted row stays current
    }
    QStringList order;
    for (cds.first(); !cds.eof(); cds.next())
        order << cds.text(QStringLiteral("descricao"));
    QCOMPARE(order, (QStringList{QStringLiteral("CHN"), QStringLiteral("HLT"), QStringLiteral("UE")}));
}

void ClientDataSetTest::unknownFieldIsAnError() {
    ClientDataSet cds(QStringLiteral("cds_Teste"));
    cds.addField({QStringLiteral("status"), FieldType::String});
    cds.open();
    try {
        // The message starts with the name of the table, which tells the user which of several
        // tables lacks the field.
        cds.value(QStringLiteral("situacao"));
        QFAIL("an unknown field must be refused");
    } catch (const r10::Error& error) {
        QCOMPARE(error.message(), QStringLiteral("cds_Teste: Campo 'situacao' não encontrado"));
    }
    // Searching and indexing look up the field in the same strict way: an unknown name throws, and
    // is not treated as "not found" or "no index".
    QVERIFY_THROWS_EXCEPTION(r10::Error, cds.locate(QStringLiteral("situacao"), 1));
    QVERIFY_THROWS_EXCEPTION(r10::Error, cds.setIndexFieldName(QStringLiteral("situacao")));
}

void ClientDataSetTest::failingStatementLeavesTheTableClosed() {
    Query query(*m_connection, QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
    ClientDataSet cds(QStringLiteral("cds_Teste"));
    cds.setQuery(&query);
    // The statement fails before any row arrives, so open() must pass the error on and not leave
    // an open table without rows.
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, cds.open());
    QVERIFY(!cds.isActive());
}

// The third row of CHAVE 5 (7) cannot be computed: SQLite fails on it only when it gets there.
static const char* FailsOnThirdRow =
    "SELECT CASE WHEN NUMERO = 7 THEN ABS(-9223372036854775807 - 1) ELSE NUMERO END N "
    "FROM CLAUSULA_IN WHERE CHAVE = 5 ORDER BY ROWID";

// A row the statement fails to produce stops the table with the database's error, whenever it is
// read: never a table cut short as if the statement had ended there.
void ClientDataSetTest::rowThatFailsToComeIsAnError_data() {
    QTest::addColumn<bool>("onDemand");
    QTest::newRow("all rows as it opens") << false;
    QTest::newRow("rows on demand") << true;
}

void ClientDataSetTest::rowThatFailsToComeIsAnError() {
    QFETCH(bool, onDemand);
    // The expression in the failing row is the smallest 64-bit integer, whose absolute value has
    // no 64-bit form, so SQLite reports an overflow. Ordering by ROWID puts that row third, after
    // 12 and 3.
    Query query(*m_connection, QString::fromLatin1(FailsOnThirdRow));
    ClientDataSet cds(QStringLiteral("cds_Teste"));
    cds.setQuery(&query, onDemand ? ClientDataSet::Fetch::OnDemand : ClientDataSet::Fetch::All);
    if (!onDemand) {
        // Reading all rows at once meets the bad one inside open(), and the two good rows before
        // it are not kept as a shorter table.
        QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, cds.open());
        QVERIFY(!cds.isActive());
        return;
    }
    // On demand, the same statement opens without error, since only the first row is needed. The
    // error comes from the second next(), when the third row is asked for.
    cds.open();
    QCOMPARE(cds.value(QStringLiteral("N")).toInt(), 12);
    cds.next();
    QCOMPARE(cds.value(QStringLiteral("N")).toInt(), 3);
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, cds.next());
    // The failed read also closes the statement, so no cursor is left open on the connection.
    QVERIFY(!query.isActive());
}

// A table reading on demand holds its first row as it opens, reads the rest for whatever needs
// them all, and leaves no statement open once closed or read to the end.
void ClientDataSetTest::onDemandReadsTheRestWhenNeeded() {
    Query query(*m_connection,
                QStringLiteral("SELECT NUMERO, CARACTER FROM CLAUSULA_IN WHERE CHAVE = 5 ORDER BY ROWID"));
    ClientDataSet cds(QStringLiteral("cds_Teste"));
    cds.setQuery(&query, ClientDataSet::Fetch::OnDemand);
    cds.open();
    QVERIFY(!cds.isEmpty());
    // This has to be checked before recordCount(), which needs every row and therefore reads to
    // the end and closes the statement.
    QVERIFY(query.isActive());
    QCOMPARE(cds.recordCount(), 3);
    QVERIFY(!query.isActive());
    cds.last();
    QCOMPARE(cds.text(QStringLiteral("CARACTER")), QStringLiteral("HLT"));

    // Closing and opening again runs the statement anew, so the table is back to having read only
    // its first row.
    cds.close();
    cds.open();
    cds.next();
    QCOMPARE(cds.value(QStringLiteral("NUMERO")).toInt(), 3);
    // Two of three rows have been used at this point, so the statement is still unfinished and
    // close() has to end it.
    cds.close();
    QVERIFY(!query.isActive());

    cds.open();
    // The row with 7 is the last of the statement, so locate() must read on past the rows already
    // held.
    QVERIFY(cds.locate(QStringLiteral("NUMERO"), 7));
    cds.close();
    cds.open();
    // Sorting needs all rows, so setting an index on an open table reads the rest first. The table
    // stood on 12 and now stands on 3, the first row of the new order.
    cds.setIndexFieldName(QStringLiteral("NUMERO"));
    QCOMPARE(cds.value(QStringLiteral("NUMERO")).toInt(), 3);
    cds.last();
    QCOMPARE(cds.value(QStringLiteral("NUMERO")).toInt(), 12);
    cds.setIndexFieldName({});

    // With no rows at all, opening already meets the end of the result. The table is then empty,
    // at its end, and holds no open statement.
    Query none(*m_connection, QStringLiteral("SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 99"));
    ClientDataSet empty(QStringLiteral("cds_Vazia"));
    empty.setQuery(&none, ClientDataSet::Fetch::OnDemand);
    empty.open();
    QVERIFY(empty.isEmpty());
    QVERIFY(empty.eof());
    QVERIFY(!none.isActive());
}

QTEST_GUILESS_MAIN(ClientDataSetTest)
#include "tst_clientdataset.moc"
