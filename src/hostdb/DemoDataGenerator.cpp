/*
 * Fills an empty host database with invented slaughterhouse data. fill checks the options, then in
 * one transaction loads the reference rows, prepares the insert statements and writes day after
 * day. Within a day each line first writes its chamber openings, then its animals, starting a new
 * purchase order and lot whenever the current lot is used up. The random values come from the one
 * generator m_random, so the order and number of draws are part of the result: adding, dropping or
 * moving one changes the rows after it.
 */
#include "hostdb/DemoDataGenerator.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/HostSql.h"
#include "hostdb/SqliteStatement.h"
#include "hostdb/SqliteTransaction.h"
#include "platform/core/Error.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace r10::hostdb {

namespace {

const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The chambers each line fills every day, in closing order; a chamber listed twice is opened twice.
const QVector<int> LineOneChambers = {1, 1, 2, 3, 4, 5, 6, 11};
const QVector<int> LineTwoChambers = {5, 6, 7, 7, 8, 9, 10, 12};
// Each line's plan holds one of these, so each line has one matured opening a day.
const QVector<int> MaturingChambers = {3, 8};
// Active cooling chambers in each line's plan above, and the first chamber id free after the
// reference rows; the warehouses of the two companies, which both hold the chambers added.
const int PlanChambers = 6;
const int FirstAddedChamber = 13;
const int Warehouses[] = {10, 20};

const QStringList Ranchers = {
    QStringLiteral("JOSÉ ARAÚJO DA SILVA"),   QStringLiteral("MARIA HELENA BORGES"),
    QStringLiteral("AGROPECUÁRIA TRÊS RIOS"), QStringLiteral("CARLOS EDUARDO MENDES"),
    QStringLiteral("SEBASTIÃO RIBEIRO LIMA"), QStringLiteral("ANA PAULA QUEIROZ"),
    QStringLiteral("PECUÁRIA BOA ESPERANÇA"), QStringLiteral("FRANCISCO DAS CHAGAS NETO"),
    QStringLiteral("GERALDO MAGALHÃES"),      QStringLiteral("ROSÂNGELA PIRES"),
    QStringLiteral("JOAQUIM TEODORO FILHO"),  QStringLiteral("LUIZ FERNANDO CASTRO"),
};
// Rancher and farm are drawn independently, so one rancher can appear with several farms.
const QStringList Farms = {
    QStringLiteral("FAZENDA SANTA RITA"),  QStringLiteral("FAZENDA BOA VISTA"),
    QStringLiteral("FAZENDA SÃO JOÃO"),    QStringLiteral("FAZENDA RIO DAS MORTES"),
    QStringLiteral("SÍTIO CÓRREGO FUNDO"), QStringLiteral("FAZENDA PIRATININGA"),
    QStringLiteral("FAZENDA ÁGUA LIMPA"),  QStringLiteral("FAZENDA CACHOEIRINHA"),
    QStringLiteral("FAZENDA TRÊS MARIAS"), QStringLiteral("FAZENDA SERRA DOURADA"),
    QStringLiteral("FAZENDA BURITI"),      QStringLiteral("FAZENDA PONTAL DO ARAGUAIA"),
};

double roundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

QString timestamp(const QDateTime& moment) {
    return moment.toString(DateTimeFormat);
}

// Both ends belong to the range and a null bound leaves that side open; with both null, every pH
// conforms.
bool within(double ph, const QVariant& minimum, const QVariant& maximum) {
    return (minimum.isNull() || ph >= minimum.toDouble()) && (maximum.isNull() || ph <= maximum.toDouble());
}

// Keeps NULL apart from 0: SQLite reads NULL as 0.0, and a maximum of 0 would shut out every pH in
// within.
QVariant columnValue(const SqliteStatement& statement, int column) {
    return statement.isNull(column) ? QVariant() : QVariant(statement.columnDouble(column));
}

std::unique_ptr<SqliteStatement> prepared(HostDatabase& database, const QString& name) {
    return std::make_unique<SqliteStatement>(database.handle(), hostSql(QStringLiteral("demo/") + name));
}

// Binds by position, and SQLite counts parameters from 1, so the values must stand in the order of
// the statement's parameters.
void run(SqliteStatement& statement, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
    statement.execute();
}

// Both halves of the seed go in, so seeds that differ only above bit 31 still give different rows.
QRandomGenerator seededGenerator(quint64 seed) {
    const quint32 words[] = {static_cast<quint32>(seed), static_cast<quint32>(seed >> 32)};
    return QRandomGenerator(words, 2);
}

} // namespace

int DemoOptions::chambersFor(int animalsPerDay) {
    const int lineOne = static_cast<int>(std::lround(animalsPerDay * 0.6));
    const int openings = (lineOne + CarcassesPerOpening - 1) / CarcassesPerOpening;
    // Each chamber beyond the plan's six opens once a day.
    const int planOpenings = static_cast<int>(LineOneChambers.size());
    return std::max(PlanChambers, openings - planOpenings + PlanChambers);
}

DemoDataGenerator::DemoDataGenerator(const DemoOptions& options)
    : m_options(options)
    , m_random(seededGenerator(options.seed)) {}

DemoDataGenerator::~DemoDataGenerator() = default;

QByteArray DemoDataGenerator::companyLogo(int company) {
    const QColor main = company == 1 ? QColor(0, 100, 60) : QColor(20, 40, 120);
    const QColor accent = company == 1 ? QColor(230, 170, 30) : QColor(200, 30, 40);
    QImage image(240, 96, QImage::Format_RGB888);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(main, 4));
        painter.drawRoundedRect(QRectF(4, 4, 232, 88), 12, 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(main);
        painter.drawEllipse(QRectF(16, 16, 64, 64));
        painter.setBrush(accent);
        painter.drawPolygon(QPolygonF({QPointF(30, 64), QPointF(48, 24), QPointF(66, 64)}));
        // Four bars in alternating colours, each 20 pixels shorter than the one above: 124, 104,
        // 84 and 64.
        for (int bar = 0; bar < 4; ++bar) {
            painter.setBrush(bar % 2 ? accent : main);
            painter.drawRect(QRectF(96, 22 + bar * 14, 124 - bar * 20, 9));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void DemoDataGenerator::fill(HostDatabase& database) {
    if (m_options.days < 1 || m_options.animalsPerDay < 1 || !m_options.start.isValid())
        throw UserError(
            QStringLiteral("Informe ao menos um dia e um animal por dia, e uma data inicial válida."));
    if (m_options.chambers < PlanChambers)
        throw UserError(QStringLiteral("Informe ao menos %1 câmaras por linha.").arg(PlanChambers));
    SqliteTransaction transaction(database.handle());
    // Appends to m_qualifications and m_addedChambers without clearing them, and the id counters
    // run on, so one generator serves one fill.
    prepare(database);
    for (int day = 0; day < m_options.days; ++day)
        fillDay(day);
    transaction.commit();
}

void DemoDataGenerator::prepare(HostDatabase& database) {
    // The reference rows come first: the added chambers, the logos and the qualifications query
    // all build on them.
    executeScript(database.handle(), hostSql(QStringLiteral("demo/reference")));
    addChambers(database);
    auto logo = prepared(database, QStringLiteral("company_logo"));
    for (int company : {1, 2})
        run(*logo, {company, companyLogo(company)});

    SqliteStatement query(database.handle(), hostSql(QStringLiteral("demo/qualifications")));
    // The order of the rows matters: makeHalf keeps it, addAnimal takes the first match as the
    // best, and newLot draws from the first four.
    while (query.step())
        m_qualifications.append({query.columnInt64(0), columnValue(query, 1), columnValue(query, 2),
                                 columnValue(query, 3), columnValue(query, 4)});

    // Prepared once and reused for every row. They belong to the connection of the database given
    // to fill.
    m_insertOrder = prepared(database, QStringLiteral("insert_ordem_compra_gado"));
    m_insertLot = prepared(database, QStringLiteral("insert_lote_abate"));
    m_insertDay = prepared(database, QStringLiteral("insert_dia"));
    m_insertRegistration = prepared(database, QStringLiteral("insert_registro_abate"));
    m_insertQualification = prepared(database, QStringLiteral("insert_registro_abate_destino"));
    m_insertAnomaly = prepared(database, QStringLiteral("insert_historico_anomalia"));
    m_insertOpening = prepared(database, QStringLiteral("insert_historico_abertura_camara"));
    m_insertItem = prepared(database, QStringLiteral("insert_historico_abertura_camara_item"));
}

void DemoDataGenerator::addChambers(HostDatabase& database) {
    auto chamber = prepared(database, QStringLiteral("insert_camara"));
    auto address = prepared(database, QStringLiteral("insert_endereco_almoxarifado"));
    // With 8 chambers the loop adds ids 13 and 14; with 6 it adds none.
    for (int id = FirstAddedChamber; id < FirstAddedChamber + m_options.chambers - PlanChambers; ++id) {
        run(*chamber, {id, 100 + id, id, QStringLiteral("RESFRIAMENTO %1").arg(id)});
        for (int warehouse : Warehouses)
            run(*address, {warehouse, id});
        m_addedChambers.append(id);
    }
}

void DemoDataGenerator::fillDay(int dayIndex) {
    // The zeros are literal text in the format, giving midnight in the same form as
    // DateTimeFormat.
    const QString day = m_options.start.addDays(dayIndex).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    // Line 1 (company 1) slaughters about 60% of the day's animals, line 2 (company 2) the rest.
    const int lineOne = static_cast<int>(std::lround(m_options.animalsPerDay * 0.6));
    const int animals[] = {lineOne, m_options.animalsPerDay - lineOne};
    for (int line : {1, 2}) {
        const int count = animals[line - 1];
        if (count == 0)
            continue;
        // Openings come before the animals, whose items need the opening's id and whose pH ranges
        // depend on its maturation.
        const QVector<Opening> openings = openLine(line, dayIndex);
        // The sequence restarts for each line and day, while the lot ids run on over the whole
        // database.
        int lotSequence = 0;
        int lotLeft = 0;
        Lot lot{};
        // With 600 animals and 8 openings, animals 0 to 74 go to opening 0, 75 to 149 to opening
        // 1, and 599 to opening 7. The index stays below the number of openings because animal is
        // below count. With fewer animals than openings, some openings stay empty.
        for (int animal = 0; animal < count; ++animal) {
            if (lotLeft == 0) {
                lot = newLot(line, ++lotSequence, day);
                // A lot has 15 to 45 animals; the last one of the day is cut short when the
                // animals run out.
                lotLeft = 15 + pick(31);
            }
            // Animals fill the openings in slaughter order, so a lot may span two openings.
            const Opening& opening = openings.at(static_cast<qsizetype>(animal) * openings.size() / count);
            addAnimal(line, lot, animal + 1, opening);
            --lotLeft;
        }
    }
}

QVector<DemoDataGenerator::Opening> DemoDataGenerator::openLine(int line, int dayIndex) {
    const QVector<int> chambers = (line == 1 ? LineOneChambers : LineTwoChambers) + m_addedChambers;
    // UTC has no clock changes, so the minutes added below give the same times on every computer.
    const QDateTime slaughter(m_options.start.addDays(dayIndex), QTime(0, 0), Qt::UTC);
    QVector<Opening> openings;
    for (int i = 0; i < chambers.size(); ++i) {
        const int chamber = chambers.at(i);
        const bool second = chambers.indexOf(chamber) < i;
        QVariant maturation = MaturingChambers.contains(chamber) ? 1 : 0;
        if (chamber == 4 && dayIndex == 2)
            maturation = QVariant(); // an opening whose flag was never filled in
        // A null flag converts to 0, so that opening gets the times and pH ranges of an unmatured
        // one.
        const bool matured = maturation.toInt() == 1;

        const QDateTime closing =
            slaughter.addSecs((14 * 60 + i * 25 + pick(20) + (second ? 300 : 0)) * qint64{60});
        // Matured openings stay closed for 48 to just under 72 hours, the others for 20 to just
        // under 30.
        const QDateTime opened =
            closing.addSecs(((matured ? 48 : 20) * 60 + pick(matured ? 24 * 60 : 10 * 60)) * qint64{60});
        const QDateTime collectionStart = opened.addSecs((10 + pick(30)) * qint64{60});
        const QDateTime collectionEnd = collectionStart.addSecs((30 + pick(90)) * qint64{60});
        // Decides three columns together: the release flag, its time and its user. An opening not
        // released has 0 and two nulls.
        const bool released = chance(0.9);
        const QVariant employee = chance(0.1) ? QVariant() : QVariant(1 + pick(4));
        const qint64 id = m_nextOpening++;
        // Elements in braces are evaluated from left to right, so the draws inside this list keep
        // a fixed order.
        run(*m_insertOpening, {id,
                               line,
                               chamber,
                               employee,
                               slaughter.toString(DateTimeFormat),
                               timestamp(closing),
                               timestamp(opened),
                               i + 1,
                               i + 1,
                               maturation,
                               timestamp(collectionStart),
                               timestamp(collectionEnd),
                               released ? 1 : 0,
                               released ? QVariant(timestamp(collectionEnd.addSecs(20 * 60LL))) : QVariant(),
                               released ? QVariant(QStringLiteral("CQUALIDADE")) : QVariant(),
                               roundTo(2.0 + pick(50) / 10.0, 1),
                               QStringLiteral("OPERADOR%1").arg(1 + pick(3)),
                               QStringLiteral("OPERADOR%1").arg(1 + pick(3)),
                               QVariant(),
                               roundTo(36.0 + pick(30) / 10.0, 1),
                               QVariant()});
        openings.append({id, matured});
    }
    return openings;
}

DemoDataGenerator::Lot DemoDataGenerator::newLot(int company, int sequence, const QString& day) {
    const qint64 order = m_nextOrder++;
    // The order goes in before the lot that carries its number, since the connection enforces
    // foreign keys.
    run(*m_insertOrder, {order, company});
    // Lots are bought for one of the four main markets.
    const Lot lot{m_nextLot++, m_qualifications.at(pick(std::min<int>(4, m_qualifications.size()))).id};
    run(*m_insertLot, {lot.id, sequence, lot.qualification, day, order, Ranchers.at(pick(Ranchers.size())),
                       Farms.at(pick(Farms.size()))});
    return lot;
}

// Each call uses two draws. Taking the first from 1.0 turns the range [0, 1) into (0, 1], which
// keeps log away from zero.
double DemoDataGenerator::gaussian(double mean, double deviation) {
    // Box-Muller on the seeded generator, so the values depend on the seed alone.
    const double u1 = 1.0 - m_random.generateDouble();
    const double u2 = m_random.generateDouble();
    return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

// Collects every qualification whose range holds the pH, using the matured ranges for a matured
// opening, and then draws the result. Only a pH below 6.0 reaches the second draw, so the number
// of draws varies from half to half.
DemoDataGenerator::Half DemoDataGenerator::makeHalf(double ph, bool matured) {
    Half half{ph, {}, {}};
    for (const Qualification& q : m_qualifications) {
        if (matured ? within(ph, q.maturedMinimum, q.maturedMaximum) : within(ph, q.minimum, q.maximum))
            half.qualifications.append(q.id);
    }
    if (chance(0.005))
        half.result = QVariant();
    else if (ph >= 6.0)
        half.result = QStringLiteral("DC");
    else
        half.result = chance(0.02) ? QStringLiteral("RE") : QStringLiteral("EX");
    return half;
}

void DemoDataGenerator::addAnimal(int company, const Lot& lot, int sequence, const Opening& opening) {
    QVariant day;
    // About one animal in ten has no day row, and its registration then carries a null; no id is
    // used up for it.
    if (chance(0.9)) {
        day = m_nextDay++;
        run(*m_insertDay, {day, sequence});
    }
    QVariant typification = 1 + pick(4);
    if (chance(0.01))
        typification = 5; // condemned, sent to rendering
    else if (chance(0.003))
        typification = 99; // a typification that has no row

    // Most carcasses acidify well; about one in seven stays dark and firm (pH 6.0 and above).
    const double phA = chance(0.15) ? roundTo(6.0 + m_random.generateDouble() * 0.8, 2)
                                    : roundTo(std::clamp(gaussian(5.68, 0.13), 5.4, 5.99), 2);
    // Half B stays close to half A but may cross the limit: with A at 5.98 and a deviation of
    // 0.03, B is 6.01 and counts as dark while A does not.
    const double phB = roundTo(std::clamp(phA + gaussian(0.0, 0.04), 5.4, 6.8), 2);
    const Half halves[] = {makeHalf(phA, opening.matured), makeHalf(phB, opening.matured)};

    QVariant result;
    // The animal is EX only when both halves are; RE or a missing result on either half makes it
    // DC. About one in a hundred has no result at all.
    if (!chance(0.01))
        result = halves[0].result == QStringLiteral("EX") && halves[1].result == QStringLiteral("EX")
                     ? QStringLiteral("EX")
                     : QStringLiteral("DC");
    const auto best = [](const Half& half) {
        return half.qualifications.isEmpty() ? QVariant() : QVariant(half.qualifications.first());
    };
    // Null either by chance or because the half conforms to no qualification; the rows do not tell
    // the two apart.
    const QVariant procedenceA = chance(0.1) ? QVariant() : best(halves[0]);
    const QVariant procedenceB = chance(0.3) ? QVariant() : best(halves[1]);

    // The registration is written before the qualification, item and anomaly rows that refer to
    // it.
    const qint64 registration = m_nextRegistration++;
    run(*m_insertRegistration, {registration, company, lot.id, day, sequence, 100000 + pick(900000), result,
                                procedenceA, procedenceB, typification});

    // Each half's own qualification: its pH qualification, else half A's, else the lot's.
    const QVariant qualificationA = procedenceA.isNull() ? QVariant(lot.qualification) : procedenceA;
    // Half B falls back on A's value after A's own fallback, so neither entry is null. With lot
    // qualification 2, A null and B 3 give 2 and 3; A 3 and B null give 3 and 3.
    const QVariant ownQualification[] = {qualificationA, procedenceB.isNull() ? qualificationA : procedenceB};
    // The same half is a letter in the qualification and anomaly rows and a number, 1 or 2, in the
    // item row.
    for (int band = 0; band < 2; ++band) {
        const Half& half = halves[band];
        const QString letter = band == 0 ? QStringLiteral("A") : QStringLiteral("B");
        for (qint64 qualification : half.qualifications)
            run(*m_insertQualification, {registration, letter, qualification});
        run(*m_insertItem,
            {opening.id, registration, band + 1, half.ph, half.result, ownQualification[band]});
        if (half.ph >= 6.0)
            run(*m_insertAnomaly, {registration, QStringLiteral("PH"), letter, 101});
        // These draws are independent of the pH and of each other, so one half can collect several
        // anomalies.
        if (chance(0.03))
            run(*m_insertAnomaly, {registration, QStringLiteral("PH"), letter, 102 + pick(5)});
        if (chance(0.002))
            run(*m_insertAnomaly, {registration, QStringLiteral("PH"), letter, 999}); // no reason on file
        if (chance(0.01))
            run(*m_insertAnomaly, {registration, QStringLiteral("CAR"), letter, 107});
    }
}

} // namespace r10::hostdb
