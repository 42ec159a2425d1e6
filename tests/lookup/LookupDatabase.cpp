#include "LookupDatabase.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/SqliteBackend.h"
#include "platform/db/ConnectionParams.h"
#include "platform/db/Query.h"

#include <QDir>

namespace r10::test {

namespace {
QString tempRoot() {
    const QString root = qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath());
    QDir().mkpath(root);
    return root;
}

QString nextConnectionName() {
    static int counter = 0;
    return QStringLiteral("lookup-test-%1").arg(++counter);
}

const QString User = QStringLiteral("PESQUISA");
const QString Password = QStringLiteral("senha-pesquisa");
} // namespace

LookupDatabase::LookupDatabase()
    : m_dir(tempRoot() + QStringLiteral("/lookup-XXXXXX"))
    , m_connection(nextConnectionName()) {
    const QString path = m_dir.filePath(QStringLiteral("host.db"));
    auto database = hostdb::HostDatabase::create(path);
    database.addUser(User, Password, {1});
    database.setRolePassword(hostdb::HostDatabase::DefaultRole, Password);
    hostdb::registerSqliteBackend();
    m_connection.setParam(db::ConnectionParams::Database(), QStringLiteral("sqlite:") + path);
    m_connection.setParam(db::ConnectionParams::UserName(), User);
    m_connection.setParam(db::ConnectionParams::Password(), Password);
    m_connection.open();
    // Like the module's sessions: the tables only through the role.
    db::Query enable(m_connection, QStringLiteral("SELECT ENABLE_ROLE('VORNA_USER', :senha)"));
    enable.bind(QStringLiteral("senha"), Password);
    enable.execute();
    execute(QStringLiteral("CREATE TABLE DESTINO (SIGLA TEXT, DESCRICAO TEXT, ATIVO INTEGER)"));
    execute(QStringLiteral("INSERT INTO DESTINO VALUES ('UE', 'União Européia', 1), ('CN', 'China', 1), "
                           "('RU', 'Rússia', 0), ('DO', 'D''Oeste', 1), ('AC', 'Ação', 1)"));
}

LookupDatabase::~LookupDatabase() {
    m_connection.close();
}

void LookupDatabase::execute(const QString& sql) {
    db::Query query(m_connection, sql);
    query.execute();
}

} // namespace r10::test
