#pragma once

#include "platform/db/Connection.h"

#include <QTemporaryDir>

#include <memory>

namespace r10::test {

// A test database (TestDatabase, default user) in a folder of its own, opened as that user, with
// one table of destinations. Rows (SIGLA, DESCRICAO, ATIVO), in insertion order:
//   UE "União Européia" 1, CN "China" 1, RU "Rússia" 0, DO "D'Oeste" 1, AC "Ação" 1
class LookupDatabase {
public:
    LookupDatabase();
    ~LookupDatabase();
    LookupDatabase(const LookupDatabase&) = delete;
    LookupDatabase& operator=(const LookupDatabase&) = delete;

    db::Connection& connection() { return *m_connection; }
    void execute(const QString& sql);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_connection;
};

} // namespace r10::test
