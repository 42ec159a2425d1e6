#pragma once

#include "hostdb/OpeningTexts.h"
#include "hostdb/SqliteStatement.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>

struct sqlite3;

namespace r10::hostdb {

// What one database session of the host database remembers: the user, the current company, the
// national-language characters and the enabled roles, plus the prepared statements that the SQL
// functions run on every call (kept for the life of the connection) and the texts of the chamber
// openings they were last asked about.
class SessionState {
public:
    enum class CachedStatement {
        CompanyGrant,
        QualificationsOfHalf,
        AnomalyCodes,
        LotNames,
        RolePassword,
        Count
    };

    SessionState(sqlite3* db, const QString& user);
    ~SessionState();
    SessionState(const SessionState&) = delete;
    SessionState& operator=(const SessionState&) = delete;

    sqlite3* db() const { return m_db; }
    const QString& user() const { return m_user; }

    // Company code of SET_EMPRESA; 0 until set.
    QVariant company() const { return m_company; }
    void setCompany(const QVariant& company) { m_company = company; }

    // Characters TO_CHAR uses; '.' and ',' until SET_NLS_PARAMETERS sets ',' and '.'.
    QChar decimalCharacter() const { return m_decimal; }
    QChar groupCharacter() const { return m_group; }
    void setNumericCharacters(QChar decimal, QChar group);

    // How far the server's clock runs ahead of the computer's (RELOGIO_SERVIDOR), read at login.
    qint64 clockOffsetSeconds() const { return m_clockOffsetSeconds; }
    void setClockOffsetSeconds(qint64 seconds) { m_clockOffsetSeconds = seconds; }

    const QStringList& enabledRoles() const { return m_roles; }
    bool hasRole(QLatin1StringView role) const { return m_roles.contains(role); }
    void enableRole(const QString& role);

    // The statement prepared on first use, reset and ready for binding.
    SqliteStatement& statement(CachedStatement which);
    // The qualifications and anomaly codes of the registrations of the openings last asked about.
    OpeningTexts& openingTexts() { return m_openingTexts; }

    // Finalizes the cached statements: SQLite refuses to close a connection that still has any.
    void finalizeStatements();

private:
    sqlite3* m_db;
    QString m_user;
    QVariant m_company = 0;
    QChar m_decimal = QLatin1Char('.');
    QChar m_group = QLatin1Char(',');
    qint64 m_clockOffsetSeconds = 0;
    QStringList m_roles;
    std::array<std::unique_ptr<SqliteStatement>, static_cast<size_t>(CachedStatement::Count)> m_statements;
    OpeningTexts m_openingTexts;
};

} // namespace r10::hostdb
