/*
 * Opens and closes one named Qt SQL connection, either through Qt's OCI driver or through the
 * backend registered for the dialect's scheme. The dialect is worked out from the "Database"
 * parameter at each call, so the setters close an open connection before they touch the list.
 * Opening runs the before-connect step, logs in, marks the connection open and runs the
 * after-connect step. Closing marks it closed first, then calls the listeners, then closes the Qt
 * connection.
 */
#include "platform/db/Connection.h"

#include "platform/core/Error.h"
#include "platform/core/Secret.h"
#include "platform/db/Backend.h"

#include <QSqlError>

namespace r10::db {

namespace {
// The "Database" parameter's scheme when it names the dialect: "sqlite:PATH" is the SQLite one.
bool hasScheme(const QString& database, Dialect dialect) {
    // The colon is part of the match: "SQLite:/tmp/a.db" has the scheme, while a plain "sqlite"
    // counts as an Oracle connect identifier.
    return database.startsWith(dialectName(dialect) + QLatin1Char(':'), Qt::CaseInsensitive);
}
} // namespace

Connection::Connection(const QString& name)
    : m_name(name) {}

Connection::~Connection() {
    // Listeners drop their cursors here, before the name goes: Qt SQL wants no query in use on a
    // connection that is being removed.
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::setParam(const QString& key, const QString& value) {
    // An equal value keeps the connection open. A missing key is a change even when the new value
    // is empty.
    if (m_params.contains(key) && m_params.value(key) == value)
        return;
    close();
    m_params.set(key, value);
}

void Connection::removeParam(const QString& key) {
    if (!m_params.contains(key))
        return;
    close();
    m_params.remove(key);
}

void Connection::setParams(const ConnectionParams& params) {
    // The comparison covers order and the letter case of keys, so the same pairs in another order
    // also close the connection.
    if (params == m_params)
        return;
    close();
    m_params = params;
}

Dialect Connection::dialect() const {
    return hasScheme(param(ConnectionParams::Database()), Dialect::Sqlite) ? Dialect::Sqlite
                                                                           : Dialect::Oracle;
}

void Connection::open() {
    if (m_open)
        return;
    if (m_beforeConnect)
        m_beforeConnect(*this);
    // Read after the before-connect step, which may still set parameters; doing so closes nothing,
    // as m_open is false.
    const QString database = param(ConnectionParams::Database());
    if (dialect() == Dialect::Oracle)
        openOracle(database);
    else
        openBackend(database);
    // Set ahead of the after-connect step, because database() throws while this is false. A failed
    // login throws earlier and leaves it false.
    m_open = true;
    if (m_afterConnect)
        m_afterConnect(*this);
}

void Connection::openBackend(const QString& database) {
    const QString scheme = dialectName(dialect());
    const Backend* backend = findBackend(scheme);
    if (!backend)
        throw DatabaseError(
            QStringLiteral("Este programa não abre bancos de dados \"%1:\" (nenhum suporte registrado); "
                           "não é possível conectar a \"%2\".")
                .arg(scheme, database));
    QSqlDatabase db = registered(backend->driver);
    // For "sqlite:/tmp/a.db" the scheme has 6 characters, so mid(7) hands over "/tmp/a.db".
    backend->open(db, database.mid(scheme.size() + 1), param(ConnectionParams::UserName()),
                  param(ConnectionParams::Password()));
}

void Connection::openOracle(const QString& connectIdentifier) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")))
        throw DatabaseError(
            QStringLiteral(
                "O driver Oracle do Qt (QOCI) não está instalado; não é possível conectar a \"%1\".")
                .arg(connectIdentifier));
    QSqlDatabase db = registered(QStringLiteral("QOCI"));
    db.setDatabaseName(connectIdentifier);
    db.setUserName(param(ConnectionParams::UserName()));
    db.setPassword(param(ConnectionParams::Password()));
    // The result is kept rather than tested at once, so that the password is cleared after a
    // failed login too.
    const bool opened = db.open();
    // Qt would keep a copy to open again; every open() hands it the parameter anew.
    db.setPassword(QString());
    if (!opened)
        throwSqlError(db.lastError());
}

void Connection::forgetPassword() {
    if (!m_params.contains(ConnectionParams::Password()))
        return;
    QString password = m_params.value(ConnectionParams::Password());
    // Removed before the wipe: QString shares its characters between copies, and writing to a
    // string the list still held would change a fresh copy only.
    m_params.remove(ConnectionParams::Password());
    wipeSecret(password);
}

QSqlDatabase Connection::registered(const QString& driver) {
    if (QSqlDatabase::contains(m_name)) {
        // The false asks for the connection as it stands; by default Qt would try to open it.
        if (QSqlDatabase::database(m_name, false).driverName() == driver)
            return QSqlDatabase::database(m_name, false);
        // Opened on the other backend before: Qt SQL keeps the driver with the name.
        QSqlDatabase::removeDatabase(m_name);
    }
    return QSqlDatabase::addDatabase(driver, m_name);
}

void Connection::throwSqlError(const QSqlError& error) const {
    if (dialect() != Dialect::Oracle) {
        if (const Backend* backend = findBackend(dialectName(dialect())))
            throw backend->error(error);
    }
    throw DatabaseError(error.databaseText(), error.driverText(), error.nativeErrorCode());
}

void Connection::close() {
    if (!m_open)
        return;
    // Cleared before the listeners run, so a listener that calls close() returns at once instead
    // of starting the round again.
    m_open = false;
    // Copy: a listener may unregister itself.
    const auto listeners = m_closeListeners;
    for (const auto& entry : listeners)
        entry.second();
    QSqlDatabase::database(m_name, false).close();
}

QSqlDatabase Connection::database() const {
    if (!m_open)
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    return QSqlDatabase::database(m_name, false);
}

int Connection::addCloseListener(std::function<void()> listener) {
    // Ids only count up, and the map is ordered by them, so listeners run in the order they were
    // added.
    const int id = m_nextListener++;
    m_closeListeners.emplace(id, std::move(listener));
    return id;
}

void Connection::removeCloseListener(int id) {
    m_closeListeners.erase(id);
}

} // namespace r10::db
