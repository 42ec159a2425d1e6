#include "hostdb/HostSession.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/HostSql.h"
#include "hostdb/PasswordHash.h"
#include "hostdb/SessionFunctions.h"
#include "hostdb/SessionState.h"
#include "hostdb/SqliteStatement.h"
#include "platform/core/Error.h"
#include "platform/core/FilesInUse.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace r10::hostdb {

namespace {

sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("A conexão não é de um banco de dados SQLite."));
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.data());
    if (!raw)
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    return raw;
}

void checkLogin(sqlite3* db, const QString& user, const QString& password) {
    SqliteStatement query(db, hostSql(QStringLiteral("session/user_password")));
    query.bindText(1, user);
    const bool known = query.step();
    bool valid = false;
    if (known)
        valid = PasswordHash::verify(password, query.columnText(0));
    else
        PasswordHash::verifyNothing(password); // timing does not tell which user names exist
    if (!valid)
        throw DatabaseError(QStringLiteral("ORA-01017: nome de usuário/senha inválido; logon negado"),
                            QStringLiteral("SQLite"), QStringLiteral("1017"));
}

} // namespace

void attachSession(QSqlDatabase& db, const QString& user, const QString& password) {
    sqlite3* handle = sqliteHandle(db);
    sqlite3_busy_timeout(handle, HostDatabase::BusyTimeoutMs);
    HostDatabase::checkSchema(handle, db.databaseName());
    FilesInUse::add(db.databaseName());
    const QString userName = user.trimmed().toUpper();
    checkLogin(handle, userName, password);
    registerSessionFunctions(handle, std::make_shared<SessionState>(handle, userName));
    executeScript(handle, hostSql(QStringLiteral("session/setup")));
}

} // namespace r10::hostdb
