/*
 * Takes the write lock at the start, so a competing writer is met before any work is done.
 */
#include "hostdb/SqliteTransaction.h"

#include "hostdb/SqliteStatement.h"

#include <sqlite3.h>

namespace r10::hostdb {

SqliteTransaction::SqliteTransaction(sqlite3* db)
    : m_db(db) {
    executeScript(m_db, QStringLiteral("BEGIN IMMEDIATE"));
}

SqliteTransaction::~SqliteTransaction() {
    // The result is ignored, since a destructor must not throw.
    if (m_open)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
    executeScript(m_db, QStringLiteral("COMMIT"));
    // Reached only if COMMIT succeeded; otherwise the destructor still rolls back.
    m_open = false;
}

} // namespace r10::hostdb
