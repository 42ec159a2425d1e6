#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace r10::db {
class Connection;
}

namespace r10::test {

// Who a test database lets in: one user with its password and the companies it may work with, and
// the password of the role the module's sessions enable.
struct DatabaseUser {
    QString name;
    QString password;
    QString rolePassword;
    QList<qint64> companies;
};

// A path in the tests' scratch folder ($R10_TEST_TMP, else the system's temporary folder; created
// when missing) with no file at it.
QString scratchPath(const QString& fileName);

// Writes a connection file as r10ph reads one: the owner's alone from its first byte (it holds a
// password). False when it cannot be made or written.
bool writeConnectionFile(const QString& path, const QByteArray& text);

// Gives the connection the host database file at path as its server, and the user's name and password.
void configureConnection(db::Connection& connection, const QString& path, const QString& user,
                         const QString& password);

// A connection to the host database file at path as user, opened. Unless rolePassword is null, each
// time it connects it enables the role VORNA_USER with it, as the module's sessions do.
std::unique_ptr<db::Connection> openConnection(const QString& connectionName, const QString& path,
                                               const QString& user, const QString& password,
                                               const QString& rolePassword = {});

// An empty host database file for a test, made with the hostdb library's own API: the schema, one
// user and the role password. The file stays in the scratch folder when the object goes.
class TestDatabase {
public:
    // The user of every test that needs no other.
    static inline const DatabaseUser DefaultUser{QStringLiteral("TESTE"),
                                                 QStringLiteral("senha-de-teste"),
                                                 QStringLiteral("senha-do-papel"),
                                                 {1, 2, 3, 4, 5, 6, 7, 8, 9}};

    // Creates the database at path, replacing any file there.
    explicit TestDatabase(const QString& path, DatabaseUser user = DefaultUser);

    // The database the host-side tests connect to: user R10 (a password holding "=") granted
    // companies 15 and 20, with their EMPRESA rows. Puts the role password in R10_ROLE_PASSWORD,
    // where the module reads it.
    static TestDatabase hostCompanies(const QString& path);

    const QString& path() const { return m_path; }
    const DatabaseUser& user() const { return m_user; }
    // "sqlite:<path>", the server name of the file.
    QString serverName() const;
    // The host's connection text, with a "DEFAULT COMPANY" line unless company is null.
    QByteArray connectionText(const QString& company = {}) const;

    // Gives the connection this file's server, the user's name and password and the "DEFAULT
    // COMPANY" parameter (none when company is null).
    void configure(db::Connection& connection, const QString& company = {}) const;
    // configure(), then opens the connection.
    void connect(db::Connection& connection, const QString& company = {}) const;
    // A connection as the user, opened, that enables the role each time it connects unless
    // enableRole is false.
    std::unique_ptr<db::Connection> open(const QString& connectionName, bool enableRole = true) const;

    // Runs one statement directly on the file, outside any session.
    void execute(const QString& statement, const QVariantList& values = {}) const;

private:
    QString m_path;
    DatabaseUser m_user;
};

} // namespace r10::test
