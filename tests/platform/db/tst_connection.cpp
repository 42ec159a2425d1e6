// Opening, reopening and failing to open a Connection.

#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QTest>

using r10::db::Connection;
using r10::db::ConnectionParams;
using r10::db::Query;
using r10::test::scratchPath;
using r10::test::TestDatabase;

// The tests share one database file but each makes a Connection with a name of its own. Slots
// ending in _data fill a table, and Qt Test then runs the slot of the same name without that
// ending once for each row.
class ConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void changedParameterReconnectsAndRunsTheAfterConnectStepAgain();
    void afterConnectFailureLeavesTheConnectionOpen();
    void closingClosesTheOpenCursors();
    void missingDatabaseFile_data();
    void missingDatabaseFile();
    void oracleWithoutItsDriver();
    void switchingBackendsChangesTheDriver();
    void productTablesNeedTheRole_data();
    void productTablesNeedTheRole();

private:
    void connectToTestFile(Connection& connection) const;
    QString m_path;
};

// Only the path is kept. The TestDatabase is a temporary that is gone after this statement, and
// the tests reach the file through their own connections.
void ConnectionTest::initTestCase() {
    m_path = TestDatabase(scratchPath(QStringLiteral("connection.db"))).path();
}

// Sets the parameters and leaves the connection closed, so a test can change a parameter or add an
// after-connect step before it calls open().
void ConnectionTest::connectToTestFile(Connection& connection) const {
    r10::test::configureConnection(connection, m_path, TestDatabase::DefaultUser.name,
                                   TestDatabase::DefaultUser.password);
}

void ConnectionTest::changedParameterReconnectsAndRunsTheAfterConnectStepAgain() {
    Connection connection(QStringLiteral("reconnect"));
    connectToTestFile(connection);
    connection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    QStringList companies;
    // Runs once for each successful connect, and the list grows by one entry each time, which
    // makes the runs countable. The parameter is set in capitals and read here in small letters,
    // so this also relies on names being matched without regard to case.
    connection.setAfterConnect([&](Connection& c) {
        companies << c.param(QStringLiteral("default company"));
        Query setCompany(c, QStringLiteral("SELECT SET_EMPRESA(:empresa)"));
        setCompany.bind(QStringLiteral("empresa"), c.param(QStringLiteral("DEFAULT COMPANY")).toDouble());
        setCompany.execute();
    });
    // Asks the session which company it has, rather than the parameter. -1 stands for "no row" and
    // cannot be mistaken for the companies 1 and 2 used here.
    const auto company = [&] {
        Query query(connection, QStringLiteral("SELECT GET_EMPRESA()"));
        query.execute();
        return query.next() ? query.value(0).toInt() : -1;
    };

    connection.open();
    QCOMPARE(company(), 1);
    connection.setParam(QStringLiteral("Default Company"), QStringLiteral("1")); // same value: stays open
    QVERIFY(connection.isOpen());
    QCOMPARE(companies.size(), 1);

    // A different value closes the connection at once; the next open() connects again and runs the
    // step with the new value. The list is then "1", "2": one entry per connect, with none from
    // the call that repeated the old value.
    connection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("2"));
    QVERIFY(!connection.isOpen());
    connection.open();
    QCOMPARE(companies, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(company(), 2);
}

void ConnectionTest::afterConnectFailureLeavesTheConnectionOpen() {
    Connection connection(QStringLiteral("after-connect-failure"));
    connectToTestFile(connection);
    // The role password here is wrong on purpose. The exception leaves the step and comes out of
    // open(), but the session beneath it is already connected and remains usable.
    connection.setAfterConnect([](Connection& c) {
        Query role(c, QStringLiteral("SELECT ENABLE_ROLE('VORNA_USER', 'errada')"));
        role.execute();
    });
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, connection.open());
    QVERIFY(connection.isOpen());
    // Reads no table, so it works although the role was not enabled.
    Query query(connection, QStringLiteral("SELECT 1"));
    query.execute();
    QVERIFY(query.next());
}

void ConnectionTest::closingClosesTheOpenCursors() {
    Connection connection(QStringLiteral("cursors"));
    connectToTestFile(connection);
    connection.open();
    // Two rows, of which one is read, so the cursor still has a row to give when the connection
    // closes. After that next() answers false without throwing, while execute() throws.
    Query query(connection, QStringLiteral("SELECT 1 UNION ALL SELECT 2"));
    query.execute();
    QVERIFY(query.next());
    connection.close();
    QVERIFY(!query.isActive());
    QVERIFY(!query.next());
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, query.execute());
}

// Three ways for a path not to be a database file, all refused with the same message. The folder
// is the one that holds the test database, so it does exist.
void ConnectionTest::missingDatabaseFile_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("no path") << QString();
    QTest::newRow("no such file") << scratchPath(QStringLiteral("nao-existe.db"));
    QTest::newRow("a folder") << QFileInfo(m_path).absolutePath();
}

void ConnectionTest::missingDatabaseFile() {
    QFETCH(QString, path);
    Connection connection(QStringLiteral("missing"));
    connectToTestFile(connection);
    // Has to come after connectToTestFile, which sets this parameter to the valid test file.
    connection.setParam(ConnectionParams::Database(), QStringLiteral("sqlite:") + path);
    try {
        connection.open();
        // QFAIL returns from the slot and does not throw a DatabaseError, so the catch below
        // cannot swallow it.
        QFAIL("a missing file must be refused");
    } catch (const r10::DatabaseError& error) {
        QCOMPARE(
            error.message(),
            QStringLiteral("Não foi possível abrir o banco de dados \"%1\": o arquivo ou a pasta não existe")
                .arg(path));
    }
    QVERIFY(!connection.isOpen());
    // SQLite by itself creates a missing file when it opens one for writing, so the path has to be
    // checked before the driver gets it. The second half of the condition lets the folder row
    // through.
    QVERIFY(!QFileInfo::exists(path) || QFileInfo(path).isDir()); // nothing created on the way
}

void ConnectionTest::oracleWithoutItsDriver() {
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")))
        QSKIP("Qt's Oracle driver is installed here");
    Connection connection(QStringLiteral("oracle"));
    // Without the "sqlite:" prefix the name is taken as an Oracle database. The message has to
    // name both the driver that is missing and the database asked for.
    connection.setParam(ConnectionParams::Database(), QStringLiteral("ORCL"));
    connection.setParam(ConnectionParams::UserName(), QStringLiteral("vorna"));
    try {
        connection.open();
        QFAIL("the Oracle connection cannot open without its driver");
    } catch (const r10::DatabaseError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("QOCI")), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("\"ORCL\"")), qPrintable(error.message()));
    }
    QVERIFY(!connection.isOpen());
}

void ConnectionTest::switchingBackendsChangesTheDriver() {
    Connection connection(QStringLiteral("switching"));
    // What an Oracle session of this connection leaves behind: its name registered on the Oracle
    // driver (registered even where that driver is not installed).
    QSqlDatabase::addDatabase(QStringLiteral("QOCI"), connection.name());
    connectToTestFile(connection);
    connection.open();
    QCOMPARE(connection.database().driverName(), QStringLiteral("QSQLITE"));
    Query query(connection, QStringLiteral("SELECT USER()"));
    query.execute();
    QVERIFY(query.next());
    // The login name comes back in capitals, as Oracle's USER gives it, however it was written in
    // the parameters.
    QCOMPARE(query.value(0).toString(), TestDatabase::DefaultUser.name.toUpper());
}

void ConnectionTest::productTablesNeedTheRole_data() {
    QTest::addColumn<QString>("statement");

    QTest::newRow("read") << QStringLiteral("SELECT COUNT(*) FROM EMPRESA");
    QTest::newRow("read through a function") << QStringLiteral("SELECT CONCATENA_DESTINO(1)");
    QTest::newRow("insert") << QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1)");
    QTest::newRow("delete") << QStringLiteral("DELETE FROM CLAUSULA_IN");
    // Sets each name to itself, so the shared database keeps its data when the statement is
    // finally allowed.
    QTest::newRow("update") << QStringLiteral("UPDATE EMPRESA SET NOME = NOME");
}

// Each statement is tried three times in one session: refused before the role is enabled, refused
// again after a wrong role password, and accepted after the right one. The last step shows that
// the refusals came from the missing role and not from a mistake in the statement.
void ConnectionTest::productTablesNeedTheRole() {
    QFETCH(QString, statement);
    const auto connection =
        r10::test::openConnection(QStringLiteral("no-role"), m_path, TestDatabase::DefaultUser.name,
                                  TestDatabase::DefaultUser.password);
    // Makes a new Query on each call, so no attempt depends on the state a refused one left
    // behind.
    const auto run = [&] {
        Query query(*connection, statement);
        query.execute();
    };
    try {
        run();
        QFAIL("a session without the role reached a product table");
    } catch (const r10::DatabaseError& error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("ORA-01031: privilégios insuficientes")),
                 qPrintable(error.message()));
    }
    // A wrong role password enables nothing.
    Query enable(*connection, QStringLiteral("SELECT ENABLE_ROLE('VORNA_USER', :senha)"));
    // Adding a letter to the real password gives one that is certain to differ from it, whatever
    // the test database uses.
    enable.bind(QStringLiteral("senha"), TestDatabase::DefaultUser.rolePassword + QLatin1Char('x'));
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, enable.execute());
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, run());

    // The same Query is bound and run again after its failure, so a refused attempt must not spoil
    // it for the next.
    enable.bind(QStringLiteral("senha"), TestDatabase::DefaultUser.rolePassword);
    enable.execute();
    // Needs no check of its own: an exception leaving the slot makes the test fail.
    run();
}

QTEST_GUILESS_MAIN(ConnectionTest)
#include "tst_connection.moc"
