#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace r10::db {
class Connection;
}

namespace r10::test {

// A real host database file for the tests: the schema, user R10 granted companies 15 and 20,
// the role password of VORNA_USER, and the rows of companies 15 and 20. The role password is
// also put in R10_ROLE_PASSWORD, where the module reads it.
class HostDbFixture {
public:
    static constexpr const char* User = "R10";
    static constexpr const char* Password = "senha=R10";
    static constexpr const char* RolePassword = "papel-r10";

    // Creates (or recreates) the file name inside the tests' scratch folder.
    explicit HostDbFixture(const QString& fileName);

    const QString& path() const { return m_path; }
    // "sqlite:<path>", the server name of the file.
    QString serverName() const;
    // The host's connection text, with the given "DEFAULT COMPANY" line (none when company is null).
    QByteArray connectionText(const QString& company = QStringLiteral("15")) const;

    // Gives the connection this file's server, user and password and the "DEFAULT COMPANY"
    // parameter (none when company is null), and opens it through the embedded database's backend.
    void open(db::Connection& connection, const QString& company = QStringLiteral("15")) const;

    // Writes EMPRESA.LOGOTIPO of a company directly in the file.
    void setLogo(int company, const QVariant& logo) const;

    // Runs one statement directly on the file, outside any session.
    void execute(const QString& statement, const QVariantList& values = {}) const;

private:
    QString m_path;
};

} // namespace r10::test
