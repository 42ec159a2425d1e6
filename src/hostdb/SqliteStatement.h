#pragma once

#include "platform/core/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace r10::hostdb {

// A prepared statement on a raw SQLite connection, finalized when destroyed. Used where the host
// database works below Qt SQL: schema set-up, demo data, and the SQL functions of a session.
// Failures throw r10::DatabaseError with SQLite's message and result code.
class SqliteStatement {
public:
    // prepareFlags: SQLITE_PREPARE_* flags (SQLITE_PREPARE_PERSISTENT for statements kept long).
    SqliteStatement(sqlite3* db, const QString& sql, unsigned prepareFlags = 0);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1. A null QVariant binds NULL; booleans and integers bind
    // 64-bit integers, doubles bind reals, byte arrays bind blobs, anything else its text.
    void bind(int index, const QVariant& value);
    void bindInt64(int index, qint64 value);
    void bindText(int index, const QString& value);

    // Runs one step: true when a row is ready, false when the statement is done.
    bool step();
    // Runs a statement that returns no rows (or whose rows do not matter), then resets it.
    void execute();
    // Makes the statement ready to run again and clears its bindings.
    void reset();

    bool isNull(int column) const;
    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;
    QString columnText(int column) const;
    // The column's text as UTF-8 bytes, without a copy: valid until the next step or reset.
    QByteArrayView columnUtf8(int column) const;
    QByteArray columnBlob(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Runs a script of one or more statements with no parameters; throws r10::DatabaseError.
void executeScript(sqlite3* db, const QString& sql);

// Throws r10::DatabaseError carrying the connection's last error message and the result code; a
// statement the session's privileges refuse (SQLITE_AUTH) as privilegeError().
[[noreturn]] void throwSqliteError(sqlite3* db, int resultCode);

// What the server says of a statement the session has no privilege for.
DatabaseError privilegeError();

} // namespace r10::hostdb
