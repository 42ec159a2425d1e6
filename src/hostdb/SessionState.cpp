/*
 * Shares one connection's session values and recurring queries among its SQL functions. A query is
 * prepared lazily: statement() maps an enumerator to a resource name, has hostSql supply the text
 * and caches the result in the slot of that enumerator. finalizeStatements() has to run before the
 * connection closes.
 */
#include "hostdb/SessionState.h"

#include "hostdb/HostSql.h"

#include <sqlite3.h>

namespace r10::hostdb {

namespace {

QString statementName(SessionState::CachedStatement which) {
    switch (which) {
    case SessionState::CachedStatement::CompanyGrant:
        return QStringLiteral("session/company_grant");
    case SessionState::CachedStatement::QualificationsOfHalf:
        return QStringLiteral("session/qualifications_of_half");
    case SessionState::CachedStatement::AnomalyCodes:
        return QStringLiteral("session/anomaly_codes");
    case SessionState::CachedStatement::LotNames:
        return QStringLiteral("session/lot_names");
    case SessionState::CachedStatement::RolePassword:
        return QStringLiteral("session/role_password");
    // Count only sizes the slot array and names no query, so it ends in the empty name.
    case SessionState::CachedStatement::Count:
        break;
    }
    return {};
}

} // namespace

SessionState::SessionState(sqlite3* db, const QString& user)
    : m_db(db)
    , m_user(user)
    , m_openingTexts(db) {}

SessionState::~SessionState() = default;

void SessionState::setNumericCharacters(QChar decimal, QChar group) {
    m_decimal = decimal;
    m_group = group;
}

void SessionState::enableRole(const QString& role) {
    // The comparison is case-sensitive; enabling a role twice keeps one entry.
    if (!m_roles.contains(role))
        m_roles << role;
}

SqliteStatement& SessionState::statement(CachedStatement which) {
    auto& slot = m_statements[static_cast<size_t>(which)];
    // Reuse rewinds the shared statement, so two runs of the same query must not overlap.
    if (!slot)
        slot =
            std::make_unique<SqliteStatement>(m_db, hostSql(statementName(which)), SQLITE_PREPARE_PERSISTENT);
    else
        slot->reset();
    return *slot;
}

void SessionState::finalizeStatements() {
    // Empties the slot itself, destroying the statement; a later statement() would prepare it
    // again.
    for (auto& slot : m_statements)
        slot.reset();
    m_openingTexts.finalizeStatements();
}

} // namespace r10::hostdb
