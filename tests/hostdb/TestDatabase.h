#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <memory>

namespace r10::test {

// Host database files for tests, built with the project's own code under $R10_TEST_TMP.
class TestDatabase {
public:
    static inline const QString User = QStringLiteral("teste");
    static inline const QString Password = QStringLiteral("senha de teste");
    static inline const QString RolePassword = QStringLiteral("senha da role");

    // A path under $R10_TEST_TMP (created when missing) with no file at it.
    static QString freshPath(const QString& fileName);
    // A new database with the schema, the user User (grants for company 1 only) and the role
    // VORNA_USER with RolePassword. Returns its path.
    static QString create(const QString& fileName);
    // "Database" parameter text of r10::db::Connection for a file.
    static QString connectionText(const QString& path) { return QStringLiteral("sqlite:") + path; }
    // Sets the parameters of a connection to the file, as User by default (and registers the
    // embedded database's backend).
    static void configure(db::Connection& connection, const QString& path, const QString& user = User,
                          const QString& password = Password);
    // A configured connection, opened; each time it connects it enables the role VORNA_USER with
    // RolePassword, as the module's sessions do, unless enableRole is false.
    static std::unique_ptr<db::Connection> open(const QString& connectionName, const QString& path,
                                                const QString& user = User,
                                                const QString& password = Password, bool enableRole = true);
};

} // namespace r10::test
