#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct sqlite3;

namespace r10::hostdb {

// An administrative connection to an embedded host database file (SQLite): creating the file with
// the schema, and keeping its users, company grants and role password. The report itself does not
// use this class; it reaches the file through r10::db::Connection with a user login.
//
// Every failure throws r10::DatabaseError (database trouble) or r10::UserError (bad argument),
// with a Portuguese message.
class HostDatabase {
public:
    // The product's database role, enabled by every session of the module.
    static constexpr QLatin1StringView DefaultRole{"VORNA_USER"};

    // How long a statement waits for another process's lock before it fails as "in use".
    static constexpr int BusyTimeoutMs = 2000;

    // Creates a new file at path, readable by its owner only, holding the empty schema. Refuses a
    // path that already exists.
    static HostDatabase create(const QString& path);
    // Builds a new database (the empty schema, then fill) in a temporary owner-only file beside
    // path and only when it is complete puts it in place of path, which may exist (a regular file,
    // or a symbolic link to one, whose file is replaced). On any failure path is left as it was.
    static void build(const QString& path, const std::function<void(HostDatabase&)>& fill = {});
    // Opens an existing host database file. Refuses a missing file, one without the schema and,
    // after BusyTimeoutMs, one locked by another process.
    static HostDatabase open(const QString& path);
    // Throws DatabaseError, in the words of every missing file, when no database file is at path.
    static void requireFile(const QString& path);

    HostDatabase(HostDatabase&&) noexcept;
    HostDatabase& operator=(HostDatabase&&) noexcept;
    ~HostDatabase();

    // Adds the user, or replaces the password and grants of an existing one. User names are kept
    // in upper case, like the server's; companies are CODIGO_EMPRESA values the user may work with.
    void addUser(const QString& user, const QString& password, const QList<qint64>& companies);
    // Sets the password that ENABLE_ROLE checks for the role (created when missing).
    void setRolePassword(const QString& role, const QString& password);
    // Makes the server's clock (SYSDATE) run seconds ahead of the computer's, behind when negative.
    void setServerClockOffset(qint64 seconds);

    sqlite3* handle() const { return m_db.get(); }
    const QString& path() const { return m_path; }

    // Throws r10::DatabaseError unless the connection holds the host database schema: a file
    // another process keeps locked is reported as in use, never as a file of another kind.
    static void checkSchema(sqlite3* db, const QString& path);

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };

    HostDatabase(std::unique_ptr<sqlite3, Closer> db, const QString& path);
    static std::unique_ptr<sqlite3, Closer> openFile(const QString& path, int flags);
    // Writes the schema into the empty file at path.
    static HostDatabase createSchema(const QString& path);

    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_path;
};

} // namespace r10::hostdb
