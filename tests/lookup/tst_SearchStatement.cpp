/*
 * Checks the SQL text that SearchStatement builds, without running it against a database. The
 * data-driven tests pair an operator, or a column and case mode, and a typed text with the exact
 * string expected, trailing space included. The last test sets the WHERE and ORDER BY parts of a
 * wrapped statement twice and compares all its lines. Each _data method feeds the test of the same
 * name, and its column names and types must match the QFETCH calls there.
 */
#include "lookup/SearchStatement.h"

#include <QTest>

using r10::lookup::SearchStatement;
using Mode = SearchStatement::CaseMode;

// Makes the enum storable in a QVariant, which the "mode" column needs.
Q_DECLARE_METATYPE(SearchStatement::CaseMode)

class TestSearchStatement : public QObject {
    Q_OBJECT
private slots:
    void predicate_data();
    void predicate();
    void condition_data();
    void condition();
    void searchAndOrderReplaceOnlyTheirOwnLines();
};

void TestSearchStatement::predicate_data() {
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("expected");
    QTest::newRow("contains, trimmed") << "Contendo"
                                       << "  boi "
                                       << "LIKE '%boi%' ";
    QTest::newRow("starts") << "Iniciado"
                            << "boi"
                            << "LIKE 'boi%' ";
    QTest::newRow("ends") << "Finalizado"
                          << "boi"
                          << "LIKE '%boi' ";
    // A quote in the value is doubled, so d'o is still read as text inside one literal.
    QTest::newRow("quote doubled") << "Contendo"
                                   << "d'o"
                                   << "LIKE '%d''o%' ";
    QTest::newRow("quote cannot close the literal") << "="
                                                    << "x' OR '1'='1"
                                                    << "= 'x'' OR ''1''=''1' ";
    // The typed % stays and the operator adds its own, hence two at the end.
    QTest::newRow("user wildcards kept") << "Iniciado"
                                         << "a_b%"
                                         << "LIKE 'a_b%%' ";
    QTest::newRow("empty contains") << "Contendo"
                                    << ""
                                    << "LIKE '%%' ";
    // A comparison quotes the value even when it is a number, and adds no %.
    QTest::newRow("comparison") << ">="
                                << "12"
                                << ">= '12' ";
}

void TestSearchStatement::predicate() {
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    QFETCH(QString, expected);
    QCOMPARE(SearchStatement::Predicado(operador, valor), expected);
}

void TestSearchStatement::condition_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Only a to z change case in the typed text: ação becomes AçãO, with ç and ã left alone, while
    // the column is wrapped in UPPER.
    QTest::newRow("upper keeps accents as typed") << "Descrição" << Mode::Upper << "ação"
                                                  << "UPPER(\"Descrição\") LIKE '%AçãO%' ";
    QTest::newRow("lower keeps accents as typed") << "Descrição" << Mode::Lower << "AÇÃO"
                                                  << "LOWER(\"Descrição\") LIKE '%aÇÃo%' ";
    QTest::newRow("identical") << "Nome" << Mode::Identical << "Ação"
                               << "\"Nome\" LIKE '%Ação%' ";
    QTest::newRow("quote in column name") << "A\"B" << Mode::Identical << "x"
                                          << "\"A\"\"B\" LIKE '%x%' ";
}

void TestSearchStatement::condition() {
    QFETCH(QString, column);
    QFETCH(Mode, mode);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SearchStatement::condition(column, mode, QStringLiteral("Contendo"), text), expected);
}

void TestSearchStatement::searchAndOrderReplaceOnlyTheirOwnLines() {
    SearchStatement statement = SearchStatement::wrap(QStringLiteral("select a from t"), QStringLiteral(")"));
    // Both parts are set twice and ORDER BY comes first, so the expected lines show that the later
    // value replaces the earlier one and that WHERE still precedes ORDER BY.
    statement.setOrderBy(QStringLiteral("a"));
    statement.setWhere(QStringLiteral("x = 1"));
    statement.setWhere(QStringLiteral("y = 2"));
    statement.setOrderBy(QStringLiteral("b"));
    const QStringList expected{QStringLiteral("SELECT * FROM ("),
                               QStringLiteral("select a from t"),
                               QStringLiteral(")"),
                               QStringLiteral("/* Clausula WHERE */"),
                               QStringLiteral("WHERE y = 2"),
                               QStringLiteral("/* Clausula ORDER BY */"),
                               QStringLiteral("ORDER BY \"b\"")};
    QCOMPARE(statement.lines(), expected);
}

QTEST_GUILESS_MAIN(TestSearchStatement)
#include "tst_SearchStatement.moc"
