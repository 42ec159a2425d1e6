#pragma once

#include "platform/db/ConnectionParams.h"
#include "platform/db/Dialect.h"

#include <QSqlDatabase>
#include <QString>

class QSqlError;

#include <functional>
#include <map>

namespace r10::db {

// One database connection over Qt SQL, the stand-in for the data-access layer's connection.
//
// The parameter "Database" chooses the backend: "sqlite:PATH" opens the embedded host database
// through the backend registered for the scheme "sqlite" (Backend.h; without one, opening fails
// with a message saying so), any other value is an Oracle connect identifier through Qt's OCI
// driver. Every statement is committed as it executes.
//
// Changing a parameter of an open connection closes it, so the next open() reconnects with the
// new parameters and runs the after-connect step again, on the driver the new "Database" names.
class Connection {
public:
    using Step = std::function<void(Connection&)>;

    explicit Connection(const QString& name);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& name() const { return m_name; }

    const ConnectionParams& params() const { return m_params; }
    QString param(const QString& key) const { return m_params.value(key); }
    bool hasParam(const QString& key) const { return m_params.contains(key); }
    void setParam(const QString& key, const QString& value);
    void removeParam(const QString& key);
    // Replaces the whole list (closes an open connection when it changes).
    void setParams(const ConnectionParams& params);

    void setBeforeConnect(Step step) { m_beforeConnect = std::move(step); }
    void setAfterConnect(Step step) { m_afterConnect = std::move(step); }

    // Runs the before-connect step, connects, then the after-connect step. When the after-connect
    // step throws, the connection stays open and the error travels on.
    void open();
    // Removes the "Password" parameter, its characters overwritten where they lie (Secret.h), and
    // leaves the connection open or closed as it is: for a holder that keeps no password past the
    // login. Opening again then needs it set again.
    void forgetPassword();
    void close();
    bool isOpen() const { return m_open; }

    // The dialect named by the "Database" parameter.
    Dialect dialect() const;
    // The fixed text of a named statement in this connection's dialect.
    QString sql(const QString& statementName) const { return sqlText(dialect(), statementName); }

    // Throws DatabaseError when the connection is not open.
    QSqlDatabase database() const;
    // Throws a driver's error as the database reports it.
    [[noreturn]] void throwSqlError(const QSqlError& error) const;

    // Statements executed on this connection since it was made: one per round trip to the server.
    quint64 statementsExecuted() const { return m_statements; }
    void countStatement() { ++m_statements; }

    // Called when the connection closes, so that open cursors bound to it close with it.
    int addCloseListener(std::function<void()> listener);
    void removeCloseListener(int id);

private:
    // Opens the registered backend of the "Database" parameter's scheme.
    void openBackend(const QString& database);
    void openOracle(const QString& connectIdentifier);
    // The Qt SQL connection of this name on the driver, registered anew when the name was
    // registered on another driver.
    QSqlDatabase registered(const QString& driver);

    QString m_name;
    ConnectionParams m_params;
    Step m_beforeConnect;
    Step m_afterConnect;
    bool m_open = false;
    quint64 m_statements = 0;
    int m_nextListener = 0;
    std::map<int, std::function<void()>> m_closeListeners;
};

} // namespace r10::db
