/*
 * Answers questions about one registration from rows kept in memory. A question first compares the
 * database's version with that of the kept rows, then looks the registration up, and only on a
 * miss runs the grouped statement that fills a new Openings. Texts in the rows are indexes into
 * one shared word list, so rows and words are only valid together. No value sends the caller to
 * its own statement, while an empty list is a final answer.
 */
#include "hostdb/OpeningTexts.h"

#include "hostdb/HostSql.h"

#include <sqlite3.h>

#include <algorithm>

namespace r10::hostdb {

namespace {

// Anything but these two, the empty text included, makes the callers look at both halves.
bool isHalf(const QString& half) {
    return half == QLatin1String("A") || half == QLatin1String("B");
}

// The kept rows of the registration, a range of rows ordered by registration.
template <typename Row>
std::pair<typename std::vector<Row>::const_iterator, typename std::vector<Row>::const_iterator>
rowsOf(const std::vector<Row>& rows, qint64 registration) {
    // The binary search holds only while the rows are sorted by registration, an order that must
    // come from the grouped statement, as nothing here sorts them. An absent registration gives an
    // empty range.
    const auto first = std::lower_bound(rows.begin(), rows.end(), registration,
                                        [](const Row& row, qint64 key) { return row.registration < key; });
    auto last = first;
    while (last != rows.end() && last->registration == registration)
        ++last;
    return {first, last};
}

} // namespace

OpeningTexts::OpeningTexts(sqlite3* db)
    : m_db(db) {}

OpeningTexts::~OpeningTexts() = default;

void OpeningTexts::forget() {
    // Rows and words go together: a row kept past its word list would point at other texts. The
    // prepared statement stays, since it does not depend on the data.
    m_kept.clear();
    m_keptRows = 0;
    m_last = {};
    m_words.clear();
    m_singleReads = 0;
}

void OpeningTexts::checkVersion() {
    // The pager's counter is current only inside a read transaction (where the report's statements
    // call the functions); it moves with every commit, and the change count with this connection's
    // own writes, committed or not.
    unsigned dataVersion = 0;
    if (sqlite3_txn_state(m_db, "main") == SQLITE_TXN_NONE ||
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion) != SQLITE_OK) {
        m_version.reset();
        forget();
        return;
    }
    const Version version{dataVersion, static_cast<qint64>(sqlite3_total_changes64(m_db))};
    // An empty m_version differs from any version, so the first question after a reset starts from
    // nothing.
    if (m_version != version) {
        forget();
        m_version = version;
    }
}

int OpeningTexts::word(QByteArrayView utf8) {
    // An index stays valid until forget, because words are only appended. The linear search suits
    // a list of few distinct texts.
    const auto found =
        std::find_if(m_words.begin(), m_words.end(), [&](const Word& each) { return each.utf8 == utf8; });
    if (found != m_words.end())
        return static_cast<int>(found - m_words.begin());
    m_words.push_back({utf8.toByteArray(), QString::fromUtf8(utf8)});
    return static_cast<int>(m_words.size() - 1);
}

int OpeningTexts::word(const SqliteStatement& rows, int column) {
    return rows.isNull(column) ? kNone : word(rows.columnUtf8(column));
}

QString OpeningTexts::text(int index) const {
    return index == kNone ? QString() : m_words[static_cast<size_t>(index)].text;
}

bool OpeningTexts::isWord(int index, const QString& text) const {
    return index != kNone && m_words[static_cast<size_t>(index)].text == text;
}

const OpeningTexts::Openings* OpeningTexts::find(qint64 registration) const {
    if (m_last.holds(registration))
        return &m_last;
    for (const Openings& each : m_kept) {
        if (each.holds(registration))
            return &each;
    }
    return nullptr;
}

bool OpeningTexts::Openings::holds(qint64 registration) const {
    // Looking at the qualifications is enough, since a registration without any still has a
    // placeholder row there.
    const auto rows = rowsOf(qualifications, registration);
    return rows.first != rows.second;
}

const OpeningTexts::Openings* OpeningTexts::read(qint64 registration) {
    if (const Openings* kept = find(registration))
        return kept;
    // Only questions that the kept rows could not answer count here, of both kinds together: the
    // first 200 return null and the next one runs the grouped read.
    if (m_singleReads < kSingleReads) {
        ++m_singleReads;
        return nullptr;
    }
    if (!m_groupedRead)
        m_groupedRead = std::make_unique<SqliteStatement>(
            m_db, hostSql(QStringLiteral("session/opening_texts")), SQLITE_PREPARE_PERSISTENT);
    SqliteStatement& rows = *m_groupedRead;
    rows.reset();
    rows.bindInt64(1, registration);
    Openings read;
    while (rows.step()) {
        const qint64 each = rows.columnInt64(1);
        const int half = word(rows, 2);
        // Column 0 tells the kind of row. Column 3 is then the destination or the anomaly code,
        // and column 5 the acronym or the control point.
        if (rows.columnInt64(0) == 1)
            read.qualifications.push_back({each, rows.columnInt64(3), half, word(rows, 5), !rows.isNull(4)});
        else
            read.anomalies.push_back({each, rows.columnInt64(3), word(rows, 5), half});
    }
    rows.reset();
    // A registration in no opening leaves the openings kept as they are.
    if (!read.holds(registration))
        return nullptr;
    read.qualifications.shrink_to_fit();
    read.anomalies.shrink_to_fit();
    // With 60,000 rows kept, a read of 6,000 would pass 65,536 and goes to m_last, replacing the
    // one there; a later read of 5,000 still fits and is kept.
    if (m_keptRows + read.rows() > kMaxKeptRows) {
        m_last = std::move(read);
        return &m_last;
    }
    m_keptRows += read.rows();
    // Growing the vector may move its elements, so a pointer returned earlier must not be used
    // after another read.
    m_kept.push_back(std::move(read));
    return &m_kept.back();
}

std::optional<QStringList> OpeningTexts::qualifications(qint64 registration, const QString& half) {
    // Must come before read, which would otherwise return rows from before a change.
    checkVersion();
    const Openings* openings = read(registration);
    if (!openings)
        return std::nullopt;
    const auto [first, last] = rowsOf(openings->qualifications, registration);
    // Adding these words when they are new gives valid indexes even if no row uses them, so the
    // loop can compare numbers instead of texts.
    const int halfA = word(QByteArrayView("A"));
    const int halfB = word(QByteArrayView("B"));
    const bool oneHalf = isHalf(half);
    QStringList acronyms;
    for (auto row = first; row != last; ++row) {
        if (row->half == kNone || !row->recorded)
            continue;
        if (oneHalf) {
            if (isWord(row->half, half))
                acronyms << text(row->acronym);
            continue;
        }
        // Both halves: half A's, when half B has the same one (recorded or not).
        if (row->half != halfA)
            continue;
        // With destinations 3 and 5 recorded for half A, and 5 and 8 present for half B, only the
        // acronym of 5 is returned.
        if (std::any_of(first, last, [&](const Qualification& other) {
                return other.half == halfB && other.destination == row->destination;
            }))
            acronyms << text(row->acronym);
    }
    return acronyms;
}

std::optional<QStringList> OpeningTexts::anomalyCodes(qint64 registration, const QString& point,
                                                      const QString& half) {
    checkVersion();
    const Openings* openings = read(registration);
    if (!openings)
        return std::nullopt;
    const bool oneHalf = isHalf(half);
    QStringList codes;
    // Duplicates are dropped by comparing with the code before, which needs equal codes to be
    // adjacent: 4 for half A, 4 for half B and 9 give 4 and 9. It starts empty so that even a
    // first code of 0 is taken.
    std::optional<qint64> last;
    const auto rows = rowsOf(openings->anomalies, registration);
    for (auto row = rows.first; row != rows.second; ++row) {
        if (row->half == kNone || !isWord(row->point, point) || (oneHalf && !isWord(row->half, half)) ||
            row->code == last)
            continue;
        codes << QString::number(row->code);
        last = row->code;
    }
    return codes;
}

void OpeningTexts::finalizeStatements() {
    // The kept rows survive this; a later grouped read prepares the statement again.
    m_groupedRead.reset();
}

} // namespace r10::hostdb
