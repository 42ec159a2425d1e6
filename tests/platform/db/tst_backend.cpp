// Backends by the scheme of the "Database" parameter. This test links the generic layer only, as a
// program that registers no backend would be built.

#include "platform/core/Error.h"
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QTest>

using r10::db::Backend;
using r10::db::Connection;
using r10::db::ConnectionParams;
using r10::db::Query;

// The order of the slots matters. registerBackend() takes no connection, so what it registers
// holds for the whole program, and the refusal of "sqlite:" can only be seen before the second
// test registers that scheme.
class BackendTest : public QObject {
    Q_OBJECT

private slots:
    void unregisteredSchemeIsRefusedInPortuguese();
    void registeredSchemeOpensThroughItsBackend();
};

void BackendTest::unregisteredSchemeIsRefusedInPortuguese() {
    Connection connection(QStringLiteral("unregistered"));
    // The message has to repeat both the scheme and this whole value, so the user can tell which
    // setting is meant.
    connection.setParam(ConnectionParams::Database(), QStringLiteral("sqlite:/dados/host.db"));
    try {
        connection.open();
        QFAIL("a scheme without a backend must be refused");
    } catch (const r10::DatabaseError& error) {
        QCOMPARE(error.message(), QStringLiteral("Este programa não abre bancos de dados \"sqlite:\" (nenhum "
                                                 "suporte registrado); não é possível conectar a "
                                                 "\"sqlite:/dados/host.db\"."));
    }
    QVERIFY(!connection.isOpen());
}

// The backend gets the location after the scheme (any letter case) with the user and password, and
// its own errors for failed statements.
void BackendTest::registeredSchemeOpensThroughItsBackend() {
    // The backend's open function fills this list, which shows the arguments it received and their
    // order.
    QStringList opened;
    // The scheme is registered in lower case and used below as "SQLite:", which proves that letter
    // case is ignored.
    r10::db::registerBackend(
        QStringLiteral("sqlite"),
        Backend{QStringLiteral("QSQLITE"),
                [&](QSqlDatabase& db, const QString& location, const QString& user, const QString& password) {
                    opened << location << user << password;
                    // The location is only recorded. Opening an in-memory database instead means
                    // that no file named "memoria" appears in the working folder.
                    db.setDatabaseName(QStringLiteral(":memory:"));
                    if (!db.open())
                        throw r10::DatabaseError(db.lastError().text());
                },
                [](const QSqlError& error) {
                    return r10::DatabaseError(QStringLiteral("pelo backend: ") + error.databaseText());
                }});
    Connection connection(QStringLiteral("registered"));
    connection.setParam(ConnectionParams::Database(), QStringLiteral("SQLite:memoria"));
    connection.setParam(ConnectionParams::UserName(), QStringLiteral("inspetor"));
    connection.setParam(ConnectionParams::Password(), QStringLiteral("senha"));
    connection.open();
    // Comparing the whole list also proves that the backend was called once: a second call would
    // leave six entries. The location arrives as "memoria", with the scheme and its colon removed.
    QCOMPARE(opened,
             (QStringList{QStringLiteral("memoria"), QStringLiteral("inspetor"), QStringLiteral("senha")}));
    QCOMPARE(connection.dialect(), r10::db::Dialect::Sqlite);
    QCOMPARE(connection.database().driverName(), QStringLiteral("QSQLITE"));

    // The table doesn't exist, so SQLite refuses the statement and the error has to pass through
    // the second function of the backend.
    Query query(connection, QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
    try {
        query.execute();
        QFAIL("the statement must fail");
    } catch (const r10::DatabaseError& error) {
        // Only the prefix is compared, because the rest is SQLite's own wording.
        QVERIFY2(error.message().startsWith(QStringLiteral("pelo backend: ")), qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(BackendTest)
#include "tst_backend.moc"
