/*
 * Creates database files for tests and opens connections to them. create() takes an empty path
 * from freshPath() and writes the schema, a user and the role password; open() sets the parameters
 * through configure() and then connects. Both sides use the same constants for the user and
 * passwords, so they have to change together.
 */
#include "hostdb/TestDatabase.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/SqliteBackend.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>

namespace r10::test {

QString TestDatabase::freshPath(const QString& fileName) {
    QString folder = qEnvironmentVariable("R10_TEST_TMP");
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/r10-test-tmp");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + fileName;
    // Removes what an earlier run left, so that each database starts from nothing.
    QFile::remove(path);
    return path;
}

QString TestDatabase::create(const QString& fileName) {
    const QString path = freshPath(fileName);
    auto database = hostdb::HostDatabase::create(path);
    database.addUser(User, Password, {1});
    database.setRolePassword(hostdb::HostDatabase::DefaultRole, RolePassword);
    return path;
}

void TestDatabase::configure(db::Connection& connection, const QString& path, const QString& user,
                             const QString& password) {
    // Done here so that the backend is known before any connection configured by this method is
    // opened.
    hostdb::registerSqliteBackend();
    connection.setParam(db::ConnectionParams::Database(), connectionText(path));
    connection.setParam(db::ConnectionParams::UserName(), user);
    connection.setParam(db::ConnectionParams::Password(), password);
}

std::unique_ptr<db::Connection> TestDatabase::open(const QString& connectionName, const QString& path,
                                                   const QString& user, const QString& password,
                                                   bool enableRole) {
    auto connection = std::make_unique<db::Connection>(connectionName);
    configure(*connection, path, user, password);
    if (enableRole) {
        // Set before open(), since the first connection already needs the role.
        connection->setAfterConnect([](db::Connection& session) {
            db::Query enable(session, QStringLiteral("SELECT ENABLE_ROLE('VORNA_USER', :senha)"));
            enable.bind(QStringLiteral("senha"), RolePassword);
            enable.execute();
        });
    }
    connection->open();
    return connection;
}

} // namespace r10::test
