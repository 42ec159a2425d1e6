/*
 * Builds the small destination table that the lookup tests search, in a database file of its own
 * for each object, so that rows changed through one never show in another.
 */
#include "LookupDatabase.h"

#include "platform/db/Query.h"
#include "support/TestDatabase.h"

namespace r10::test {

namespace {
QString nextConnectionName() {
    static int counter = 0;
    return QStringLiteral("lookup-test-%1").arg(++counter);
}
} // namespace

LookupDatabase::LookupDatabase()
    : m_dir(scratchPath(QStringLiteral("lookup-XXXXXX")))
    // Like the module's sessions: the tables only through the role.
    , m_connection(TestDatabase(m_dir.filePath(QStringLiteral("host.db"))).open(nextConnectionName())) {
    execute(QStringLiteral("CREATE TABLE DESTINO (SIGLA TEXT, DESCRICAO TEXT, ATIVO INTEGER)"));
    execute(QStringLiteral("INSERT INTO DESTINO VALUES ('UE', 'União Européia', 1), ('CN', 'China', 1), "
                           "('RU', 'Rússia', 0), ('DO', 'D''Oeste', 1), ('AC', 'Ação', 1)"));
}

LookupDatabase::~LookupDatabase() {
    // The file is closed here, before m_dir's destructor removes the folder it lies in.
    m_connection->close();
}

void LookupDatabase::execute(const QString& sql) {
    db::Query query(*m_connection, sql);
    query.execute();
}

} // namespace r10::test
