// The stored routines of the host database, called as SQL functions through a real session.

#include "hostdb/HostDatabase.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using r10::db::Connection;
using r10::db::Query;
using r10::test::TestDatabase;

// The test functions share one database, filled once, and one session. The _data functions supply
// an SQL expression and its expected value, and evaluate() runs the expression through that
// session. Session settings survive from one row to the next, so toChar() and sessionValues(),
// which depend on them, reopen the connection first.
class SessionFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void toChar_data();
    void toChar();
    void invalidFormatModelFailsTheStatement();
    void decodeAndNvl_data();
    void decodeAndNvl();
    void textFunctions_data();
    void textFunctions();
    void dateDifferenceInDaysAndHours_data();
    void dateDifferenceInDaysAndHours();
    void invalidDateFailsTheStatement_data();
    void invalidDateFailsTheStatement();
    void concatenations_data();
    void concatenations();
    void openingTextsFollowTheDatabase();
    void sessionValues();

private:
    // Puts SELECT in front of the text, so a caller may append its own FROM clause, as
    // afterManyQuestions() does. A failing statement leaves as the DatabaseError that the
    // invalid-input tests catch.
    QVariant evaluate(const QString& expression);
    void execute(const QString& sql);

    // Declared before the connection, so it is destroyed after it: members go in reverse order,
    // and the session ends while its database object still exists.
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Connection> m_connection;
};

namespace {

// The expression asked after more than OpeningTexts::kSingleReads questions about a registration
// of the chamber opening (7 × 7 × 7), in the same statement: answered from the opening's grouped
// reads.
QString afterManyQuestions(const QString& expression) {
    // The triple cross join multiplies the registrations: the eight that initTestCase() inserts
    // already give 8 × 8 × 8 = 512 calls. COUNT folds them into a single row, so the expression in
    // front still yields one value.
    return expression +
           QStringLiteral(" FROM (SELECT COUNT(CONCATENA_DESTINO(23, 'A')) FROM REGISTRO_ABATE R, "
                          "REGISTRO_ABATE S, REGISTRO_ABATE T)");
}

} // namespace

QVariant SessionFunctionsTest::evaluate(const QString& expression) {
    Query query(*m_connection, QStringLiteral("SELECT ") + expression);
    query.execute();
    // A statement without rows gives a text that no case expects, so it can't be mistaken for a
    // row whose value is NULL.
    if (!query.next())
        return QStringLiteral("<no row>");
    return query.value(0);
}

void SessionFunctionsTest::execute(const QString& sql) {
    Query query(*m_connection, sql);
    query.execute();
}

// Runs once, before the first test. The order of the inserts matters, because the later ones copy
// rows that the earlier ones left in the tables.
void SessionFunctionsTest::initTestCase() {
    m_database =
        std::make_unique<TestDatabase>(r10::test::scratchPath(QStringLiteral("session-functions.db")));
    m_connection = m_database->open(QStringLiteral("session-functions"));

    // Qualifications: HLT and UE share priority 1 (ordered by acronym), CHN comes after.
    execute(QStringLiteral("INSERT INTO DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, PRIORIDADE) VALUES "
                           "(1, 'UE', 1), (2, 'CHN', 2), (3, 'HLT', 1)"));
    execute(QStringLiteral("INSERT INTO REGISTRO_ABATE (ID_REGISTRO_ABATE) VALUES (10), (11), (12)"));
    // Half A of 10 has all three qualifications and half B lacks HLT, so their intersection is UE
    // and CHN. 12 has UE on one half and CHN on the other, which makes its intersection empty, and
    // 11 has none at all.
    execute(QStringLiteral(
        "INSERT INTO REGISTRO_ABATE_DESTINO (ID_REGISTRO_ABATE, BANDA, ID_DESTINO_ABATE) VALUES "
        "(10, 'A', 1), (10, 'A', 2), (10, 'A', 3), (10, 'B', 2), (10, 'B', 1), "
        "(12, 'A', 1), (12, 'B', 2)"));
    // Code 12 is on both halves, so a union that kept repeats would show it twice. 103 is inserted
    // before 12 and also sorts before it as text, so only a numeric sort gives 12,103. The DEN row
    // must stay out of the PH answers.
    execute(
        QStringLiteral("INSERT INTO HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA, CODIGO) "
                       "VALUES (10, 'PH', 'A', 103), (10, 'PH', 'A', 12), (10, 'PH', 'B', 12), "
                       "(10, 'PH', 'B', 7), (10, 'DEN', 'A', 99)"));
    // 20, 21 and 22 are 10, 11 and 12 again, as the half carcasses of a chamber opening (whose
    // texts are read for the whole opening at once); 23 shares the opening and has nothing.
    execute(QStringLiteral("INSERT INTO REGISTRO_ABATE (ID_REGISTRO_ABATE) VALUES (20), (21), (22), (23)"));
    // Copies whatever the table holds at this point, which is 10 to 12 becoming 20 to 22. Run
    // after the rows of 24 were added, it would also create rows for a registration 34.
    execute(
        QStringLiteral("INSERT INTO REGISTRO_ABATE_DESTINO (ID_REGISTRO_ABATE, BANDA, ID_DESTINO_ABATE) "
                       "SELECT ID_REGISTRO_ABATE + 10, BANDA, ID_DESTINO_ABATE FROM REGISTRO_ABATE_DESTINO"));
    execute(QStringLiteral(
        "INSERT INTO HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA, CODIGO) "
        "SELECT ID_REGISTRO_ABATE + 10, PONTO_CONTROLE, BANDA, CODIGO FROM HISTORICO_ANOMALIA"));
    // 24 is 10 once more, alone in a second opening.
    execute(QStringLiteral("INSERT INTO REGISTRO_ABATE (ID_REGISTRO_ABATE) VALUES (24)"));
    // The WHERE clause is needed now that the table also holds the copies 20 to 22; without it 24
    // would collect the qualifications of all of them.
    execute(QStringLiteral(
        "INSERT INTO REGISTRO_ABATE_DESTINO (ID_REGISTRO_ABATE, BANDA, ID_DESTINO_ABATE) "
        "SELECT 24, BANDA, ID_DESTINO_ABATE FROM REGISTRO_ABATE_DESTINO WHERE ID_REGISTRO_ABATE = 10"));
    execute(
        QStringLiteral("INSERT INTO HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA, CODIGO) "
                       "SELECT 24, PONTO_CONTROLE, BANDA, CODIGO FROM HISTORICO_ANOMALIA WHERE "
                       "ID_REGISTRO_ABATE = 10"));
    // The openings' line and chamber do not matter here.
    execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    execute(QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, "
                           "ID_LINHA_PRODUCAO, ID_CAMARA, DATA_ABATE) VALUES (1, 1, 1, '2026-12-07'), "
                           "(2, 1, 2, '2026-12-07')"));
    // Halves are numbers here, 1 and 2, but letters in the qualification and anomaly tables; the
    // queries over both translate with DECODE. 21, 23 and 24 have just one half in their opening,
    // so the two openings hold seven items together.
    execute(QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, "
                           "ID_REGISTRO_ABATE, BANDA) VALUES (1, 20, 1), (1, 20, 2), (1, 21, 1), (1, 22, 1), "
                           "(1, 22, 2), (1, 23, 1), (2, 24, 1)"));
    execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    execute(QStringLiteral(
        "INSERT INTO LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA, NOME_PECUARISTA, PROPRIEDADE_RURAL) "
        "VALUES (5, 1, 'José Araújo', 'Fazenda Boa Vista')"));
}

// The nls column tells toChar() whether to call SET_NLS_PARAMETERS before evaluating. Expected
// texts include their leading blanks, which are part of the result.
void SessionFunctionsTest::toChar_data() {
    QTest::addColumn<bool>("nls");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    // HORAS returns hours with the minutes as the two decimals, so 12 h 30 min is 12.30 and not
    // 12.5. TO_CHAR makes it 12,30 and REPLACE turns the comma into a colon, which works only once
    // the session's decimal character is a comma.
    const QString hours = QStringLiteral(
        "REPLACE(TO_CHAR(HORAS(DIFERENCA_DATA_HORA('2026-12-08 06:30:00', '2026-12-07 18:00:00')), "
        "'FM999900D00'), ',', ':')");
    QTest::newRow("12 h 30 min as the report shows them")
        << true << hours << QVariant(QStringLiteral("12:30"));
    QTest::newRow("negative hours keep their sign")
        << true
        << QStringLiteral("REPLACE(TO_CHAR(HORAS(DIFERENCA_DATA_HORA('2026-12-07 16:30:00', "
                          "'2026-12-07 18:00:00')), 'FM999900D00'), ',', ':')")
        << QVariant(QStringLiteral("-01:30"));
    // Each 0 in the model forces a digit, hence 00,50. The same value under a model with nines
    // before the D gives ,50 further down.
    QTest::newRow("two forced integer zeros")
        << true << QStringLiteral("TO_CHAR(0.5, 'FM999900D00')") << QVariant(QStringLiteral("00,50"));
    QTest::newRow("rounds the decimal value half up")
        << true << QStringLiteral("TO_CHAR(2.345, 'FM990D00')") << QVariant(QStringLiteral("2,35"));
    // The sign must not change the direction of a tie: rounding towards plus infinity would turn
    // -2.345 into -2,34.
    QTest::newRow("rounds half away from zero")
        << true << QStringLiteral("TO_CHAR(-2.345, 'FM990D00')") << QVariant(QStringLiteral("-2,35"));
    // The final 0 of D90 is what keeps the trailing zero of 5,80, since FM drops trailing zeros
    // that stand on a 9.
    QTest::newRow("pH limit") << true << QStringLiteral("TO_CHAR(5.8, 'FM999G999G999D90')")
                              << QVariant(QStringLiteral("5,80"));
    // FM also removes the unused positions on the left together with their group characters, so
    // nothing stands before the 1.
    QTest::newRow("group character") << true << QStringLiteral("TO_CHAR(1234.5, 'FM999G999G999D90')")
                                     << QVariant(QStringLiteral("1.234,50"));
    QTest::newRow("two groups") << true << QStringLiteral("TO_CHAR(1234567, 'FM999G999G999D90')")
                                << QVariant(QStringLiteral("1.234.567,00"));
    QTest::newRow("no leading zero on nines")
        << true << QStringLiteral("TO_CHAR(0.5, 'FM999G999G999D90')") << QVariant(QStringLiteral(",50"));
    // The same model and value as in the group character row, but in a fresh session: the D and G
    // elements follow the session and not the model.
    QTest::newRow("before the NLS call") << false << QStringLiteral("TO_CHAR(1234.5, 'FM999G999G999D90')")
                                         << QVariant(QStringLiteral("1,234.50"));
    // Without FM a place is kept for the sign, and it stays blank when the number isn't negative.
    // '00' therefore gives three characters: a blank, 0 and 7.
    QTest::newRow("sign blank, two digits")
        << true << QStringLiteral("TO_CHAR(7, '00')") << QVariant(QStringLiteral(" 07"));
    QTest::newRow("sign blank, four digits")
        << true << QStringLiteral("TO_CHAR(12, '0000')") << QVariant(QStringLiteral(" 0012"));
    QTest::newRow("negative") << true << QStringLiteral("TO_CHAR(-7, '00')")
                              << QVariant(QStringLiteral("-07"));
    // A number that doesn't fit fills the full width with #, sign place included: two digits and
    // the sign make three.
    QTest::newRow("overflow") << true << QStringLiteral("TO_CHAR(123, '00')")
                              << QVariant(QStringLiteral("###"));
    // The fit is judged after rounding: 99.996 becomes 100.00, which needs three integer digits
    // where the model has two. The six # are the five characters of 90D00 and the sign place, so
    // FM doesn't shorten an overflow.
    QTest::newRow("overflow after rounding")
        << true << QStringLiteral("TO_CHAR(99.996, 'FM90D00')") << QVariant(QStringLiteral("######"));
    // Zero still shows one digit although the model has nothing but nines. The width is five: the
    // sign place and four positions.
    QTest::newRow("zero on nines only")
        << true << QStringLiteral("TO_CHAR(0, '9999')") << QVariant(QStringLiteral("    0"));
    // The minus moves right, next to the first character shown, and the blanks come before it. The
    // width stays at six, one for the sign and five for the model.
    QTest::newRow("blanks, then the sign")
        << true << QStringLiteral("TO_CHAR(-0.2, '99D99')") << QVariant(QStringLiteral("  -,20"));
    // The blanks after the separators are the sign places of the two numbers. They belong to the
    // key, so trimming one part would stop it from matching keys built this way.
    QTest::newRow("lot-sequence key")
        << true << QStringLiteral("TO_CHAR(3, '00') || '-' || TO_CHAR(41, '0000') || '-' || 1")
        << QVariant(QStringLiteral(" 03- 0041-1"));
    // Text is read as a number with a point even though this session writes its decimals with a
    // comma.
    QTest::newRow("number as text") << true << QStringLiteral("TO_CHAR('5.8', 'FM990D00')")
                                    << QVariant(QStringLiteral("5,80"));
    // Over the rows of one statement: a constant model, and one that changes from row to row.
    QTest::newRow("one model, many rows")
        << true
        << QStringLiteral("(SELECT GROUP_CONCAT(TO_CHAR(V, 'FM990D00'), ' ') FROM (SELECT 1.5 V UNION ALL "
                          "SELECT 2.25 UNION ALL SELECT -3))")
        << QVariant(QStringLiteral("1,50 2,25 -3,00"));
    // A model parsed for one row must not be applied to the next. FM9 rounds 2.25 to 2, and 000
    // has no FM, so 7 comes with its sign blank.
    QTest::newRow("a model of each row")
        << true
        << QStringLiteral("(SELECT GROUP_CONCAT(TO_CHAR(V, M), '|') FROM (SELECT 1.5 V, 'FM990D00' M UNION "
                          "ALL SELECT 2.25, 'FM9' UNION ALL SELECT 7, '000'))")
        << QVariant(QStringLiteral("1,50|2| 007"));
    // Without a model the number keeps just the digits it has, but its decimal character still
    // follows the session.
    QTest::newRow("plain real") << true << QStringLiteral("TO_CHAR(2.5)") << QVariant(QStringLiteral("2,5"));
    QTest::newRow("plain integer") << true << QStringLiteral("TO_CHAR(42)") << QVariant(QStringLiteral("42"));
    QTest::newRow("plain text") << true << QStringLiteral("TO_CHAR('12')") << QVariant(QStringLiteral("12"));
    QTest::newRow("null with model") << true << QStringLiteral("TO_CHAR(NULL, '00')") << QVariant();
    QTest::newRow("null") << true << QStringLiteral("TO_CHAR(NULL)") << QVariant();
}

void SessionFunctionsTest::toChar() {
    QFETCH(bool, nls);
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    // A session starts with '.' and ','; SET_NLS_PARAMETERS switches to ',' and '.'.
    m_connection->close();
    m_connection->open();
    if (nls)
        evaluate(QStringLiteral("SET_NLS_PARAMETERS()"));
    const QVariant actual = evaluate(expression);
    // Nullness is compared on its own because a null QVariant converts to an empty string, and a
    // text comparison alone couldn't tell NULL from an empty result.
    QCOMPARE(actual.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(actual.toString(), expected.toString());
}

void SessionFunctionsTest::invalidFormatModelFailsTheStatement() {
    try {
        evaluate(QStringLiteral("TO_CHAR(1, '99X9')"));
        QFAIL("an unknown model element must fail");
    } catch (const r10::DatabaseError& error) {
        // The code is looked for in the database's own text, which the error carries apart from
        // its message. An exception of another type isn't caught here and fails the test.
        QVERIFY2(error.databaseText().contains(QLatin1String("ORA-01481")), qPrintable(error.message()));
    }
}

void SessionFunctionsTest::decodeAndNvl_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    // DECODE treats two NULLs as equal, unlike the SQL = operator, so it can't be rewritten as a
    // plain CASE with equality.
    QTest::newRow("NULL matches NULL")
        << QStringLiteral("DECODE(NULL, NULL, 'n', 'x')") << QVariant(QStringLiteral("n"));
    QTest::newRow("NULL search skipped")
        << QStringLiteral("DECODE(1, NULL, 'n', 'x')") << QVariant(QStringLiteral("x"));
    QTest::newRow("second pair") << QStringLiteral("DECODE(2, 1, 'a', 2, 'b')")
                                 << QVariant(QStringLiteral("b"));
    // With no pair matching and no default given, the result is NULL and not an error.
    QTest::newRow("no default") << QStringLiteral("DECODE(3, 1, 'a')") << QVariant();
    QTest::newRow("numbers compare as numbers")
        << QStringLiteral("DECODE(1, 1.0, 'sim', 'não')") << QVariant(QStringLiteral("sim"));
    QTest::newRow("number against text")
        << QStringLiteral("DECODE(1, '1', 'sim', 'não')") << QVariant(QStringLiteral("sim"));
    // The inner call finds 2 different from 1 and yields B; the outer one matches its first pair
    // and passes that B on. AB would come out only if the outer selector weren't 1.
    QTest::newRow("half selector") << QStringLiteral("DECODE(1, 1, DECODE(2, 1, 'A', 'B'), 'AB')")
                                   << QVariant(QStringLiteral("B"));
    QTest::newRow("NVL of NULL") << QStringLiteral("NVL(NULL, 5)") << QVariant(5);
    QTest::newRow("NVL of value") << QStringLiteral("NVL(3, 5)") << QVariant(3);
}

// textFunctions() and concatenations() call this as well. QFETCH reads the current row of
// whichever test is running, so their _data functions must keep these two column names and types.
// Values are compared as text, so the integer 5 and the text 5 count as equal.
void SessionFunctionsTest::decodeAndNvl() {
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    const QVariant actual = evaluate(expression);
    QCOMPARE(actual.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(actual.toString(), expected.toString());
}

void SessionFunctionsTest::textFunctions_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    // Twelve times four characters plus two make 50. The accented letters take two bytes each in
    // UTF-8, so a cut counted in bytes would leave fewer than 40 characters.
    const QString fifty = QStringLiteral("'ção-ção-ção-ção-ção-ção-ção-ção-ção-ção-ção-ção-ab'");
    QTest::newRow("position 0 keeps 40 characters")
        << QStringLiteral("LENGTH(SUBSTR(%1, 0, 40))").arg(fifty) << QVariant(40);
    // SQLite's built-in SUBSTR would return just a here, because it counts position 0 as a place
    // before the first character. This row fails if the session falls back to the built-in
    // function.
    QTest::newRow("position 0 is position 1")
        << QStringLiteral("SUBSTR('abcdef', 0, 2)") << QVariant(QStringLiteral("ab"));
    QTest::newRow("counted in characters")
        << QStringLiteral("SUBSTR('ação', 2, 2)") << QVariant(QStringLiteral("çã"));
    QTest::newRow("negative from the end")
        << QStringLiteral("SUBSTR('abcdef', -2)") << QVariant(QStringLiteral("ef"));
    // An empty piece is NULL and not an empty string, both when the start lies past the end and
    // when the length is zero.
    QTest::newRow("beyond the end") << QStringLiteral("SUBSTR('abc', 5)") << QVariant();
    QTest::newRow("zero length") << QStringLiteral("SUBSTR('abc', 1, 0)") << QVariant();
    // SQLite's built-in UPPER and LOWER change ASCII letters only and would leave ç, ã and é as
    // they are.
    QTest::newRow("upper with accents")
        << QStringLiteral("UPPER('maturação é')") << QVariant(QStringLiteral("MATURAÇÃO É"));
    QTest::newRow("lower with accents")
        << QStringLiteral("LOWER('NÃO CONFORME')") << QVariant(QStringLiteral("não conforme"));
    QTest::newRow("upper of NULL") << QStringLiteral("UPPER(NULL)") << QVariant();
}

void SessionFunctionsTest::textFunctions() {
    decodeAndNvl();
}

void SessionFunctionsTest::dateDifferenceInDaysAndHours_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("days") << QStringLiteral(
                                 "DIFERENCA_DATA_HORA('2026-12-09 12:00:00', '2026-12-07 00:00:00')")
                          << QVariant(2.5);
    // A date without a time counts as midnight, so these two are exactly one day apart; the result
    // is negative when the first argument is the earlier one.
    QTest::newRow("negative") << QStringLiteral("DIFERENCA_DATA_HORA('2026-12-07', '2026-12-08')")
                              << QVariant(-1.0);
    // From 14:13 to 16:52 on the next day is 26 h 39 min, written 26.39. A decimal fraction of an
    // hour would be 26.65.
    QTest::newRow("hours and minutes") << QStringLiteral("HORAS(DIFERENCA_DATA_HORA('2026-12-08 16:52:00', "
                                                         "'2026-12-07 14:13:00'))")
                                       << QVariant(26.39);
    // 59 more seconds change nothing, since the minutes are cut and not rounded; rounding would
    // give 26.40.
    QTest::newRow("seconds dropped") << QStringLiteral("HORAS(DIFERENCA_DATA_HORA('2026-12-08 16:52:59', "
                                                       "'2026-12-07 14:13:00'))")
                                     << QVariant(26.39);
    QTest::newRow("negative hours") << QStringLiteral("HORAS(DIFERENCA_DATA_HORA('2026-12-07 16:30:00', "
                                                      "'2026-12-07 18:00:00'))")
                                    << QVariant(-1.30);
    // Thirty seconds below zero are cut towards zero, so the result isn't minus one minute.
    QTest::newRow("under a minute") << QStringLiteral("HORAS(DIFERENCA_DATA_HORA('2026-12-07 17:59:30', "
                                                      "'2026-12-07 18:00:00'))")
                                    << QVariant(0.0);
    // 2028 is a leap year: noon on the 28th to noon on the 29th is one day, and midnight on 1
    // March is half a day later. Without the 29th the answer would be 0.5.
    QTest::newRow("leap day") << QStringLiteral("DIFERENCA_DATA_HORA('2028-03-01', '2028-02-28 12:00:00')")
                              << QVariant(1.5);
    // Blanks around the text are ignored, whereas a time without its seconds is refused in
    // invalidDateFailsTheStatement().
    QTest::newRow("padded text") << QStringLiteral(
                                        "DIFERENCA_DATA_HORA(' 2026-12-09 12:00:00 ', '2026-12-07 00:00:00')")
                                 << QVariant(2.5);
    QTest::newRow("NULL closing") << QStringLiteral("DIFERENCA_DATA_HORA('2026-12-08 06:30:00', NULL)")
                                  << QVariant();
    QTest::newRow("hours of NULL") << QStringLiteral("HORAS(NULL)") << QVariant();
}

void SessionFunctionsTest::dateDifferenceInDaysAndHours() {
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    const QVariant actual = evaluate(expression);
    QCOMPARE(actual.isNull(), expected.isNull());
    // QCOMPARE on doubles allows a tiny relative difference, which absorbs the binary error of
    // values such as 26.39. Against an expected 0.0 that margin vanishes, so the result must be
    // zero itself.
    if (!expected.isNull())
        QCOMPARE(actual.toDouble(), expected.toDouble());
}

void SessionFunctionsTest::invalidDateFailsTheStatement_data() {
    QTest::addColumn<QString>("text");

    // The texts cover a day that doesn't exist, an hour out of range, a time without seconds and
    // another field order. They must fail the statement and not come back as NULL, which is the
    // answer for a NULL date.
    QTest::newRow("30 February") << QStringLiteral("2026-02-30");
    QTest::newRow("hour 25") << QStringLiteral("2026-12-07 25:00:00");
    QTest::newRow("cut time") << QStringLiteral("2026-12-07 12:00");
    QTest::newRow("day first") << QStringLiteral("07/12/2026");
}

void SessionFunctionsTest::invalidDateFailsTheStatement() {
    QFETCH(QString, text);
    try {
        evaluate(QStringLiteral("DIFERENCA_DATA_HORA('%1', '2026-12-07')").arg(text));
        QFAIL("a text that is no date must fail");
    } catch (const r10::DatabaseError& error) {
        QVERIFY2(error.databaseText().contains(QLatin1String("ORA-01861")), qPrintable(error.message()));
    }
}

void SessionFunctionsTest::concatenations_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    // Each case for a registration in no chamber opening (10, 11, 12) and for the same one in an
    // opening (20, 21, 22).
    const struct {
        const char* name;
        const char* expression; // %1 the registration 10, %2 11, %3 12
        QVariant expected;
    } cases[] = {
        {"half A by priority, then acronym", "CONCATENA_DESTINO(%1, 'A')", QStringLiteral("HLT, UE, CHN")},
        {"half B", "CONCATENA_DESTINO(%1, 'B')", QStringLiteral("UE, CHN")},
        {"AB is the intersection", "CONCATENA_DESTINO(%1, 'AB')", QStringLiteral("UE, CHN")},
        {"no half is the intersection", "CONCATENA_DESTINO(%1)", QStringLiteral("UE, CHN")},
        {"a half in lower case is no half", "CONCATENA_DESTINO(%1, 'a')", QStringLiteral("UE, CHN")},
        {"empty intersection", "CONCATENA_DESTINO(%3, 'AB')", QVariant()},
        {"no qualification", "CONCATENA_DESTINO(%2, 'A')", QVariant()},
        {"anomalies in numeric order", "CONCATENA_ANOMALIAS_PONTO_CTRL(%1, 'PH', 0, 0, 'A')",
         QStringLiteral("12,103")},
        {"anomalies of half B", "CONCATENA_ANOMALIAS_PONTO_CTRL(%1, 'PH', 0, 0, 'B')",
         QStringLiteral("7,12")},
        {"AB is the union, without repeats", "CONCATENA_ANOMALIAS_PONTO_CTRL(%1, 'PH', 0, 0, 'AB')",
         QStringLiteral("7,12,103")},
        {"a null half is the union", "CONCATENA_ANOMALIAS_PONTO_CTRL(%1, 'PH', 0, 0, NULL)",
         QStringLiteral("7,12,103")},
        {"other control point", "CONCATENA_ANOMALIAS_PONTO_CTRL(%1, 'DEN', 0, 0, 'AB')",
         QStringLiteral("99")},
        {"control points in their own case", "CONCATENA_ANOMALIAS_PONTO_CTRL(%1, 'ph', 0, 0, 'AB')",
         QVariant()},
        {"no anomaly", "CONCATENA_ANOMALIAS_PONTO_CTRL(%2, 'PH', 0, 0, 'AB')", QVariant()},
        {"cut at 40 characters", "SUBSTR(CONCATENA_ANOMALIAS_PONTO_CTRL(%1, 'PH', 0, 0, 'AB'), 0, 4)",
         QStringLiteral("7,12")},
    };
    // Fills the placeholders with three consecutive numbers, so 20 gives 20, 21 and 22. This
    // relies on the copies keeping the order of 10, 11 and 12.
    const auto registrations = [](const char* expression, int first) {
        return QString::fromLatin1(expression)
            .replace(QStringLiteral("%1"), QString::number(first))
            .replace(QStringLiteral("%2"), QString::number(first + 1))
            .replace(QStringLiteral("%3"), QString::number(first + 2));
    };
    // A case becomes three rows with one expected value: outside an opening, in an opening asked
    // once, and in an opening after many questions. The three ways of reading must agree, and the
    // suffix of the row name tells which one failed.
    for (const auto& each : cases) {
        QTest::newRow(each.name) << registrations(each.expression, 10) << each.expected;
        QTest::addRow("%s, in a chamber opening", each.name)
            << registrations(each.expression, 20) << each.expected;
        QTest::addRow("%s, in a chamber opening, read with the others", each.name)
            << afterManyQuestions(registrations(each.expression, 20)) << each.expected;
    }
    QTest::newRow("in an opening, without any") << QStringLiteral("CONCATENA_DESTINO(23, 'A')") << QVariant();
    // IFNULL keeps the empty halves visible: a NULL joined with || makes the whole item NULL, and
    // GROUP_CONCAT leaves NULLs out. The inner ORDER BY lines the seven items up with the expected
    // text, from both halves of 20 to the single half of 24.
    QTest::newRow("every half of an opening in one statement")
        << QStringLiteral(
               "(SELECT GROUP_CONCAT(IFNULL(CONCATENA_DESTINO(ID_REGISTRO_ABATE, DECODE(BANDA, 1, 'A', "
               "'B')), '-') || '/' || IFNULL(CONCATENA_ANOMALIAS_PONTO_CTRL(ID_REGISTRO_ABATE, 'PH', 0, "
               "0, 'AB'), '-'), ' | ') FROM (SELECT * FROM HISTORICO_ABERTURA_CAMARA_ITEM, (SELECT "
               "COUNT(CONCATENA_DESTINO(23, 'A')) FROM REGISTRO_ABATE R, REGISTRO_ABATE S, "
               "REGISTRO_ABATE T) ORDER BY ID_REGISTRO_ABATE, BANDA))")
        << QVariant(QStringLiteral("HLT, UE, CHN/7,12,103 | UE, CHN/7,12,103 | -/- | UE/- | CHN/- | -/- | "
                                   "HLT, UE, CHN/7,12,103"));
    // Only the openings last read are kept: asking about another reads it instead, and back.
    QTest::newRow("two openings in turn")
        << afterManyQuestions(QStringLiteral(
               "CONCATENA_DESTINO(20, 'A') || '/' || CONCATENA_DESTINO(24, 'B') || '/' || "
               "CONCATENA_DESTINO(22, 'A') || '/' || CONCATENA_ANOMALIAS_PONTO_CTRL(24, 'PH', 0, 0, 'A') || "
               "'/' || CONCATENA_ANOMALIAS_PONTO_CTRL(20, 'PH', 0, 0, 'B')"))
        << QVariant(QStringLiteral("HLT, UE, CHN/UE, CHN/UE/12,103/7,12"));
    QTest::newRow("rancher") << QStringLiteral("NOME_PECUARISTA_LOTE(5)")
                             << QVariant(QStringLiteral("José Araújo"));
    QTest::newRow("farm") << QStringLiteral("PROPRIEDADE_RURAL_LOTE(5)")
                          << QVariant(QStringLiteral("Fazenda Boa Vista"));
    // A lot that doesn't exist gives NULL and doesn't fail the statement.
    QTest::newRow("unknown lot") << QStringLiteral("NOME_PECUARISTA_LOTE(6)") << QVariant();
}

void SessionFunctionsTest::concatenations() {
    decodeAndNvl();
}

// What an opening's texts were read as is not kept past a change of the database, by this
// session or by another.
void SessionFunctionsTest::openingTextsFollowTheDatabase() {
    // Asked with many others, as the report's statements ask: from the opening's grouped reads.
    const QString halfB = afterManyQuestions(QStringLiteral("CONCATENA_DESTINO(20, 'B')"));
    const QString anomalies =
        afterManyQuestions(QStringLiteral("CONCATENA_ANOMALIAS_PONTO_CTRL(21, 'PH', 0, 0, 'A')"));
    // These first answers are the baseline and also give the session something it could wrongly
    // keep. The same two statements are repeated after each change on the open connection, since a
    // new login would hide stale texts.
    QCOMPARE(evaluate(halfB), QVariant(QStringLiteral("UE, CHN")));
    QVERIFY(evaluate(anomalies).isNull());

    // Qualification 3 is HLT, which half B of 20 lacked. It has to appear first, by its priority
    // and acronym, so the text must be built again and not merely extended.
    execute(QStringLiteral("INSERT INTO REGISTRO_ABATE_DESTINO (ID_REGISTRO_ABATE, BANDA, ID_DESTINO_ABATE) "
                           "VALUES (20, 'B', 3)"));
    execute(
        QStringLiteral("INSERT INTO HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA, CODIGO) "
                       "VALUES (21, 'PH', 'A', 5)"));
    QCOMPARE(evaluate(halfB), QVariant(QStringLiteral("HLT, UE, CHN")));
    QCOMPARE(evaluate(anomalies), QVariant(QStringLiteral("5")));

    // Outside this session.
    m_database->execute(QStringLiteral("DELETE FROM REGISTRO_ABATE_DESTINO WHERE ID_REGISTRO_ABATE = 20 AND "
                                       "BANDA = 'B' AND ID_DESTINO_ABATE = 3"));
    // 21 had no anomaly before this test, so deleting all of its rows removes just code 5. With
    // the delete above, the data is back to what initTestCase() left.
    m_database->execute(QStringLiteral("DELETE FROM HISTORICO_ANOMALIA WHERE ID_REGISTRO_ABATE = 21"));
    QCOMPARE(evaluate(halfB), QVariant(QStringLiteral("UE, CHN")));
    QVERIFY(evaluate(anomalies).isNull());
}

void SessionFunctionsTest::sessionValues() {
    // A new login gives the state the next check expects: company 0 until SET_EMPRESA is called.
    m_connection->close();
    m_connection->open();
    QCOMPARE(evaluate(QStringLiteral("GET_EMPRESA()")).toInt(), 0);
    evaluate(QStringLiteral("SET_EMPRESA(15)"));
    QCOMPARE(evaluate(QStringLiteral("GET_EMPRESA()")).toInt(), 15);
    QCOMPARE(evaluate(QStringLiteral("TRIM(USER())")).toString(), TestDatabase::DefaultUser.name.toUpper());
    QCOMPARE(evaluate(QStringLiteral("PERMISSAO_EMPRESA(1)")).toInt(), 1);
    QCOMPARE(evaluate(QStringLiteral("PERMISSAO_EMPRESA(10)")).toInt(), 0);
    const QString now = evaluate(QStringLiteral("SYSDATE()")).toString();
    // The layout is checked before parsing, so a wrong format is reported with the text itself and
    // not just as an invalid date.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                 .match(now)
                 .hasMatch(),
             qPrintable(now));
    const QDateTime server = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(server.isValid());
    // Two seconds leave room for the time between the two clock readings and for the dropped
    // fraction of a second. The parsed value counts as local time, so SYSDATE() has to be local
    // too.
    QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) <= 2);

    // A server whose clock runs ahead (or behind) tells the time by it, from the next login on.
    for (const qint64 offset : {qint64(4 * 3600 + 1), qint64(-90)}) {
        // The offset is set on the database file through a separate handle. The session has to be
        // closed and opened again because it takes up the offset at login.
        r10::hostdb::HostDatabase::open(m_database->path()).setServerClockOffset(offset);
        m_connection->close();
        m_connection->open();
        const QDateTime shifted = QDateTime::fromString(evaluate(QStringLiteral("SYSDATE()")).toString(),
                                                        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The distance from the local clock to the session's clock should equal the offset. With
        // -90 the session is about 90 seconds behind, secsTo() gives about -90, and subtracting
        // the offset leaves about 0.
        QVERIFY2(qAbs(QDateTime::currentDateTime().secsTo(shifted) - offset) <= 2,
                 qPrintable(shifted.toString(Qt::ISODate)));
    }
    r10::hostdb::HostDatabase::open(m_database->path()).setServerClockOffset(0);
}

// Runs on QCoreApplication, so the tests need no display. The moc include below is required
// because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(SessionFunctionsTest)
#include "tst_sessionfunctions.moc"
