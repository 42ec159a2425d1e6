#pragma once

#include "hostdb/SqliteStatement.h"

#include <QByteArray>
#include <QByteArrayView>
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
// grouped read, and the other questions about those openings are answered from what was read. The
// first kSingleReads questions after a change are answered without it (the caller reads the
// registration alone): a preview's page 1 needs a few dozen, and the grouped read of an opening of
// thousands of half carcasses would come before them. What was read is kept in rows of a few
// numbers each: the openings read first up to kMaxKeptRows, and beyond them the one read last
// only, since the report's statements go over the day's openings in turn, more than once, and an
// opening read again would only push out the next one they need. Everything is forgotten as soon
// as the database changes (any connection's commit, this one's writes).
class OpeningTexts {
public:
    static constexpr int kSingleReads = 200;
    // Rows (24 or 32 bytes each, so at most 2 MiB) of the openings read first: every opening of a
    // day of 8,000 animals, one of a day of 100,000 (the preview's peak memory leaves no more).
    static constexpr size_t kMaxKeptRows = size_t{64} * 1024;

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
    // Texts (halves, acronyms, control points) are indexes into m_words; kNone is a NULL one.
    static constexpr int kNone = -1;

    // One row of a registration's qualifications, or a row with half kNone for a registration
    // without any (so that it is known to have none).
    struct Qualification {
        qint64 registration = 0;
        qint64 destination = 0;
        int half = kNone;
        int acronym = kNone;
        bool recorded = false; // the qualification exists
    };
    // One anomaly of a registration, or a row with half kNone as above.
    struct Anomaly {
        qint64 registration = 0;
        qint64 code = 0;
        int point = kNone;
        int half = kNone;
    };
    // The rows of one grouped read, each kind in the order of its registrations.
    struct Openings {
        std::vector<Qualification> qualifications;
        std::vector<Anomaly> anomalies;

        bool holds(qint64 registration) const;
        size_t rows() const { return qualifications.size() + anomalies.size(); }
    };

    // Forgets everything when the database has changed since it was read.
    void checkVersion();
    void forget();
    const Openings* find(qint64 registration) const;
    // The kept rows that hold the registration's texts, read with its openings' unless they are
    // among the first questions; null when they are not kept.
    const Openings* read(qint64 registration);
    // The index of the column's text (kNone for NULL), adding it when new: the rows repeat a few
    // texts thousands of times.
    int word(const SqliteStatement& rows, int column);
    int word(QByteArrayView utf8);
    QString text(int index) const;
    bool isWord(int index, const QString& text) const;

    // The database's data version and this connection's change count when the texts were read.
    using Version = std::pair<unsigned, qint64>;

    sqlite3* m_db;
    std::optional<Version> m_version;
    // Questions answered without a grouped read since the last change.
    int m_singleReads = 0;
    // The grouped reads kept within the budget, and their rows; the last one beyond it.
    std::vector<Openings> m_kept;
    size_t m_keptRows = 0;
    Openings m_last;
    struct Word {
        QByteArray utf8;
        QString text;
    };
    std::vector<Word> m_words;
    std::unique_ptr<SqliteStatement> m_groupedRead;
};

} // namespace r10::hostdb
