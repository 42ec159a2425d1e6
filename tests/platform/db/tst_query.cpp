// Named parameters of Query on a real host database session.

#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

#include <memory>

using r10::db::Connection;
using r10::db::Query;
using r10::test::TestDatabase;

// All tests run on the one session opened by initTestCase. Those that write to CLAUSULA_IN each
// use their own CHAVE, 90, 91 or 92, so the rows of one don't change what another counts. A new
// test that writes needs a key of its own.
class QueryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parameterNames_data();
    void parameterNames();
    void oneNameBindsEveryOccurrenceInAnyCase();
    void quotedTextAndCommentsReachTheDatabaseUnchanged_data();
    void quotedTextAndCommentsReachTheDatabaseUnchanged();
    void unknownParameterIsAnError();
    void batchValuesNameEveryParameterOnce_data();
    void batchValuesNameEveryParameterOnce();
    void valuesTravelInTheHostDatabaseForms_data();
    void valuesTravelInTheHostDatabaseForms();
    void everyExecutionCountsOneStatement();
    void columnsByNameInAnyCase();
    void databaseErrorCarriesTheDatabaseText();

private:
    std::unique_ptr<Connection> m_connection;
};

void QueryTest::initTestCase() {
    m_connection =
        TestDatabase(r10::test::scratchPath(QStringLiteral("query.db"))).open(QStringLiteral("query"));
}

// Each row pairs a statement with the parameter names that must be found in it, in order of first
// appearance. Names such as "nao" stand where a colon does not start a parameter.
void QueryTest::parameterNames_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");

    // Names that differ only in letter case are one parameter, listed with the spelling that comes
    // first.
    QTest::newRow("first spelling kept, once")
        << QStringLiteral("SELECT :Id_Camara, :ID_CAMARA, :situacao")
        << QStringList{QStringLiteral("Id_Camara"), QStringLiteral("situacao")};
    QTest::newRow("inside a literal")
        << QStringLiteral("SELECT ':nao', :sim") << QStringList{QStringLiteral("sim")};
    QTest::newRow("doubled quote in a literal")
        << QStringLiteral("SELECT 'it''s :nao', :sim") << QStringList{QStringLiteral("sim")};
    QTest::newRow("quoted identifier")
        << QStringLiteral("SELECT 1 \":nao\", :sim") << QStringList{QStringLiteral("sim")};
    // A line comment ends at the line break, so :b on the next line counts again.
    QTest::newRow("line comment") << QStringLiteral("SELECT :a -- :nao\n + :b")
                                  << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("block comment") << QStringLiteral("SELECT /* :nao */ :a /*PRG#8431*/")
                                   << QStringList{QStringLiteral("a")};
    // The colon of ":=" has no name after it and is skipped, while the one before "valor" starts a
    // parameter.
    QTest::newRow("assignment") << QStringLiteral("BEGIN x := :valor; END;")
                                << QStringList{QStringLiteral("valor")};
    // A double colon is a cast, so "text" must not be taken for a parameter name.
    QTest::newRow("cast") << QStringLiteral("SELECT x::text, :a") << QStringList{QStringLiteral("a")};
    QTest::newRow("names with $ and #")
        << QStringLiteral("SELECT :a$1, :b#2") << QStringList{QStringLiteral("a$1"), QStringLiteral("b#2")};
    // A comment that is never closed runs to the end of the text and hides everything after it.
    QTest::newRow("unterminated comment")
        << QStringLiteral("SELECT :a /* :nao") << QStringList{QStringLiteral("a")};
}

void QueryTest::parameterNames() {
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    // The query is built but not executed, which is why the rows may hold text that SQLite would
    // refuse, such as the BEGIN block.
    Query query(*m_connection, sql);
    QCOMPARE(query.parameterNames(), names);
}

// Binding by name has to reach every place where the name occurs. With 3 in both places the first
// column is 3 * 10 + 3 = 33, and a place left without a value would make it null.
void QueryTest::oneNameBindsEveryOccurrenceInAnyCase() {
    Query query(*m_connection, QStringLiteral("SELECT :Valor * 10 + :VALOR, :outro"));
    query.bind(QStringLiteral("valor"), 3);
    query.bind(QStringLiteral("OUTRO"), QStringLiteral("x"));
    QCOMPARE(query.boundValue(QStringLiteral("VaLoR")).toInt(), 3);
    query.execute();
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 33);
    QCOMPARE(query.value(1).toString(), QStringLiteral("x"));
}

// Each statement has one real parameter, p, bound to "!". If a colon in a literal or comment were
// replaced, the text would come back changed or the number of bound values would no longer fit.
void QueryTest::quotedTextAndCommentsReachTheDatabaseUnchanged_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    QTest::newRow("colon in a literal") << QStringLiteral("SELECT ':nao' || :p") << QStringLiteral(":nao!");
    QTest::newRow("doubled quote") << QStringLiteral("SELECT 'it''s' || :p") << QStringLiteral("it's!");
    QTest::newRow("colon in a block comment")
        << QStringLiteral("SELECT /* :c, :d */ :p") << QStringLiteral("!");
    QTest::newRow("colon in a line comment") << QStringLiteral("SELECT :p -- :c, :d") << QStringLiteral("!");
    // The apostrophe inside the comment must not open a literal. If it did, that literal would end
    // at the quote before :x, and :x and :y would then be read as parameters.
    QTest::newRow("apostrophe in a comment")
        << QStringLiteral("SELECT /* it's */ ':x:y' || :p") << QStringLiteral(":x:y!");
    QTest::newRow("statement tag") << QStringLiteral("SELECT /*PRG#8431*/ :p") << QStringLiteral("!");
}

void QueryTest::quotedTextAndCommentsReachTheDatabaseUnchanged() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    Query query(*m_connection, sql);
    query.bind(QStringLiteral("p"), QStringLiteral("!"));
    query.execute();
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), expected);
}

void QueryTest::unknownParameterIsAnError() {
    // The name does stand in the text, but inside a comment, so binding it is refused like a name
    // that is not there.
    Query query(*m_connection, QStringLiteral("SELECT 1 /* :escondido */"));
    QVERIFY_THROWS_EXCEPTION(r10::Error, query.bind(QStringLiteral("escondido"), 1));
}

// Each row breaks one rule and keeps the others, so the message can be tied to its cause. The
// lists are all of equal length except in the last row.
void QueryTest::batchValuesNameEveryParameterOnce_data() {
    QTest::addColumn<Query::BatchValues>("values");
    QTest::addColumn<QString>("message");

    const QVariantList chaves{92, 92};
    QTest::newRow("unknown name") << Query::BatchValues{{QStringLiteral("chave"), chaves},
                                                        {QStringLiteral("numero"), {1, 2}},
                                                        {QStringLiteral("caracter"), {1, 2}}}
                                  << QStringLiteral("Parâmetro 'caracter' não encontrado");
    QTest::newRow("missing name") << Query::BatchValues{{QStringLiteral("chave"), chaves}}
                                  << QStringLiteral("Parâmetro 'numero' sem valores");
    // The two spellings mean the same parameter. The message uses the spelling of the statement,
    // 'chave', not the one given second.
    QTest::newRow("one name twice") << Query::BatchValues{{QStringLiteral("chave"), chaves},
                                                          {QStringLiteral("CHAVE"), chaves},
                                                          {QStringLiteral("numero"), {1, 2}}}
                                    << QStringLiteral("Parâmetro 'chave' informado mais de uma vez");
    QTest::newRow("lists of other lengths")
        << Query::BatchValues{{QStringLiteral("chave"), chaves}, {QStringLiteral("numero"), {1, 2, 3}}}
        << QStringLiteral("Listas de valores de tamanhos diferentes para os parâmetros 'chave' e 'numero'");
}

// Like a single bind, a batch refuses a name the text does not have, and also a parameter left
// without values, before anything reaches the database.
void QueryTest::batchValuesNameEveryParameterOnce() {
    QFETCH(Query::BatchValues, values);
    QFETCH(QString, message);
    Query insert(*m_connection,
                 QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (:chave, :numero)"));
    // The counter is read before the attempt and compared straight after it. The count query below
    // would itself raise the number, so it has to come later.
    const quint64 before = m_connection->statementsExecuted();
    try {
        insert.executeBatch(values);
        QFAIL("the batch was run");
    } catch (const r10::Error& error) {
        QCOMPARE(error.message(), message);
    }
    QCOMPARE(m_connection->statementsExecuted(), before);
    // A second proof from the data itself: CHAVE 92 is used only by these refused batches, so no
    // row may exist.
    Query count(*m_connection, QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN WHERE CHAVE = 92"));
    count.execute();
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 0);
}

void QueryTest::valuesTravelInTheHostDatabaseForms_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");

    // A date without a time is stored with midnight added, so dates and date-times share one text
    // form and sort together.
    QTest::newRow("date at midnight")
        << QVariant(QDate(2026, 12, 7)) << QStringLiteral("2026-12-07 00:00:00");
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 12, 7), QTime(14, 5, 9)))
                               << QStringLiteral("2026-12-07 14:05:09");
    // A boolean is sent as the number 1, not as the word "true".
    QTest::newRow("boolean") << QVariant(true) << QStringLiteral("1");
    QTest::newRow("text") << QVariant(QStringLiteral("Habilitação")) << QStringLiteral("Habilitação");
}

void QueryTest::valuesTravelInTheHostDatabaseForms() {
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    Query insert(*m_connection,
                 QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, CARACTER) VALUES (90, :valor)"));
    // The value goes into a text column and is read back as text, which shows the exact form that
    // reached the database.
    insert.bind(QStringLiteral("valor"), value);
    insert.execute();
    Query read(*m_connection, QStringLiteral("SELECT CARACTER FROM CLAUSULA_IN WHERE CHAVE = 90"));
    read.execute();
    QVERIFY(read.next());
    QCOMPARE(read.value(0).toString(), stored);
    // Each data row uses the same key, so without this delete the next one could read the value
    // stored by an earlier row.
    Query(*m_connection, QStringLiteral("DELETE FROM CLAUSULA_IN WHERE CHAVE = 90")).execute();
}

void QueryTest::everyExecutionCountsOneStatement() {
    const quint64 before = m_connection->statementsExecuted();
    Query insert(*m_connection,
                 QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (:chave, :numero)"));
    // One batch stores three rows but counts as one statement. Its names are matched in any letter
    // case, as in bind().
    insert.executeBatch({{QStringLiteral("CHAVE"), {91, 91, 91}}, {QStringLiteral("Numero"), {1, 2, 3}}});
    insert.bind(QStringLiteral("chave"), 91);
    insert.bind(QStringLiteral("numero"), 4);
    insert.execute();
    Query count(*m_connection, QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN WHERE CHAVE = 91"));
    count.execute();
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 4);
    // The three statements are the batch, the single insert and the count query, while four rows
    // were stored. The cast is there because QCOMPARE needs both sides to have the same type.
    QCOMPARE(m_connection->statementsExecuted() - before, quint64(3));
}

void QueryTest::columnsByNameInAnyCase() {
    Query query(*m_connection, QStringLiteral("SELECT 5 AS Quantidade"));
    query.execute();
    QVERIFY(query.next());
    QCOMPARE(query.value(QStringLiteral("QUANTIDADE")).toInt(), 5);
    // A column that is not in the result throws, so a mistyped name can't pass for a null value.
    QVERIFY_THROWS_EXCEPTION(r10::Error, query.value(QStringLiteral("OUTRA")));
}

// Checks that databaseText() gives the database's message alone. It is compared whole, so a prefix
// or the statement text added to it would fail the test.
void QueryTest::databaseErrorCarriesTheDatabaseText() {
    Query query(*m_connection, QStringLiteral("SELECT ENABLE_ROLE('VORNA_USER', :senha)"));
    query.bind(QStringLiteral("senha"), QStringLiteral("errada"));
    try {
        query.execute();
        QFAIL("the wrong role password must fail");
    } catch (const r10::DatabaseError& error) {
        QCOMPARE(error.databaseText(),
                 QStringLiteral("ORA-01979: senha ausente ou inválida para a role 'VORNA_USER'"));
    }
}

QTEST_GUILESS_MAIN(QueryTest)
#include "tst_query.moc"
