#pragma once

#include <QByteArray>
#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace r10::hostdb {

class HostDatabase;
class SqliteStatement;

struct DemoOptions {
    int days = 7;             // consecutive slaughter days from start
    int animalsPerDay = 1000; // animals per day, over both companies
    quint64 seed = 1;         // the same seed gives the same rows
    QDate start = QDate(2026, 12, 7);
    // Active cooling chambers each line fills per day: six in the reference plan; beyond six, new
    // chambers shared by both lines, each opened once a day after the plan's openings.
    int chambers = 6;

    // Carcasses a chamber opening holds on a plant's ordinary day.
    static constexpr int CarcassesPerOpening = 300;
    // The chambers a day of that many animals needs: the larger line (60% of the animals) filling
    // openings of about CarcassesPerOpening, at least the six of the plan (which open eight times):
    // 6 for 1,000 animals, 38 for 20,000, 198 for 100,000.
    static int chambersFor(int animalsPerDay);
};

// Fills an empty host database with a plausible slaughterhouse: two companies with logos, their
// production lines, chambers and warehouses, qualifications with pH ranges, and for every day the
// lots, animals, both halves with their pH, the qualifications each half conforms to, results,
// anomalies and the chamber openings that hold the halves. The rows depend only on the options.
class DemoDataGenerator {
public:
    explicit DemoDataGenerator(const DemoOptions& options);
    ~DemoDataGenerator();

    // Writes everything in one transaction; on failure nothing is written. Throws
    // r10::DatabaseError, or r10::UserError for options out of range.
    void fill(HostDatabase& database);

    // A small Windows bitmap (BMP) logo for a company, different per company.
    static QByteArray companyLogo(int company);

private:
    struct Qualification {
        qint64 id;
        QVariant minimum, maximum, maturedMinimum, maturedMaximum;
    };
    struct Lot {
        qint64 id;
        qint64 qualification;
    };
    struct Opening {
        qint64 id;
        bool matured;
    };
    struct Half {
        double ph;
        QVector<qint64> qualifications; // conforming, by priority
        QVariant result;
    };

    void prepare(HostDatabase& database);
    void addChambers(HostDatabase& database);
    void fillDay(int dayIndex);
    QVector<Opening> openLine(int line, int dayIndex);
    Lot newLot(int company, int sequence, const QString& day);
    void addAnimal(int company, const Lot& lot, int sequence, const Opening& opening);
    Half makeHalf(double ph, bool matured);
    double gaussian(double mean, double deviation);
    int pick(int count) { return static_cast<int>(m_random.bounded(count)); }
    bool chance(double probability) { return m_random.generateDouble() < probability; }

    DemoOptions m_options;
    QRandomGenerator m_random;
    QVector<Qualification> m_qualifications;
    QVector<int> m_addedChambers;
    qint64 m_nextOrder = 1, m_nextLot = 1, m_nextDay = 1, m_nextRegistration = 1, m_nextOpening = 1;

    std::unique_ptr<SqliteStatement> m_insertOrder, m_insertLot, m_insertDay, m_insertRegistration,
        m_insertQualification, m_insertAnomaly, m_insertOpening, m_insertItem;
};

} // namespace r10::hostdb
