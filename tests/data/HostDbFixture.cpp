/*
 * Builds a fresh SQLite file for each fixture and gives tests two ways into it. The constructor
 * deletes the old file, lets HostDatabase create the new one with its user and role password, then
 * adds two company rows by plain SQL. After that, open and connectionText lead through the
 * module's own connection, while execute and setLogo go straight to the file over a short-lived Qt
 * connection. Both ways share only the path in m_path.
 */
#include "HostDbFixture.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/SqliteBackend.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace r10::test {

namespace {
QString scratchFolder() {
    const QString folder = qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath());
    QDir().mkpath(folder);
    return folder;
}
} // namespace

HostDbFixture::HostDbFixture(const QString& fileName)
    : m_path(scratchFolder() + QLatin1Char('/') + fileName) {
    // A file left by an earlier run would still hold its rows. When there is none, remove just
    // returns false.
    QFile::remove(m_path);
    {
        // The block ends this object's life before execute opens the same file below.
        auto database = hostdb::HostDatabase::create(m_path);
        database.addUser(QLatin1String(User), QLatin1String(Password), {15, 20});
        database.setRolePassword(hostdb::HostDatabase::DefaultRole, QLatin1String(RolePassword));
    }
    execute(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME, SIF, CIDADE, UF) "
                           "VALUES (15, 'Frigorífico Quinze', '1515', 'Campo Grande', 'MS')"));
    execute(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME, SIF, CIDADE, UF) "
                           "VALUES (20, 'Frigorífico Vinte', '2020', 'Cuiabá', 'MT')"));
    // The variable belongs to the whole process and outlives the fixture.
    qputenv("R10_ROLE_PASSWORD", RolePassword);
}

QString HostDbFixture::serverName() const {
    return QStringLiteral("sqlite:") + m_path;
}

QByteArray HostDbFixture::connectionText(const QString& company) const {
    QByteArray text =
        "SERVER NAME=" + serverName().toLatin1() + "\r\nUSER NAME=" + User + "\r\nPASSWORD=" + Password;
    // Null leaves the line out, but an empty, non-null company still writes "DEFAULT COMPANY="
    // with no value.
    if (!company.isNull())
        text += "\r\nDEFAULT COMPANY=" + company.toLatin1();
    return text;
}

void HostDbFixture::open(db::Connection& connection, const QString& company) const {
    // The backend has to be registered before open needs it for the "sqlite:" server name.
    hostdb::registerSqliteBackend();
    connection.setParam(db::ConnectionParams::Database(), serverName());
    connection.setParam(db::ConnectionParams::UserName(), QLatin1String(User));
    connection.setParam(db::ConnectionParams::Password(), QLatin1String(Password));
    if (!company.isNull())
        connection.setParam(QStringLiteral("DEFAULT COMPANY"), company);
    connection.open();
}

void HostDbFixture::setLogo(int company, const QVariant& logo) const {
    execute(QStringLiteral("UPDATE EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = ?"), {logo, company});
}

void HostDbFixture::execute(const QString& statement, const QVariantList& values) const {
    const QString name = QStringLiteral("HostDbFixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        QSqlQuery query(db);
        if (!db.open() || !query.prepare(statement))
            throw Error(db.lastError().text() + query.lastError().text());
        // Values bind by position, so their order must match the question marks in the statement.
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw Error(query.lastError().text());
    }
    // Qt requires that no QSqlDatabase or QSqlQuery still uses a connection when it is removed,
    // hence the block above. Removing it frees the fixed name for the next call.
    QSqlDatabase::removeDatabase(name);
}

} // namespace r10::test
