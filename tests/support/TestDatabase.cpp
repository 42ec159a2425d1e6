/*
 * Builds SQLite host databases for tests and opens connections to them. A TestDatabase starts a
 * new file at its path with one user and the role's password, and its connection methods pass that
 * user's credentials on as db::Connection parameters. Direct statements go another way, through a
 * short-lived Qt SQL connection to the same file, so they skip the session steps of
 * db::Connection.
 */
#include "support/TestDatabase.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/SqliteBackend.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionParams.h"
#include "platform/db/Query.h"
#include "platform/os/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace r10::test {

QString scratchPath(const QString& fileName) {
    const QString folder = qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath());
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
    QString path = folder + QLatin1Char('/') + fileName;
    // Asking twice for one name therefore deletes what the first caller wrote there.
    QFile::remove(path);
    return path;
}

bool writeConnectionFile(const QString& path, const QByteArray& text) {
    QFile::remove(path);
    // The file has to exist before the open below, which would otherwise create it with default
    // permissions.
    if (os::createOwnerOnlyFile(path).failed())
        return false;
    QFile file(path);
    // The flush makes a write error that buffering held back count as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

// Sets parameters only; the connection stays closed, so a caller can still add steps before
// open().
void configureConnection(db::Connection& connection, const QString& path, const QString& user,
                         const QString& password) {
    hostdb::registerSqliteBackend();
    connection.setParam(db::ConnectionParams::Database(), QStringLiteral("sqlite:") + path);
    connection.setParam(db::ConnectionParams::UserName(), user);
    connection.setParam(db::ConnectionParams::Password(), password);
}

std::unique_ptr<db::Connection> openConnection(const QString& connectionName, const QString& path,
                                               const QString& user, const QString& password,
                                               const QString& rolePassword) {
    auto connection = std::make_unique<db::Connection>(connectionName);
    configureConnection(*connection, path, user, password);
    // A null password means no role step, while an empty one that is not null still runs it. The
    // hook must be set before open(), and it keeps its own copy of the password because the
    // connection outlives this call.
    if (!rolePassword.isNull()) {
        connection->setAfterConnect([rolePassword](db::Connection& session) {
            db::Query enable(session, QStringLiteral("SELECT ENABLE_ROLE('VORNA_USER', :senha)"));
            enable.bind(QStringLiteral("senha"), rolePassword);
            enable.execute();
        });
    }
    connection->open();
    return connection;
}

TestDatabase::TestDatabase(const QString& path, DatabaseUser user)
    : m_path(path)
    , m_user(std::move(user)) {
    QFile::remove(m_path);
    auto database = hostdb::HostDatabase::create(m_path);
    database.addUser(m_user.name, m_user.password, m_user.companies);
    database.setRolePassword(hostdb::HostDatabase::DefaultRole, m_user.rolePassword);
}

TestDatabase TestDatabase::hostCompanies(const QString& path) {
    TestDatabase database(
        path, {QStringLiteral("R10"), QStringLiteral("senha=R10"), QStringLiteral("papel-r10"), {15, 20}});
    database.execute(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME, SIF, CIDADE, UF) "
                                    "VALUES (15, 'Frigorífico Quinze', '1515', 'Campo Grande', 'MS')"));
    database.execute(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME, SIF, CIDADE, UF) "
                                    "VALUES (20, 'Frigorífico Vinte', '2020', 'Cuiabá', 'MT')"));
    // The variable stays set for the whole process after the return, and child processes that take
    // over its environment see it too.
    qputenv("R10_ROLE_PASSWORD", database.user().rolePassword.toUtf8());
    return database;
}

QString TestDatabase::serverName() const {
    return QStringLiteral("sqlite:") + m_path;
}

// Lines are joined by CR LF with none after the last. Company "15" adds a final DEFAULT
// COMPANY=15, and a null company leaves that line out.
QByteArray TestDatabase::connectionText(const QString& company) const {
    QByteArray text = "SERVER NAME=" + serverName().toUtf8() + "\r\nUSER NAME=" + m_user.name.toUtf8() +
                      "\r\nPASSWORD=" + m_user.password.toUtf8();
    if (!company.isNull())
        text += "\r\nDEFAULT COMPANY=" + company.toUtf8();
    return text;
}

void TestDatabase::configure(db::Connection& connection, const QString& company) const {
    configureConnection(connection, m_path, m_user.name, m_user.password);
    if (!company.isNull())
        connection.setParam(QStringLiteral("DEFAULT COMPANY"), company);
}

void TestDatabase::connect(db::Connection& connection, const QString& company) const {
    configure(connection, company);
    connection.open();
}

std::unique_ptr<db::Connection> TestDatabase::open(const QString& connectionName, bool enableRole) const {
    // The null QString is what tells openConnection to skip the role step.
    return openConnection(connectionName, m_path, m_user.name, m_user.password,
                          enableRole ? m_user.rolePassword : QString());
}

void TestDatabase::execute(const QString& statement, const QVariantList& values) const {
    // The name is fixed, so calls must not overlap: adding a connection under a name in use
    // replaces the earlier one.
    const QString name = QStringLiteral("test-database-direct");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        QSqlQuery query(db);
        // The order matters: prepare needs the open database, and the short circuit skips it when
        // opening fails.
        if (!db.open() || !query.prepare(statement))
            throw Error(db.lastError().text() + query.lastError().text());
        // Values bind by position, the first to the first placeholder.
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw Error(query.lastError().text());
    }
    // Qt wants the query and database objects gone before their connection is removed, which is
    // why they live in the inner block.
    QSqlDatabase::removeDatabase(name);
}

} // namespace r10::test
