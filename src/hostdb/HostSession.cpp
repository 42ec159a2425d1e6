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
    // The type name must be checked first: the cast below reinterprets the variant's storage as a
    // pointer to sqlite3*, which holds only for this driver's handle.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("A conexão não é de um banco de dados SQLite."));
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.data());
    if (!raw)
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    return raw;
}

// Expects the name already trimmed and in upper case, as stored; attachSession does both.
void checkLogin(sqlite3* db, const QString& user, const QString& password) {
    SqliteStatement query(db, hostSql(QStringLiteral("session/user_password")));
    query.bindText(1, user);
    const bool known = query.step();
    bool valid = false;
    if (known)
        valid = PasswordHash::verify(password, query.columnText(0));
    else
        PasswordHash::verifyNothing(password); // timing does not tell which user names exist
    // An unknown user and a wrong password end in this same error, so the message does not tell
    // which of the two was wrong.
    if (!valid)
        throw DatabaseError(QStringLiteral("ORA-01017: nome de usuário/senha inválido; logon negado"),
                            QStringLiteral("SQLite"), QStringLiteral("1017"));
}

// The server clock's offset; none in a database made before the server had a clock of its own.
qint64 serverClockOffset(sqlite3* db) {
    try {
        SqliteStatement query(db, hostSql(QStringLiteral("session/server_clock")));
        return query.step() ? query.columnInt64(0) : 0;
    } catch (const DatabaseError&) {
        return 0;
    }
}

// Tables a session reads before it has enabled the role: the login data.
bool isLoginTable(const char* table) {
    return qstricmp(table, "ROLE_BANCO") == 0 || qstricmp(table, "USUARIO_BANCO") == 0 ||
           qstrnicmp(table, "sqlite_", 7) == 0;
}

// SQLite's authorizer: consulted while each statement is prepared, for every table it touches.
int authorize(void* session, int action, const char* table, const char*, const char*, const char*) {
    // These four actions name a table as their first argument. Others, function calls included,
    // pass, so a session can call SQL functions before it has the role.
    switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        break;
    default:
        return SQLITE_OK;
    }
    const auto* state = static_cast<const SessionState*>(session);
    return state->hasRole(HostDatabase::DefaultRole) || !table || isLoginTable(table) ? SQLITE_OK
                                                                                      : SQLITE_DENY;
}

} // namespace

DatabaseError sessionError(const QSqlError& error) {
    // Qt carries the native code as text, hence the comparison with the number's string form.
    if (error.nativeErrorCode() == QString::number(SQLITE_AUTH))
        return privilegeError();
    return DatabaseError(error.databaseText(), error.driverText(), error.nativeErrorCode());
}

void attachSession(QSqlDatabase& db, const QString& user, const QString& password) {
    sqlite3* handle = sqliteHandle(db);
    sqlite3_busy_timeout(handle, HostDatabase::BusyTimeoutMs);
    HostDatabase::checkSchema(handle, db.databaseName());
    FilesInUse::add(db.databaseName());
    const QString userName = user.trimmed().toUpper();
    checkLogin(handle, userName, password);
    const auto state = std::make_shared<SessionState>(handle, userName);
    state->setClockOffsetSeconds(serverClockOffset(handle));
    registerSessionFunctions(handle, state);
    executeScript(handle, hostSql(QStringLiteral("session/setup")));
    // The functions co-own the state until the connection closes, after its last statement.
    sqlite3_set_authorizer(handle, &authorize, state.get());
}

} // namespace r10::hostdb
