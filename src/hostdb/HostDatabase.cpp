/*
 * Creates, opens and administers the SQLite file of the host database. Connections come from
 * openFile, which applies the same settings to each, and belong to the HostDatabase object, which
 * closes them. create and build both write the schema through createSchema, but create leaves a
 * new file at the path itself, while build works in a temporary file and swaps it in at the end.
 * Scope guards remove unfinished files when an exception passes through, so the order in which
 * guards and connections are declared matters.
 */
#include "hostdb/HostDatabase.h"

#include "hostdb/HostSql.h"
#include "hostdb/PasswordHash.h"
#include "hostdb/SqliteStatement.h"
#include "hostdb/SqliteTransaction.h"
#include "platform/core/Error.h"
#include "platform/core/OutputTarget.h"
#include "platform/os/FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <optional>
#include <sqlite3.h>

namespace r10::hostdb {

namespace {

// A failure of SQLite in words the user reads: a full disk or a failed system call by its cause.
QString failureReason(const DatabaseError& error, int systemCode) {
    // The low byte is the primary code; extended codes add detail above it. A failed write, 778,
    // becomes 10, which is SQLITE_IOERR. An error without a native code gives 0 and keeps its own
    // text.
    const int code = error.nativeCode().toInt() & 0xff;
    if (code == SQLITE_FULL)
        return os::SystemError::diskFull().text();
    if (code == SQLITE_IOERR && systemCode != 0)
        return os::SystemError::fromNative(systemCode).text();
    return error.databaseText();
}

// A new owner-only file beside target, under a name no other file has, for the database that is
// built to take target's place.
QString createBuildingFile(const QString& target, const QString& path) {
    const QFileInfo info(target);
    // Another name is tried only when the candidate turns out to exist. Any other failure, such as
    // a folder that cannot be written, ends the loop at once, and the 17th failure ends it in any
    // case.
    for (int attempt = 0;; ++attempt) {
        QString candidate = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('-') +
                            QString::number(QRandomGenerator::global()->generate64(), 36);
        const os::SystemError error = os::createOwnerOnlyFile(candidate);
        if (!error.failed())
            return candidate;
        if (attempt == 16 || !QFileInfo::exists(candidate))
            throw DatabaseError(
                QStringLiteral("Não foi possível criar o banco de dados \"%1\": %2. O arquivo "
                               "anterior foi mantido.")
                    .arg(path, error.text()));
    }
}

} // namespace

void HostDatabase::Closer::operator()(sqlite3* db) const {
    // If statements are still open, SQLite puts off the real close until the last of them is
    // finalized.
    sqlite3_close_v2(db);
}

HostDatabase::HostDatabase(std::unique_ptr<sqlite3, Closer> db, const QString& path)
    : m_db(std::move(db))
    , m_path(path) {}

// A moved-from object has a null handle and can only be destroyed or assigned to.
HostDatabase::HostDatabase(HostDatabase&&) noexcept = default;
HostDatabase& HostDatabase::operator=(HostDatabase&&) noexcept = default;
HostDatabase::~HostDatabase() = default;

std::unique_ptr<sqlite3, HostDatabase::Closer> HostDatabase::openFile(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    // SQLite takes UTF-8 file names on every system (on Windows it opens them as UTF-16).
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // Takes ownership before the result is checked, because SQLite usually hands out a connection
    // even when opening fails, and that one must be closed too.
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                                .arg(path, QString::fromUtf8(sqlite3_errstr(rc))),
                            QStringLiteral("SQLite"), QString::number(rc));
    // From here on error codes carry detail in their upper bits, so code that compares them masks
    // with 0xff first.
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    executeScript(raw, QStringLiteral("PRAGMA foreign_keys = ON"));
    return db;
}

HostDatabase HostDatabase::createSchema(const QString& path) {
    // Without the create flag a missing file is an error; the callers have already made the file,
    // and SQLite takes an empty one as an empty database.
    auto db = openFile(path, SQLITE_OPEN_READWRITE);
    SqliteTransaction transaction(db.get());
    executeScript(db.get(), hostSql(QStringLiteral("schema")));
    transaction.commit();
    // The transaction object outlives this move, but the connection it refers to stays open inside
    // the returned object.
    return HostDatabase(std::move(db), path);
}

HostDatabase HostDatabase::create(const QString& path) {
    if (QFileInfo::exists(path))
        throw UserError(QStringLiteral("O arquivo \"%1\" já existe.").arg(path));
    // The file holds password hashes: owner-only from its first byte (SQLite gives its journal the
    // same mode).
    if (const os::SystemError error = os::createOwnerOnlyFile(path); error.failed())
        throw DatabaseError(
            QStringLiteral("Não foi possível criar o banco de dados \"%1\": %2.").arg(path, error.text()));
    // Set only after this call has made the file, so a failure never removes a file that was there
    // before.
    auto removeFile = qScopeGuard([&path] { QFile::remove(path); });
    HostDatabase database = createSchema(path);
    removeFile.dismiss();
    return database;
}

void HostDatabase::build(const QString& path, const std::function<void(HostDatabase&)>& fill) {
    const QString target = OutputTarget::resolve(path);
    // Beside the target, so that the final rename stays on one file system. No handle stays open
    // on it: Windows moves only a file nobody holds.
    const QString building = createBuildingFile(target, path);
    auto removeBuilding = qScopeGuard([&building] { QFile::remove(building); });
    // Never dismissed, so it also runs on success. Guards run in reverse order, after database,
    // declared below them, has closed its connection.
    const auto removeJournal =
        qScopeGuard([&building] { QFile::remove(building + QStringLiteral("-journal")); });
    // Optional, so that it can be closed before the swap and so that the handler below can tell
    // whether createSchema got as far as a connection.
    std::optional<HostDatabase> database;
    try {
        database.emplace(createSchema(building));
        if (fill)
            fill(*database);
    } catch (const DatabaseError& error) {
        // Read while the connection is still open. Without one the code is 0, and an I/O error is
        // reported in SQLite's words. Only DatabaseError is reworded here; a UserError from fill
        // passes unchanged, and the guards still clean up.
        const int system = database ? sqlite3_system_errno(database->handle()) : 0;
        throw DatabaseError(QStringLiteral("Não foi possível criar o banco de dados \"%1\": %2. O arquivo "
                                           "anterior foi mantido.")
                                .arg(path, failureReason(error, system)),
                            {}, error.nativeCode());
    }
    database.reset(); // closed before it takes the target's place
    if (const os::SystemError error = os::replaceFile(building, target); error.failed())
        throw DatabaseError(
            QStringLiteral("Não foi possível substituir o banco de dados \"%1\": %2. O arquivo "
                           "anterior foi mantido.")
                .arg(path, error.text()));
    // The temporary name is gone once the file has moved, so there is nothing left to remove.
    removeBuilding.dismiss();
}

void HostDatabase::requireFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw DatabaseError(
            QStringLiteral("Não foi possível abrir o banco de dados \"%1\": o arquivo ou a pasta não existe")
                .arg(path));
}

HostDatabase HostDatabase::open(const QString& path) {
    // Checked first so that a missing file or a folder gets its own message instead of SQLite's
    // general one.
    requireFile(path);
    auto db = openFile(path, SQLITE_OPEN_READWRITE);
    checkSchema(db.get(), path);
    return HostDatabase(std::move(db), path);
}

void HostDatabase::checkSchema(sqlite3* db, const QString& path) {
    bool present = false;
    try {
        SqliteStatement query(db, hostSql(QStringLiteral("admin/has_schema")));
        // No row, or any value other than 2, counts as a missing schema.
        present = query.step() && query.columnInt64(0) == 2;
    } catch (const DatabaseError& error) {
        // SQLite can open a file without reading it, so a lock or a file of another kind may show
        // only at this first query.
        switch (error.nativeCode().toInt() & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw DatabaseError(
                QStringLiteral("O banco de dados \"%1\" está em uso por outro processo; tente "
                               "novamente quando ele terminar.")
                    .arg(path),
                {}, error.nativeCode());
        case SQLITE_NOTADB:
            break; // not an SQLite file at all: reported like a file without the schema
        default:
            throw DatabaseError(QStringLiteral("Não foi possível ler o banco de dados \"%1\": %2")
                                    .arg(path, failureReason(error, 0)),
                                {}, error.nativeCode());
        }
    }
    if (!present)
        throw DatabaseError(
            QStringLiteral("O arquivo \"%1\" não é um banco de dados do host R10.").arg(path));
}

void HostDatabase::addUser(const QString& user, const QString& password, const QList<qint64>& companies) {
    // Trimmed and upper-cased just as attachSession does at login, so the user may type the name
    // in either case. The password is taken exactly as given.
    const QString name = user.trimmed().toUpper();
    if (name.isEmpty())
        throw UserError(QStringLiteral("Informe o nome do usuário."));
    if (password.isEmpty())
        throw UserError(QStringLiteral("Informe a senha do usuário %1.").arg(name));

    // Password and grants change together: if a grant fails, the user keeps the old password and
    // the old companies.
    SqliteTransaction transaction(handle());
    SqliteStatement upsert(handle(), hostSql(QStringLiteral("admin/upsert_user")));
    upsert.bindText(1, name);
    upsert.bindText(2, PasswordHash::create(password));
    upsert.execute();

    // Old grants go first, so the list replaces them; an empty list leaves the user without any
    // company.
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
    // A single statement is atomic in SQLite, so no transaction is needed here.
    SqliteStatement upsert(handle(), hostSql(QStringLiteral("admin/upsert_role")));
    upsert.bindText(1, name);
    upsert.bindText(2, PasswordHash::create(password));
    upsert.execute();
}

// A session reads the offset once, when it is attached, so a change reaches only sessions attached
// later.
void HostDatabase::setServerClockOffset(qint64 seconds) {
    SqliteStatement upsert(handle(), hostSql(QStringLiteral("admin/set_server_clock")));
    upsert.bindInt64(1, seconds);
    upsert.execute();
}

} // namespace r10::hostdb
