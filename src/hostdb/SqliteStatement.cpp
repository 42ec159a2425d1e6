/*
 * Wraps SQLite's C interface so that result codes become exceptions. A caller binds values, steps
 * through the rows, reads columns of the current row and resets before the next run. Failed
 * preparation, binding and stepping all end in throwSqliteError, which reads the connection's last
 * message and so has to run before another call on it replaces that message.
 */
#include "hostdb/SqliteStatement.h"

#include "platform/core/Error.h"

#include <sqlite3.h>

namespace r10::hostdb {

DatabaseError privilegeError() {
    return DatabaseError(QStringLiteral("ORA-01031: privilégios insuficientes"), QStringLiteral("SQLite"),
                         QStringLiteral("1031"));
}

void throwSqliteError(sqlite3* db, int resultCode) {
    if (resultCode == SQLITE_AUTH)
        throw privilegeError();
    // Without a connection only the generic text for the code is available.
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
    throw DatabaseError(message, QStringLiteral("SQLite"), QString::number(resultCode));
}

void executeScript(sqlite3* db, const QString& sql) {
    // Execution stops at the first failing statement; earlier ones keep their effect unless the
    // caller holds a transaction.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwSqliteError(db, rc);
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, unsigned prepareFlags)
    : m_db(db) {
    const QByteArray text = sql.toUtf8();
    // The null tail argument means that only the first statement in the text is compiled.
    const int rc = sqlite3_prepare_v3(db, text.constData(), static_cast<int>(text.size()), prepareFlags,
                                      &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // A throwing constructor never reaches the destructor, so the handle is released here;
        // finalizing null does nothing.
        sqlite3_finalize(m_stmt);
        throwSqliteError(db, rc);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array is gone before
            // the statement runs.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(),
                                     static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            // Dates land here too: a QDate binds as text such as '2024-01-31'. bindText checks its
            // own result, hence the direct return.
            bindText(index, value.toString());
            return;
        }
    }
    if (rc != SQLITE_OK)
        throwSqliteError(m_db, rc);
}

void SqliteStatement::bindInt64(int index, qint64 value) {
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK)
        throwSqliteError(m_db, rc);
}

void SqliteStatement::bindText(int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    // The length counts UTF-8 bytes, not characters: "ã" is one character but two bytes.
    const int rc =
        sqlite3_bind_text64(m_stmt, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        throwSqliteError(m_db, rc);
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwSqliteError(m_db, rc);
}

void SqliteStatement::execute() {
    // If a step throws, the reset below is skipped and the bindings stay until the next reset().
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset() {
    // The result is ignored because it only repeats a failure that step() has already thrown.
    // Resetting keeps bound values, so they are cleared separately.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool SqliteStatement::isNull(int column) const {
    // Ask before reading the column in another type, as a conversion leaves the reported type
    // undefined. It also tells NULL from a real 0, which columnInt64 returns alike.
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqliteStatement::columnInt64(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

QString SqliteStatement::columnText(int column) const {
    // The text is fetched before its size, since fetching may convert the value and change the
    // byte count. NULL yields a null pointer with size 0, hence a null string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView SqliteStatement::columnUtf8(int column) const {
    // The view points into SQLite's own memory, so reading the same column as another type can
    // also invalidate it.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqliteStatement::columnBlob(int column) const {
    // A zero-length blob comes back as a null pointer, just like NULL; isNull() separates them.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

} // namespace r10::hostdb
