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

bool OpeningTexts::read(qint64 registration) {
    if (m_qualifications.contains(registration))
        return true;
    if (m_singleReads < kSingleReads) {
        ++m_singleReads;
        return false;
    }
    if (m_qualifications.size() > kMaxRegistrations) {
        m_qualifications.clear();
        m_anomalies.clear();
    }
    if (!m_groupedRead)
        m_groupedRead = std::make_unique<SqliteStatement>(
            m_db, hostSql(QStringLiteral("session/opening_texts")), SQLITE_PREPARE_PERSISTENT);
    m_groupedRead->reset();
    SqliteStatement& rows = *m_groupedRead;
    rows.bindInt64(1, registration);
    while (rows.step()) {
        const qint64 each = rows.columnInt64(1);
        if (rows.columnInt64(0) == 1) {
            std::vector<Qualification>& kept = m_qualifications[each];
            if (!rows.isNull(2))
                kept.push_back(
                    {rows.columnText(2), rows.columnInt64(3), !rows.isNull(4), rows.columnText(5)});
        } else {
            std::vector<Anomaly>& kept = m_anomalies[each];
            if (!rows.isNull(2))
                kept.push_back({rows.columnText(5), rows.columnText(2), rows.columnInt64(3)});
        }
    }
    rows.reset();
    return m_qualifications.contains(registration);
}

std::optional<QStringList> OpeningTexts::qualifications(qint64 registration, const QString& half) {
    checkVersion();
    if (!read(registration))
        return std::nullopt;
    const std::vector<Qualification>& rows = m_qualifications[registration];
    QStringList acronyms;
    for (const Qualification& row : rows) {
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
        for (const Qualification& other : rows) {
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
    if (!read(registration))
        return std::nullopt;
    QStringList codes;
    std::optional<qint64> last;
    for (const Anomaly& row : m_anomalies[registration]) {
        if (row.point != point || (isHalf(half) && row.half != half) || row.code == last)
            continue;
        codes << QString::number(row.code);
        last = row.code;
    }
    return codes;
}

void OpeningTexts::finalizeStatements() {
    m_groupedRead.reset();
}

} // namespace r10::hostdb
