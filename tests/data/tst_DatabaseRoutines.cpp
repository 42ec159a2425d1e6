/*
 * Checks the selection lists kept in CLAUSULA_IN, the company logo and the server clock against a
 * real database file. One TestDatabase is made for the whole run, and each test opens its own
 * session on it through ConnectedLibrary. The lists belong to a session, so every test begins with
 * empty ones, whereas a logo is written to the file and stays there for later tests. Several
 * checks compare statementsExecuted before and after a call, so the counter must be read before
 * listRows, which runs a query of its own.
 */
#include "data/DatabaseRoutines.h"
#include "data/SelectionListWriter.h"
#include "platform/core/Error.h"
#include "platform/db/Query.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QTest>

#include <optional>

using namespace r10::data;
using r10::test::TestDatabase;

namespace {

// Owns a library whose main connection is already open with company 15. The session lasts as long
// as this object, so a test that needs two sessions makes two of them.
struct ConnectedLibrary {
    explicit ConnectedLibrary(const TestDatabase& db) {
        db.connect(library.DBXConnection(), QStringLiteral("15"));
    }
    r10::db::Connection& connection() { return library.DBXConnection(); }

    TGlobal_Library library;
};

// The rows of one selection list as "NUMERO|DATA|CARACTER" texts, nulls left empty.
QStringList listRows(r10::db::Connection& connection, int key) {
    // Ordering by ROWID gives the rows back in the order they were added, which the expected texts
    // rely on.
    r10::db::Query query(connection, QStringLiteral("SELECT NUMERO, DATA, CARACTER FROM CLAUSULA_IN "
                                                    "WHERE CHAVE = :chave ORDER BY ROWID"));
    query.bind(QStringLiteral("chave"), key);
    query.execute();
    // A null turns into an empty text, so number 5 alone reads "5||" and text UE alone reads
    // "||UE".
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char('|') + query.value(1).toString() + QLatin1Char('|') +
                    query.value(2).toString();
    return rows;
}

// Encodes a plain red image as BMP bytes in memory. Only its width and height matter to the tests.
QByteArray bmp(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return buffer.data();
}

} // namespace

class TstDatabaseRoutines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void addClausulaInChoosesColumnByType_data();
    void addClausulaInChoosesColumnByType();
    void listsAreRebuiltWholeAndKeepDuplicates();
    void listsStayInTheirSession();
    void writerReplacesOneKeyWhole_data();
    void writerReplacesOneKeyWhole();
    void logoOfCurrentCompany_data();
    void logoOfCurrentCompany();
    void serverDateTime();
    void routinesOnClosedConnection();

private:
    // Writes through the test database and not through a library session. The row is always
    // company 15, whatever company the session uses later.
    void setLogo(const QVariant& logo) const {
        m_db->execute(QStringLiteral("UPDATE EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = 15"), {logo});
    }

    // Empty until initTestCase fills it, since the database is created when the run starts and not
    // with the test object.
    std::optional<TestDatabase> m_db;
};

void TstDatabaseRoutines::initTestCase() {
    m_db = TestDatabase::hostCompanies(r10::test::scratchPath(QStringLiteral("database_routines.db")));
}

void TstDatabaseRoutines::addClausulaInChoosesColumnByType_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("row"); // empty: rejected

    // Each row pairs a value with the text listRows should give. Signed 16 and 32-bit integers,
    // both floating types and uchar go to NUMERO.
    QTest::newRow("short") << QVariant::fromValue<short>(-7) << "-7||";
    QTest::newRow("int") << QVariant(1234) << "1234||";
    QTest::newRow("float") << QVariant(1.5f) << "1.5||";
    QTest::newRow("double") << QVariant(2.25) << "2.25||";
    QTest::newRow("uchar") << QVariant::fromValue<uchar>(200) << "200||";
    // A bare date is stored as midnight of that day, in the same form as a date with a time.
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "|2024-03-05 00:00:00|";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(6, 30)))
                               << "|2024-03-05 06:30:00|";
    // The type decides the column, not the content: digits held in a string stay text.
    QTest::newRow("number as text") << QVariant(QStringLiteral("1234")) << "||1234";
    // The bytes e7 and e3 are ç and ã in Latin-1, so 8-bit text has to be decoded that way to read
    // Cotação.
    QTest::newRow("8-bit text") << QVariant(QByteArray("Cota\xe7\xe3o")) << "||Cotação";
    // From here on the types are refused, even those whose value would fit a number, such as an
    // unsigned 5.
    QTest::newRow("bool") << QVariant(true) << "";
    QTest::newRow("signed char") << QVariant::fromValue<signed char>(5) << "";
    QTest::newRow("ushort") << QVariant::fromValue<ushort>(5) << "";
    QTest::newRow("uint") << QVariant(5u) << "";
    QTest::newRow("qlonglong") << QVariant(qlonglong(5)) << "";
    QTest::newRow("qulonglong") << QVariant(qulonglong(5)) << "";
    QTest::newRow("invalid") << QVariant() << "";
    // This variant has the accepted type int but holds no value, so looking at the type alone is
    // not enough.
    QTest::newRow("null int") << QVariant(QMetaType::fromType<int>()) << "";
    QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("A")}) << "";
    QTest::newRow("variant list") << QVariant(QVariantList{1}) << "";
    QTest::newRow("time") << QVariant(QTime(6, 30)) << "";
}

void TstDatabaseRoutines::addClausulaInChoosesColumnByType() {
    QFETCH(QVariant, value);
    QFETCH(QString, row);

    ConnectedLibrary db(*m_db);
    // A first row with 99 lets the refused cases show that the existing list is left alone, and
    // the accepted ones that the new row is added after it.
    AddClausulaIn(4, 99, db.connection());
    const quint64 before = db.connection().statementsExecuted();
    if (row.isEmpty()) {
        try {
            AddClausulaIn(4, value, db.connection());
            QFAIL("value accepted");
        } catch (const r10::Error& error) {
            QCOMPARE(error.message(), QStringLiteral("Tipo de dado inválido!"));
        }
        // An unchanged count proves the value was refused before any statement was sent. It is
        // compared before listRows adds a query.
        QCOMPARE(db.connection().statementsExecuted(), before);
        QCOMPARE(listRows(db.connection(), 4), QStringList(QStringLiteral("99||")));
    } else {
        AddClausulaIn(4, value, db.connection());
        QCOMPARE(listRows(db.connection(), 4), QStringList({QStringLiteral("99||"), row}));
    }
}

void TstDatabaseRoutines::listsAreRebuiltWholeAndKeepDuplicates() {
    ConnectedLibrary db(*m_db);
    // Clearing a key that has no rows must not fail.
    ClearClausulaIn(9, db.connection());
    AddClausulaIn(4, 1234, db.connection());
    AddClausulaIn(4, 1234, db.connection());
    AddClausulaIn(3, QStringLiteral("UE"), db.connection());
    QCOMPARE(listRows(db.connection(), 4).size(), 2);
    // Only key 4 may go; the UE row under key 3 is read afterwards to prove it.
    ClearClausulaIn(4, db.connection());
    QVERIFY(listRows(db.connection(), 4).isEmpty());
    QCOMPARE(listRows(db.connection(), 3), QStringList(QStringLiteral("||UE")));
}

void TstDatabaseRoutines::listsStayInTheirSession() {
    ConnectedLibrary first(*m_db);
    ConnectedLibrary second(*m_db);
    // Both sessions use key 2 on the same file, so a shared table would show 7 and 8 in each list.
    AddClausulaIn(2, 7, first.connection());
    AddClausulaIn(2, 8, second.connection());
    ClearClausulaIn(3, second.connection());
    QCOMPARE(listRows(first.connection(), 2), QStringList(QStringLiteral("7||")));
    QCOMPARE(listRows(second.connection(), 2), QStringList(QStringLiteral("8||")));
}

void TstDatabaseRoutines::writerReplacesOneKeyWhole_data() {
    QTest::addColumn<QList<qint64>>("before"); // key 4's numbers before the write
    QTest::addColumn<QString>("kind");         // numbers, texts or tallies
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("rows"); // the rows listRows reads, joined by ";"
    QTest::addColumn<int>("statements");

    QTest::newRow("numbers, duplicates kept")
        << QList<qint64>{} << "numbers" << QVariantList{5, 7, 5} << "5||;7||;5||" << 2;
    QTest::newRow("texts as given") << QList<qint64>{} << "texts"
                                    << QVariantList{QStringLiteral(" UE"), QStringLiteral("Cotação")}
                                    << "|| UE;||Cotação" << 2;
    // Each text gives its own row with 1 in NUMERO. The two UE entries are not merged into one row
    // with 2.
    QTest::newRow("tallies") << QList<qint64>{} << "tallies"
                             << QVariantList{QStringLiteral("UE"), QStringLiteral("UE"), QStringLiteral("BR")}
                             << "1||UE;1||UE;1||BR" << 2;
    // With nothing to insert only the delete runs, so the count is 1 and the old rows 1, 2 and 3
    // are gone.
    QTest::newRow("empty list") << QList<qint64>{1, 2, 3} << "numbers" << QVariantList{} << "" << 1;
    QTest::newRow("longer list by a shorter")
        << QList<qint64>{1, 2, 3} << "numbers" << QVariantList{9} << "9||" << 2;
    // The old list was in NUMERO and the new one is in CARACTER, so the delete must go by key and
    // not by column.
    QTest::newRow("numbers by texts")
        << QList<qint64>{1, 2} << "texts" << QVariantList{QStringLiteral("9")} << "||9" << 2;
}

// One delete and at most one insert rebuild a key's list; another key's list stays as it was.
void TstDatabaseRoutines::writerReplacesOneKeyWhole() {
    QFETCH(QList<qint64>, before);
    QFETCH(QString, kind);
    QFETCH(QVariantList, values);
    QFETCH(QString, rows);
    QFETCH(int, statements);

    ConnectedLibrary db(*m_db);
    r10::db::Connection& connection = db.connection();
    SelectionListWriter writer(connection);
    // Key 3 is the neighbour that must come through the rewrite of key 4 unchanged.
    writer.replace(3, QStringList{QStringLiteral("UE"), QStringLiteral("BR")});
    writer.replace(4, before);

    QStringList texts;
    QList<qint64> numbers;
    // Both forms are built for every row. For texts like UE the number is 0, but that list is then
    // not used.
    for (const QVariant& value : values) {
        texts << value.toString();
        numbers << value.toLongLong();
    }
    // Taken after the preparing writes, so only the call under test is counted.
    const quint64 start = connection.statementsExecuted();
    if (kind == QLatin1String("numbers"))
        writer.replace(4, numbers);
    else if (kind == QLatin1String("texts"))
        writer.replace(4, texts);
    else
        writer.replaceTallies(4, texts);

    QCOMPARE(connection.statementsExecuted() - start, quint64(statements));
    QCOMPARE(listRows(connection, 4).join(QLatin1Char(';')), rows);
    QCOMPARE(listRows(connection, 3), (QStringList{QStringLiteral("||UE"), QStringLiteral("||BR")}));
}

void TstDatabaseRoutines::logoOfCurrentCompany_data() {
    QTest::addColumn<QVariant>("logo");
    QTest::addColumn<int>("company");
    QTest::addColumn<QSize>("size"); // invalid: no logo

    QTest::newRow("bitmap") << QVariant(bmp(4, 3)) << 15 << QSize(4, 3);
    QTest::newRow("null") << QVariant() << 15 << QSize();
    // The bytes start with the BM signature but hold no picture. The expected result is no logo,
    // not an exception.
    QTest::newRow("corrupt") << QVariant(QByteArray("BM not really a bitmap")) << 15 << QSize();
    // Company 15 still has a valid logo here, so an image in the result would mean the wrong row
    // was read.
    QTest::newRow("no company row") << QVariant(bmp(4, 3)) << 99 << QSize();
}

void TstDatabaseRoutines::logoOfCurrentCompany() {
    QFETCH(QVariant, logo);
    QFETCH(int, company);
    QFETCH(QSize, size);

    setLogo(logo);
    ConnectedLibrary db(*m_db);
    // Replaces the company 15 set while connecting; the logo must follow the session's current
    // company.
    db.library.SetEmpresa(company);
    const std::optional<QImage> image = GetLogoEmpresa(db.connection());
    // A default QSize is invalid, which the data rows use to say that no image is expected.
    QCOMPARE(image.has_value(), size.isValid());
    if (image)
        QCOMPARE(image->size(), size);
}

void TstDatabaseRoutines::serverDateTime() {
    ConnectedLibrary db(*m_db);
    // The server time has no milliseconds, so it may lie up to 999 ms before the moment it was
    // read. With a call at 10:00:00.750 the server gives 10:00:00, and the lower bound becomes
    // 09:59:59.751.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-999);
    const QDateTime server = GetServerDateTime(db.connection());
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY2(before <= server && server <= after, qPrintable(server.toString(Qt::ISODate)));
    QCOMPARE(server.time().msec(), 0);
}

void TstDatabaseRoutines::routinesOnClosedConnection() {
    // With a valid logo stored, the empty result below can only come from the closed connection.
    setLogo(bmp(4, 3));
    ConnectedLibrary db(*m_db);
    db.connection().close();
    // The logo routine reports a closed connection as no logo, while the other three throw.
    QVERIFY(!GetLogoEmpresa(db.connection()));
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, GetServerDateTime(db.connection()));
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, ClearClausulaIn(4, db.connection()));
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, AddClausulaIn(4, 1, db.connection()));
}

QTEST_GUILESS_MAIN(TstDatabaseRoutines)
#include "tst_DatabaseRoutines.moc"
