/*
 * Plugs SQLite into the connection layer: openSession opens the file, then attachSession decides
 * whether the login stands.
 */
#include "hostdb/SqliteBackend.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/HostSession.h"
#include "platform/db/Backend.h"
#include "platform/db/Dialect.h"

namespace r10::hostdb {

namespace {

void openSession(QSqlDatabase& db, const QString& path, const QString& user, const QString& password) {
    // Checked first, since SQLite by default creates a missing file on opening.
    HostDatabase::requireFile(path);
    db.setDatabaseName(path);
    // Waits up to 5 seconds for another connection's lock.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw sessionError(db.lastError());
    try {
        attachSession(db, user, password);
    } catch (...) {
        // A refused login must not leave the connection open.
        db.close();
        throw;
    }
}

} // namespace

void registerSqliteBackend() {
    db::registerBackend(db::dialectName(db::Dialect::Sqlite),
                        db::Backend{QStringLiteral("QSQLITE"), openSession, sessionError});
}

} // namespace r10::hostdb
