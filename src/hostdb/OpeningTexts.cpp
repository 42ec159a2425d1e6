#include "hostdb/OpeningTexts.h"

#include "hostdb/HostSql.h"

#include <sqlite3.h>

namespace r10::hostdb {

namespace {

bool isHalf(const QString& half) {
    return half == QLatin1String("A") || half == QLatin1String("B");
}

} // namespace

OpeningTexts::OpeningTexts(sqlite3* db)
    : m_db(db) {}

OpeningTexts::~OpeningTexts() = default;

void OpeningTexts::checkVersion() {
    // The pager's counter is current only inside a read transaction (where the report's statements
    // call the functions); it moves with every commit, and the change count with this connection's
    // own writes, committed or not.
    unsigned dataVersion = 0;
    if (sqlite3_txn_state(m_db, "main") == SQLITE_TXN_NONE ||
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion) != SQLITE_OK) {
        m_version.reset();
        m_qualifications.clear();
        m_anomalies.clear();
        m_singleReads = 0;
        return;
    }
    const Version version{dataVersion, static_cast<qint64>(sqlite3_total_changes64(m_db))};
    if (m_version != version) {
        m_qualifications.clear();
        m_anomalies.clear();
        m_version = version;
        m_singleReads = 0;
    }
}

SqliteStatement& OpeningTexts::statement(std::unique_ptr<SqliteStatement>& slot, const QString& name) {
    if (!slot)
        slot = std::make_unique<SqliteStatement>(m_db, hostSql(name), SQLITE_PREPARE_PERSISTENT);
    else
        slot->reset();
    return *slot;
}

std::optional<QStringList> OpeningTexts::qualifications(qint64 registration, const QString& half) {
    checkVersion();
    auto found = m_qualifications.constFind(registration);
    if (found == m_qualifications.constEnd()) {
        if (m_singleReads < kSingleReads) {
            ++m_singleReads;
            return std::nullopt;
        }
        if (m_qualifications.size() > kMaxRegistrations)
            m_qualifications.clear();
        SqliteStatement& read =
            statement(m_qualificationsRead, QStringLiteral("session/opening_qualifications"));
        read.bindInt64(1, registration);
        while (read.step()) {
            std::vector<Qualification>& rows = m_qualifications[read.columnInt64(0)];
            if (!read.isNull(1))
                rows.push_back(
                    {read.columnText(1), read.columnInt64(2), !read.isNull(3), read.columnText(4)});
        }
        read.reset();
        found = m_qualifications.constFind(registration);
        if (found == m_qualifications.constEnd())
            return std::nullopt;
    }
    QStringList acronyms;
    for (const Qualification& row : *found) {
        if (!row.recorded)
            continue;
        if (isHalf(half)) {
            if (row.half == half)
                acronyms << row.acronym;
            continue;
        }
        // Both halves: half A's, when half B has the same one (recorded or not).
        if (row.half != QLatin1String("A"))
            continue;
        for (const Qualification& other : *found) {
            if (other.half == QLatin1String("B") && other.destination == row.destination) {
                acronyms << row.acronym;
                break;
            }
        }
    }
    return acronyms;
}

std::optional<QStringList> OpeningTexts::anomalyCodes(qint64 registration, const QString& point,
                                                      const QString& half) {
    checkVersion();
    auto found = m_anomalies.constFind(registration);
    if (found == m_anomalies.constEnd()) {
        if (m_singleReads < kSingleReads) {
            ++m_singleReads;
            return std::nullopt;
        }
        if (m_anomalies.size() > kMaxRegistrations)
            m_anomalies.clear();
        SqliteStatement& read = statement(m_anomaliesRead, QStringLiteral("session/opening_anomalies"));
        read.bindInt64(1, registration);
        while (read.step()) {
            std::vector<Anomaly>& rows = m_anomalies[read.columnInt64(0)];
            if (!read.isNull(1))
                rows.push_back({read.columnText(1), read.columnText(2), read.columnInt64(3)});
        }
        read.reset();
        found = m_anomalies.constFind(registration);
        if (found == m_anomalies.constEnd())
            return std::nullopt;
    }
    QStringList codes;
    std::optional<qint64> last;
    for (const Anomaly& row : *found) {
        if (row.point != point || (isHalf(half) && row.half != half) || row.code == last)
            continue;
        codes << QString::number(row.code);
        last = row.code;
    }
    return codes;
}

void OpeningTexts::finalizeStatements() {
    m_qualificationsRead.reset();
    m_anomaliesRead.reset();
}

} // namespace r10::hostdb
