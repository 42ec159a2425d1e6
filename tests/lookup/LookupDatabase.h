#pragma once

#include "platform/db/Connection.h"

#include <QTemporaryDir>

namespace r10::test {

// A host database file under $R10_TEST_TMP with a user and one table of destinations, opened as
// that user. Rows (SIGLA, DESCRICAO, ATIVO), in insertion order:
//   UE "União Européia" 1, CN "China" 1, RU "Rússia" 0, DO "D'Oeste" 1, AC "Ação" 1
class LookupDatabase {
public:
    LookupDatabase();
    ~LookupDatabase();
    LookupDatabase(const LookupDatabase&) = delete;
    LookupDatabase& operator=(const LookupDatabase&) = delete;

    db::Connection& connection() { return m_connection; }
    void execute(const QString& sql);

private:
    QTemporaryDir m_dir;
    db::Connection m_connection;
};

} // namespace r10::test
