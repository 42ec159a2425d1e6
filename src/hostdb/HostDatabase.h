#pragma once

#include <QList>
#include <QString>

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

    // Creates a new file at path holding the empty schema. Refuses a path that already exists.
    static HostDatabase create(const QString& path);
    // Opens an existing host database file. Refuses a missing file or one without the schema.
    static HostDatabase open(const QString& path);

    HostDatabase(HostDatabase&&) noexcept;
    HostDatabase& operator=(HostDatabase&&) noexcept;
    ~HostDatabase();

    // Adds the user, or replaces the password and grants of an existing one. User names are kept
    // in upper case, like the server's; companies are CODIGO_EMPRESA values the user may work with.
    void addUser(const QString& user, const QString& password, const QList<qint64>& companies);
    // Sets the password that ENABLE_ROLE checks for the role (created when missing).
    void setRolePassword(const QString& role, const QString& password);

    sqlite3* handle() const { return m_db.get(); }
    const QString& path() const { return m_path; }

    // Throws r10::DatabaseError unless the connection holds the host database schema.
    static void checkSchema(sqlite3* db, const QString& path);

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };

    HostDatabase(std::unique_ptr<sqlite3, Closer> db, const QString& path);
    static std::unique_ptr<sqlite3, Closer> openFile(const QString& path, int flags);

    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_path;
};

} // namespace r10::hostdb
