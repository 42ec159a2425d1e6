#pragma once

#include "hostdb/SqliteStatement.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;

namespace r10::hostdb {

// The qualifications and anomaly codes of registrations as CONCATENA_DESTINO and
// CONCATENA_ANOMALIAS_PONTO_CTRL return them, read for every registration of a chamber opening at
// once. The report asks for them half carcass by half carcass, opening by opening: the first
// question about a registration reads both of all the registrations of its openings in one
// grouped read, and the other questions about the opening are answered from what was read. The first
// kSingleReads questions after a change are answered without it (the caller reads the registration alone): a
// preview's page 1 needs a few dozen, and the grouped read of an opening of thousands of half carcasses would
// come before them. What is kept is forgotten as soon as the database changes (any connection's commit, this
// one's writes), and when it grows past kMaxRegistrations.
class OpeningTexts {
public:
    static constexpr int kSingleReads = 200;
    static constexpr qsizetype kMaxRegistrations = 10000;

    explicit OpeningTexts(sqlite3* db);
    ~OpeningTexts();
    OpeningTexts(const OpeningTexts&) = delete;
    OpeningTexts& operator=(const OpeningTexts&) = delete;

    // The acronyms of the qualifications recorded for the registration, in the function's order:
    // for half "A" or "B" that half's, for anything else those of half A also recorded for half B.
    // No value when the registration is in no chamber opening, or among the first questions (the
    // caller reads it by itself).
    std::optional<QStringList> qualifications(qint64 registration, const QString& half);
    // The distinct anomaly codes recorded for the registration at the control point, in order: for
    // half "A" or "B" that half's, for anything else either half's. No value as above.
    std::optional<QStringList> anomalyCodes(qint64 registration, const QString& point, const QString& half);

    // Finalizes the grouped read: SQLite refuses to close a connection that still has any.
    void finalizeStatements();

private:
    struct Qualification {
        QString half;
        qint64 destination = 0;
        bool recorded = false; // the qualification exists
        QString acronym;
    };
    struct Anomaly {
        QString point;
        QString half;
        qint64 code = 0;
    };

    // Forgets everything when the database has changed since it was read.
    void checkVersion();
    // Whether the registration's texts are kept, read with its openings' unless they are among the
    // first questions.
    bool read(qint64 registration);

    // The database's data version and this connection's change count when the texts were read.
    using Version = std::pair<unsigned, qint64>;

    sqlite3* m_db;
    std::optional<Version> m_version;
    // Questions answered without a grouped read since the last change.
    int m_singleReads = 0;
    QHash<qint64, std::vector<Qualification>> m_qualifications;
    QHash<qint64, std::vector<Anomaly>> m_anomalies;
    std::unique_ptr<SqliteStatement> m_groupedRead;
};

} // namespace r10::hostdb
