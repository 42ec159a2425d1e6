#pragma once

struct sqlite3;

namespace r10::hostdb {

// One transaction on a raw SQLite connection: begun on construction, rolled back on destruction
// unless commit() ran, so that a failure half-way leaves the database as it was.
class SqliteTransaction {
public:
    explicit SqliteTransaction(sqlite3* db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    sqlite3* m_db;
    bool m_open = true;
};

} // namespace r10::hostdb
