#include "hostdb/HostDatabase.h"

#include "hostdb/HostSql.h"
#include "hostdb/PasswordHash.h"
#include "hostdb/SqliteStatement.h"
#include "hostdb/SqliteTransaction.h"
#include "platform/core/Error.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace r10::hostdb {

void HostDatabase::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

HostDatabase::HostDatabase(std::unique_ptr<sqlite3, Closer> db, const QString& path)
    : m_db(std::move(db))
    , m_path(path) {}

HostDatabase::HostDatabase(HostDatabase&&) noexcept = default;
HostDatabase& HostDatabase::operator=(HostDatabase&&) noexcept = default;
HostDatabase::~HostDatabase() = default;

std::unique_ptr<sqlite3, HostDatabase::Closer> HostDatabase::openFile(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                                .arg(path, QString::fromUtf8(sqlite3_errstr(rc))),
                            QStringLiteral("SQLite"), QString::number(rc));
    sqlite3_extended_result_codes(raw, 1);
    executeScript(raw, QStringLiteral("PRAGMA foreign_keys = ON"));
    return db;
}

HostDatabase HostDatabase::create(const QString& path) {
    if (QFileInfo::exists(path))
        throw UserError(QStringLiteral("O arquivo \"%1\" já existe.").arg(path));
    auto db = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        SqliteTransaction transaction(db.get());
        executeScript(db.get(), hostSql(QStringLiteral("schema")));
        transaction.commit();
    } catch (...) {
        db.reset();
        QFile::remove(path);
        throw;
    }
    return HostDatabase(std::move(db), path);
}

HostDatabase HostDatabase::open(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw DatabaseError(QStringLiteral("Banco de dados não encontrado: \"%1\"").arg(path));
    auto db = openFile(path, SQLITE_OPEN_READWRITE);
    checkSchema(db.get(), path);
    return HostDatabase(std::move(db), path);
}

void HostDatabase::checkSchema(sqlite3* db, const QString& path) {
    bool present = false;
    try {
        SqliteStatement query(db, hostSql(QStringLiteral("admin/has_schema")));
        present = query.step() && query.columnInt64(0) == 2;
    } catch (const DatabaseError&) {
        // Not an SQLite file at all: reported like a file without the schema.
    }
    if (!present)
        throw DatabaseError(
            QStringLiteral("O arquivo \"%1\" não é um banco de dados do host R10.").arg(path));
}

void HostDatabase::addUser(const QString& user, const QString& password, const QList<qint64>& companies) {
    const QString name = user.trimmed().toUpper();
    if (name.isEmpty())
        throw UserError(QStringLiteral("Informe o nome do usuário."));
    if (password.isEmpty())
        throw UserError(QStringLiteral("Informe a senha do usuário %1.").arg(name));

    SqliteTransaction transaction(handle());
    SqliteStatement upsert(handle(), hostSql(QStringLiteral("admin/upsert_user")));
    upsert.bindText(1, name);
    upsert.bindText(2, PasswordHash::create(password));
    upsert.execute();

    SqliteStatement clear(handle(), hostSql(QStringLiteral("admin/delete_user_grants")));
    clear.bindText(1, name);
    clear.execute();

    SqliteStatement grant(handle(), hostSql(QStringLiteral("admin/insert_user_grant")));
    for (qint64 company : companies) {
        grant.bindText(1, name);
        grant.bindInt64(2, company);
        grant.execute();
    }
    transaction.commit();
}

void HostDatabase::setRolePassword(const QString& role, const QString& password) {
    const QString name = role.trimmed().toUpper();
    if (name.isEmpty())
        throw UserError(QStringLiteral("Informe o nome da role."));
    if (password.isEmpty())
        throw UserError(QStringLiteral("Informe a senha da role %1.").arg(name));
    SqliteStatement upsert(handle(), hostSql(QStringLiteral("admin/upsert_role")));
    upsert.bindText(1, name);
    upsert.bindText(2, PasswordHash::create(password));
    upsert.execute();
}

} // namespace r10::hostdb
