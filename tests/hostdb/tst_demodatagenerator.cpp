// The demo database: the same seed gives the same rows, the options give the size, and the rows
// hang together the way the report expects.

#include "hostdb/DemoDataGenerator.h"
#include "hostdb/HostDatabase.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using r10::hostdb::DemoDataGenerator;
using r10::hostdb::DemoOptions;
using r10::hostdb::HostDatabase;
using r10::test::scratchPath;

namespace {

// The database object is a local and goes out of scope on return, before a RawFile opens the path.
QString generate(const QString& fileName, const DemoOptions& options) {
    QString path = scratchPath(fileName);
    auto database = HostDatabase::create(path);
    DemoDataGenerator(options).fill(database);
    return path;
}

// Read-only access to the file itself: what was written, not what a session shows.
class RawFile {
public:
    // The connection name carries the path, so RawFile objects on different files do not take each
    // other's connection. Two at once on the same path would share one name.
    explicit RawFile(const QString& path)
        : m_name(QStringLiteral("raw-") + path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Read-only also means that a wrong path fails instead of creating an empty file. Qt
        // applies the options only when they are set before open().
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
    }
    ~RawFile() { QSqlDatabase::removeDatabase(m_name); }

    QVariant scalar(const QString& sql) const {
        QSqlQuery query(QSqlDatabase::database(m_name));
        if (!query.exec(sql) || !query.next())
            return QStringLiteral("<failed: %1>").arg(sql);
        return query.value(0);
    }

    // Hashes each table's name and then its rows, value by value. Tables are sorted by name and
    // rows by rowid, so the result depends on the content and not on the order in which SQLite
    // lists things.
    QByteArray digest() const {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const QSqlDatabase db = QSqlDatabase::database(m_name);
        QStringList tables = db.tables();
        tables.sort();
        for (const QString& table : tables) {
            hash.addData(table.toUtf8());
            QSqlQuery rows(db);
            rows.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            while (rows.next()) {
                for (int c = 0; c < rows.record().count(); ++c) {
                    const QVariant value = rows.value(c);
                    // Null has a marker of its own, or it would hash like an empty string.
                    hash.addData(value.isNull() ? QByteArray("\x01null") : value.toByteArray());
                    // Closes each value with a zero byte; without it the neighbouring values 12
                    // and 3 would hash like 1 and 23.
                    hash.addData(QByteArray(1, '\0'));
                }
            }
        }
        return hash.result();
    }

private:
    // Only the name is kept, not a QSqlDatabase: Qt wants no handle left over when
    // removeDatabase() runs, so each method fetches one and lets it go.
    QString m_name;
};

} // namespace

class DemoDataGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void sameSeedSameRows();
    void sizeFollowsTheOptions_data();
    void sizeFollowsTheOptions();
    void chambersFollowTheOption_data();
    void chambersFollowTheOption();
    void chambersFollowTheAnimals_data();
    void chambersFollowTheAnimals();
    void rowsAreConsistent_data();
    void rowsAreConsistent();
    void logosAreBitmaps();
};

void DemoDataGeneratorTest::sameSeedSameRows() {
    // Two days of 60 animals from seed 42. The start is fixed, so the rows do not depend on the
    // day the test runs.
    const DemoOptions options{2, 60, 42, QDate(2026, 12, 7)};
    DemoOptions otherSeed = options;
    otherSeed.seed = 43;
    const QByteArray first = RawFile(generate(QStringLiteral("demo-seed-a.db"), options)).digest();
    const QByteArray again = RawFile(generate(QStringLiteral("demo-seed-b.db"), options)).digest();
    const QByteArray other = RawFile(generate(QStringLiteral("demo-seed-c.db"), otherSeed)).digest();
    QCOMPARE(again, first);
    // Without this check a generator that ignores its seed would pass too.
    QVERIFY(other != first);
}

void DemoDataGeneratorTest::sizeFollowsTheOptions_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("animals");
    QTest::addColumn<QDate>("start");

    QTest::newRow("default week") << 7 << 1000 << QDate(2026, 12, 7);
    QTest::newRow("one animal") << 1 << 1 << QDate(2026, 12, 7);
    // Three days from 31 December end on 2 January 2027, so day arithmetic has to carry into the
    // next month and year.
    QTest::newRow("across the new year") << 3 << 25 << QDate(2026, 12, 31);
}

void DemoDataGeneratorTest::sizeFollowsTheOptions() {
    QFETCH(int, days);
    QFETCH(int, animals);
    QFETCH(QDate, start);
    const RawFile file(generate(QStringLiteral("demo-size.db"), DemoOptions{days, animals, 1, start}));

    // The animals are a number per day: 7 days of 1000 make 7000 rows here and 14000 chamber items
    // below, one for each half.
    QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO_ABATE")).toInt(), days * animals);
    QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA_ITEM")).toInt(),
             2 * days * animals);
    const QString firstDay = start.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    // The start counts as the first day, hence days - 1: one day starts and ends on the same date.
    // The dates are compared as text with a midnight time, as the file holds them.
    const QString lastDay = start.addDays(days - 1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    QCOMPARE(file.scalar(QStringLiteral("SELECT MIN(DATA) FROM LOTE_ABATE")).toString(), firstDay);
    QCOMPARE(file.scalar(QStringLiteral("SELECT MAX(DATA_ABATE) FROM HISTORICO_ABERTURA_CAMARA")).toString(),
             lastDay);
    // The last day alone would not show a day skipped on the way; the number of distinct days
    // does.
    QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(DISTINCT DATA_ABATE) FROM HISTORICO_ABERTURA_CAMARA"))
                 .toInt(),
             days);
}

void DemoDataGeneratorTest::chambersFollowTheOption_data() {
    QTest::addColumn<int>("chambers");

    QTest::newRow("the reference plan") << 6;
    QTest::newRow("a large plant") << 20;
}

void DemoDataGeneratorTest::chambersFollowTheOption() {
    QFETCH(int, chambers);
    const RawFile file(
        generate(QStringLiteral("demo-chambers.db"), DemoOptions{1, 100, 1, {2026, 12, 7}, chambers}));

    // Each line on its own: the reported chambers (active, of the cooling kind) it opened that day.
    for (int line : {1, 2})
        QCOMPARE(
            file.scalar(QStringLiteral("SELECT COUNT(DISTINCT H.ID_CAMARA) FROM HISTORICO_ABERTURA_CAMARA H "
                                       "JOIN CAMARA C USING (ID_CAMARA) WHERE C.ATIVO = 1 AND "
                                       "C.TIPO_CAMARA = 'C' AND H.ID_LINHA_PRODUCAO = %1")
                            .arg(line))
                .toInt(),
            chambers);
}

void DemoDataGeneratorTest::chambersFollowTheAnimals_data() {
    QTest::addColumn<int>("animals");
    QTest::addColumn<int>("chambers");

    // Up to 4000 animals the plan's 6 chambers do. Beyond that the expected numbers grow by 2 per
    // 1000 animals: 10 at 6000, 28 more for the next 14000, which makes 38, and 198 at 100,000.
    QTest::newRow("one animal: the plan") << 1 << 6;
    QTest::newRow("the demo week's day: the plan") << 1000 << 6;
    QTest::newRow("the plan's eight openings full") << 4000 << 6;
    QTest::newRow("beyond the plan") << 6000 << 10;
    QTest::newRow("20,000 animals") << 20000 << 38;
    QTest::newRow("100,000 animals") << 100000 << 198;
}

// A day of the chambers its animals need: no opening holds more than a chamber's few hundred.
void DemoDataGeneratorTest::chambersFollowTheAnimals() {
    QFETCH(int, animals);
    QFETCH(int, chambers);
    QCOMPARE(DemoOptions::chambersFor(animals), chambers);
    // Only the 6000 row, the first beyond the plan, goes on to build a file; the others check the
    // calculation alone, which spares filling a database with up to 100,000 animals.
    if (animals != 6000)
        return;
    const RawFile file(
        generate(QStringLiteral("demo-follow.db"),
                 DemoOptions{1, animals, 1, {2026, 12, 7}, DemoOptions::chambersFor(animals)}));
    // An animal has an item for each half, so animals are counted and not rows: two halves in one
    // opening are one carcass. The fullest opening has to keep to the limit, and with it the
    // others.
    const int fullest =
        file.scalar(
                QStringLiteral("SELECT MAX(N) FROM (SELECT COUNT(DISTINCT ID_REGISTRO_ABATE) N "
                               "FROM HISTORICO_ABERTURA_CAMARA_ITEM GROUP BY ID_HISTORICO_ABERTURA_CAMARA)"))
            .toInt();
    QVERIFY2(fullest <= DemoOptions::CarcassesPerOpening, qPrintable(QString::number(fullest)));
}

void DemoDataGeneratorTest::rowsAreConsistent_data() {
    // Each row is a query that counts the records breaking one rule, so the expected result is the
    // same for each: 0.
    QTest::addColumn<QString>("violations");

    // BANDA is a letter in the qualifications and a number in the chamber items, so the join turns
    // A into 1 and B into 2. MATURACAO of the opening picks which pair of pH limits applies.
    QTest::newRow("a recorded qualification admits the half's pH") << QStringLiteral(
        "SELECT COUNT(*) FROM REGISTRO_ABATE_DESTINO RD "
        "JOIN HISTORICO_ABERTURA_CAMARA_ITEM I ON I.ID_REGISTRO_ABATE = RD.ID_REGISTRO_ABATE "
        " AND I.BANDA = CASE RD.BANDA WHEN 'A' THEN 1 ELSE 2 END "
        "JOIN HISTORICO_ABERTURA_CAMARA H ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA "
        "JOIN DESTINO_ABATE D ON D.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE "
        "WHERE I.VALOR_PH < CASE WHEN H.MATURACAO = 1 THEN D.MINIMO_PH_MATURADO ELSE D.MINIMO_PH END "
        "   OR I.VALOR_PH > CASE WHEN H.MATURACAO = 1 THEN D.LIMITE_PH_MATURADO ELSE D.LIMITE_PH END");
    QTest::newRow("pH between 5.4 and 6.8") << QStringLiteral(
        "SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA_ITEM WHERE VALOR_PH NOT BETWEEN 5.4 AND 6.8");
    // A half at exactly 6.0 needs the anomaly as well. The check goes one way: an anomaly on a
    // half below 6.0 is not counted.
    QTest::newRow("a half above 6.0 has the pH anomaly") << QStringLiteral(
        "SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA_ITEM I WHERE I.VALOR_PH >= 6.0 AND NOT EXISTS ("
        " SELECT 1 FROM HISTORICO_ANOMALIA A WHERE A.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE"
        " AND A.PONTO_CONTROLE = 'PH' AND A.CODIGO = 101 AND A.BANDA = CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' "
        "END)");
    // The two companies are reached by different paths, the line's directly and the chamber's
    // through its address and warehouse. One matching address is enough.
    QTest::newRow("a chamber has an address of the line's company") << QStringLiteral(
        "SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA H JOIN LINHA_PRODUCAO L USING (ID_LINHA_PRODUCAO) "
        "WHERE NOT EXISTS (SELECT 1 FROM ENDERECO_ALMOXARIFADO E JOIN ALMOXARIFADO A USING "
        "(CODIGO_ALMOXARIFADO) "
        " WHERE E.ID_CAMARA = H.ID_CAMARA AND A.CODIGO_EMPRESA = L.CODIGO_EMPRESA)");
    QTest::newRow("a lot is bought by the company that slaughters it") << QStringLiteral(
        "SELECT COUNT(*) FROM REGISTRO_ABATE R JOIN LOTE_ABATE L USING (ID_LOTE_ABATE) "
        "JOIN ORDEM_COMPRA_GADO O USING (ID_ORDEM_COMPRA_GADO) WHERE O.CODIGO_EMPRESA <> R.CODIGO_EMPRESA");
    QTest::newRow("a half lies in an opening of its slaughter day") << QStringLiteral(
        "SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA_ITEM I "
        "JOIN HISTORICO_ABERTURA_CAMARA H USING (ID_HISTORICO_ABERTURA_CAMARA) "
        "JOIN REGISTRO_ABATE R USING (ID_REGISTRO_ABATE) JOIN LOTE_ABATE L USING (ID_LOTE_ABATE) "
        "WHERE L.DATA <> H.DATA_ABATE");
    // SQLite's own check lists rows whose parent is missing, even if foreign keys were not
    // enforced while the rows were written.
    QTest::newRow("foreign keys hold") << QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check");
}

void DemoDataGeneratorTest::rowsAreConsistent() {
    QFETCH(QString, violations);
    // Static, so the file is generated for the first data row and the later rows reuse it. The
    // queries must therefore only read.
    static const QString path =
        generate(QStringLiteral("demo-consistency.db"), DemoOptions{3, 400, 5, {2026, 12, 7}, 9});
    QCOMPARE(RawFile(path).scalar(violations).toInt(), 0);
}

void DemoDataGeneratorTest::logosAreBitmaps() {
    // BM is the signature a BMP file starts with. Decoding the second logo then shows that more
    // than the signature is right.
    QCOMPARE(DemoDataGenerator::companyLogo(1).left(2), QByteArray("BM"));
    const QImage logo = QImage::fromData(DemoDataGenerator::companyLogo(2), "BMP");
    QVERIFY(!logo.isNull());
    QVERIFY(DemoDataGenerator::companyLogo(1) != DemoDataGenerator::companyLogo(2));
}

// No window is made, so a QCoreApplication is enough; QImage works without a GUI application.
QTEST_GUILESS_MAIN(DemoDataGeneratorTest)
#include "tst_demodatagenerator.moc"
