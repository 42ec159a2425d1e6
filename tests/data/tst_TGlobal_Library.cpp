/*
 * Checks the library's session set-up, its change of company, its second connection and its daily
 * log files. Connecting runs the set-up steps in order: a failing role step throws, stops the
 * later steps and leaves the connection open. The tests see the outcome by asking the session for
 * GET_EMPRESA() and by comparing statement counts. Environment variable, default locale, log
 * folder and the Global_Library pointer are shared by the whole process, so init restores the
 * first three before each test and the one test that sets the pointer clears it again.
 */
#include "data/TGlobal_Library.h"
#include "platform/core/Error.h"
#include "platform/db/Query.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <limits>
#include <optional>

using r10::data::TGlobal_Library;
using r10::test::TestDatabase;

namespace {

// Returns the first column of the first row, or an invalid variant when there is no row. It runs a
// statement itself, so statement counts must be compared before calling it.
QVariant scalar(r10::db::Connection& connection, const QString& statement) {
    r10::db::Query query(connection, statement);
    query.execute();
    return query.next() ? query.value(0) : QVariant();
}

// A null or missing value becomes 0, so 0 stands for a session with no company set.
double sessionCompany(r10::db::Connection& connection) {
    return scalar(connection, QStringLiteral("SELECT GET_EMPRESA()")).toDouble();
}

QString logFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/LogPDV");
}

// A file that cannot be opened gives the same empty result as an empty one; the comparison with
// the expected bytes then fails.
QByteArray logContents(const QString& fileName) {
    QFile file(logFolder() + QLatin1Char('/') + fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixed moment makes file names and time stamps exact: 240305 in the name and 14:07:09 in the
// line.
const QDateTime FifthOfMarch(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

class TstGlobalLibrary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sessionCompanyFromDefaultCompany_data();
    void sessionCompanyFromDefaultCompany();
    void failingRoleStepLeavesConnectionOpen_data();
    void failingRoleStepLeavesConnectionOpen();
    void setEmpresaSwitchesCompany();
    void setEmpresaRefusesNoCompanyCode_data();
    void setEmpresaRefusesNoCompanyCode();
    void secondConnectionCopiesMainParameters();
    void mainConnectionNeedsTheDataModule();

    void saveLogFileNames_data();
    void saveLogFileNames();
    void saveLogLineForms_data();
    void saveLogLineForms();
    void saveLogAppendsPerDay();
    void saveLogRefusesPrefixLeavingFolder_data();
    void saveLogRefusesPrefixLeavingFolder();

private:
    std::optional<TestDatabase> m_db;
};

void TstGlobalLibrary::initTestCase() {
    m_db = TestDatabase::hostCompanies(r10::test::scratchPath(QStringLiteral("global_library.db")));
}

// Qt Test calls this before every test function and every data row, so what one row changes does
// not reach the next.
void TstGlobalLibrary::init() {
    // The failing role tests overwrite this variable, and each later connect needs the right
    // password again.
    qputenv("R10_ROLE_PASSWORD", m_db->user().rolePassword.toUtf8());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Tests that list the folder expect to find just the file they wrote themselves.
    QDir(logFolder()).removeRecursively();
}

// Runs after failed tests too, so no log folder or foreign locale is left behind.
void TstGlobalLibrary::cleanup() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QDir(logFolder()).removeRecursively();
}

void TstGlobalLibrary::sessionCompanyFromDefaultCompany_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("company"); // null: no "DEFAULT COMPANY" parameter
    QTest::addColumn<double>("expected");

    QTest::newRow("15") << "pt_BR"
                        << "15" << 15.0;
    // The text is read by the rules of the default locale. Under pt_BR the comma is the decimal
    // sign, so "15,0" is 15, while "15.0" is not a number and the session gets 0.
    QTest::newRow("comma decimal under pt_BR") << "pt_BR"
                                               << "15,0" << 15.0;
    QTest::newRow("point decimal under pt_BR") << "pt_BR"
                                               << "15.0" << 0.0;
    QTest::newRow("point decimal under en_US") << "en_US"
                                               << "15.0" << 15.0;
    // The point is not dropped as a thousands separator: "1.500" becomes neither 1500 nor 1.5, but
    // 0.
    QTest::newRow("group separator") << "pt_BR"
                                     << "1.500" << 0.0;
    QTest::newRow("empty") << "pt_BR"
                           << "" << 0.0;
    QTest::newRow("missing") << "pt_BR" << QString() << 0.0;
    QTest::newRow("not numeric") << "pt_BR"
                                 << "quinze" << 0.0;
}

void TstGlobalLibrary::sessionCompanyFromDefaultCompany() {
    QFETCH(QString, locale);
    QFETCH(QString, company);
    QFETCH(double, expected);

    // Set before connecting, because the company text is converted while the session is being set
    // up.
    QLocale::setDefault(QLocale(locale));
    TGlobal_Library library;
    m_db->connect(library.DBXConnection(), company);
    QCOMPARE(sessionCompany(library.DBXConnection()), expected);
    // The national-language step ran too: the session writes decimals with a comma.
    QCOMPARE(scalar(library.DBXConnection(), QStringLiteral("SELECT TO_CHAR(1.5)")).toString(),
             QStringLiteral("1,5"));
}

void TstGlobalLibrary::failingRoleStepLeavesConnectionOpen_data() {
    QTest::addColumn<QByteArray>("rolePassword");
    QTest::addColumn<bool>("reachesDatabase");

    // The second column tells whether the role statement is sent at all. A wrong password is
    // refused by the database, whereas one with a double quote is refused earlier, with no
    // statement run.
    QTest::newRow("wrong password") << QByteArray("errada") << true;
    QTest::newRow("double quote") << QByteArray("papel\"-r10") << false;
}

void TstGlobalLibrary::failingRoleStepLeavesConnectionOpen() {
    QFETCH(QByteArray, rolePassword);
    QFETCH(bool, reachesDatabase);

    // Must be in place before connect, which is when the role step uses it.
    qputenv("R10_ROLE_PASSWORD", rolePassword);
    TGlobal_Library library;
    r10::db::Connection& connection = library.DBXConnection();
    const quint64 before = connection.statementsExecuted();
    try {
        m_db->connect(library.DBXConnection(), QStringLiteral("15"));
        QFAIL("the session set-up did not fail");
    } catch (const r10::DatabaseError&) {
        // DatabaseError is caught ahead of Error, so the handler reached tells which side refused
        // the password.
        QVERIFY(reachesDatabase);
    } catch (const r10::Error& error) {
        QVERIFY2(!reachesDatabase, qPrintable(error.message()));
        QVERIFY(error.message().contains(QStringLiteral("aspas")));
    }
    // The exception comes from the set-up after opening, and it must not close the connection.
    QVERIFY(connection.isOpen());
    // One statement for the wrong password, none for the quote. This comes before sessionCompany,
    // whose own query would raise the count.
    QCOMPARE(connection.statementsExecuted() - before, quint64(reachesDatabase ? 1 : 0));
    // The steps after the failing one did not run.
    QCOMPARE(sessionCompany(connection), 0.0);
}

void TstGlobalLibrary::setEmpresaSwitchesCompany() {
    TGlobal_Library library;
    // Without an open connection the change fails with a database error; the same library can
    // still be connected and used afterwards.
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, library.SetEmpresa(20));
    m_db->connect(library.DBXConnection(), QStringLiteral("15"));
    library.SetEmpresa(20);
    QCOMPARE(sessionCompany(library.DBXConnection()), 20.0);
}

void TstGlobalLibrary::setEmpresaRefusesNoCompanyCode_data() {
    QTest::addColumn<double>("company");
    // NaN is neither below 0 nor above the maximum when compared, so a check written only as two
    // such comparisons would let it pass.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    QTest::newRow("1e308") << 1e308;
    // The nearest whole number outside the range; the end of the test shows that the limit itself
    // is accepted.
    QTest::newRow("just above the range") << TGlobal_Library::MaxCompanyCode + 1;
    QTest::newRow("negative") << -1.0;
    QTest::newRow("not whole") << 15.5;
}

void TstGlobalLibrary::setEmpresaRefusesNoCompanyCode() {
    QFETCH(double, company);
    TGlobal_Library library;
    m_db->connect(library.DBXConnection(), QStringLiteral("15"));
    const quint64 before = library.DBXConnection().statementsExecuted();
    try {
        library.SetEmpresa(company);
        QFAIL("SetEmpresa accepted the value");
    } catch (const r10::UserError& error) {
        // The message is checked in two parts, the fixed beginning and the allowed range, so the
        // text between them may vary.
        QVERIFY2(error.message().startsWith(QStringLiteral("Código de empresa inválido")),
                 qPrintable(error.message()));
        QVERIFY(error.message().contains(QStringLiteral("número inteiro entre 0 e 2147483647")));
    }
    // The value must be refused before anything is sent, and the session must stay on company 15.
    QCOMPARE(library.DBXConnection().statementsExecuted(), before);
    QCOMPARE(sessionCompany(library.DBXConnection()), 15.0);
    // The same session then takes the largest code, so the upper bound is inclusive and a refusal
    // does no lasting harm.
    library.SetEmpresa(TGlobal_Library::MaxCompanyCode);
    QCOMPARE(sessionCompany(library.DBXConnection()), TGlobal_Library::MaxCompanyCode);
}

void TstGlobalLibrary::secondConnectionCopiesMainParameters() {
    TGlobal_Library library;
    // Asking for the second connection does not open it.
    QVERIFY(!library.SQLconectionThreads().isOpen());
    m_db->connect(library.DBXConnection(), QStringLiteral("15"));
    r10::db::Connection& threads = library.SQLconectionThreads();
    // Opened without setting any parameter here, so it depends wholly on what was copied from the
    // main connection.
    threads.open();
    QVERIFY(threads.isOpen());
    for (const QString& key : library.DBXConnection().params().keys())
        QCOMPARE(threads.param(key), library.DBXConnection().param(key));
    QCOMPARE(threads.param(QStringLiteral("EnableBCD")), QStringLiteral("False"));
    // Exactly one parameter more than the main connection has. Together with the loop, this
    // catches both a lost parameter and an unexpected extra one.
    QCOMPARE(threads.params().size(), library.DBXConnection().params().size() + 1);
}

void TstGlobalLibrary::mainConnectionNeedsTheDataModule() {
    // Runs while Global_Library is null: creating a library is not enough, the pointer has to be
    // set.
    QVERIFY_THROWS_EXCEPTION(r10::Error, TGlobal_Library::mainConnection());
    TGlobal_Library library;
    r10::data::Global_Library = &library;
    QCOMPARE(&TGlobal_Library::mainConnection(), &library.DBXConnection());
    // The pointer refers to a local object, so it is cleared before that object goes out of scope.
    r10::data::Global_Library = nullptr;
}

void TstGlobalLibrary::saveLogFileNames_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("fileName");

    // An empty prefix is replaced by "Notificacoes_". The date follows as two digits each for
    // year, month and day, so 5 March 2024 gives 240305.
    QTest::newRow("empty prefix") << "" << FifthOfMarch << "Notificacoes_240305.txt";
    QTest::newRow("own prefix") << "Balanca_" << QDateTime(QDate(2031, 12, 31), QTime(23, 59))
                                << "Balanca_311231.txt";
}

void TstGlobalLibrary::saveLogFileNames() {
    QFETCH(QString, prefix);
    QFETCH(QDateTime, now);
    QFETCH(QString, fileName);

    // Logging needs no connection, so a temporary library that was never connected will do.
    TGlobal_Library().SaveLog(QStringLiteral("mensagem"), prefix, now);
    // Comparing the whole listing also shows that no second file was written.
    QCOMPARE(QDir(logFolder()).entryList(QDir::Files), QStringList(fileName));
}

void TstGlobalLibrary::saveLogLineForms_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("written");

    // A message with INICIO is written without a time stamp, and one with FIM also gets an empty
    // line after it. When both words occur, INICIO decides and the empty line is left out.
    QTest::newRow("INICIO alone") << "Processo INICIO" << QByteArray("Processo INICIO\r\n");
    QTest::newRow("FIM then empty line") << "Processo FIM" << QByteArray("Processo FIM\r\n\r\n");
    QTest::newRow("both: INICIO wins") << "FIM do INICIO" << QByteArray("FIM do INICIO\r\n");
    // The two words count only in capitals, so this message is treated as an ordinary one and
    // stamped.
    QTest::newRow("lower case: time stamp")
        << "inicio e fim" << QByteArray("05/03/2024 14:07:09 - inicio e fim\r\n");
    // The letter ã must be the single byte e3, not the two bytes of UTF-8.
    QTest::newRow("Latin-1") << "Pressão baixa" << QByteArray("05/03/2024 14:07:09 - Press\xe3o baixa\r\n");
}

void TstGlobalLibrary::saveLogLineForms() {
    QFETCH(QString, message);
    QFETCH(QByteArray, written);

    // A null prefix leads to the same default file name as an empty one.
    TGlobal_Library().SaveLog(message, QString(), FifthOfMarch);
    QCOMPARE(logContents(QStringLiteral("Notificacoes_240305.txt")), written);
}

void TstGlobalLibrary::saveLogAppendsPerDay() {
    const TGlobal_Library library;
    library.SaveLog(QStringLiteral("um"), QStringLiteral("Log"), FifthOfMarch);
    // Sixty seconds later is still the same day, so the line goes to the end of the first file.
    // The third call, a day later, starts Log240306.txt.
    library.SaveLog(QStringLiteral("dois"), QStringLiteral("Log"), FifthOfMarch.addSecs(60));
    library.SaveLog(QStringLiteral("três"), QStringLiteral("Log"), FifthOfMarch.addDays(1));
    QCOMPARE(logContents(QStringLiteral("Log240305.txt")),
             QByteArray("05/03/2024 14:07:09 - um\r\n05/03/2024 14:08:09 - dois\r\n"));
    QCOMPARE(logContents(QStringLiteral("Log240306.txt")), QByteArray("06/03/2024 14:07:09 - tr\xeas\r\n"));
}

void TstGlobalLibrary::saveLogRefusesPrefixLeavingFolder_data() {
    QTest::addColumn<QString>("prefix");

    // The prefix becomes part of a file name, so one holding a path could lead out of the log
    // folder. Both kinds of slash are refused on every platform.
    QTest::newRow("parent") << "../Notificacoes_";
    QTest::newRow("subfolder") << "sub/Log";
    QTest::newRow("backslash") << "sub\\Log";
    QTest::newRow("absolute") << "/tmp/Log";
    // No separator here, and "..240305.txt" would be an ordinary file name, but the prefix is
    // refused all the same.
    QTest::newRow("dots") << "..";
}

void TstGlobalLibrary::saveLogRefusesPrefixLeavingFolder() {
    QFETCH(QString, prefix);

    const QString parent = QCoreApplication::applicationDirPath();
    // This is the folder where "../Notificacoes_" would put its file, so its listing is taken
    // first and compared at the end.
    const QStringList before = QDir(parent).entryList(QDir::Files);
    QVERIFY_THROWS_EXCEPTION(r10::Error,
                             TGlobal_Library().SaveLog(QStringLiteral("x"), prefix, FifthOfMarch));
    // The prefix is checked before the folder is created, so a refused call leaves nothing on
    // disk.
    QVERIFY(!QDir(logFolder()).exists());
    QCOMPARE(QDir(parent).entryList(QDir::Files), before);
}

QTEST_GUILESS_MAIN(TstGlobalLibrary)
#include "tst_TGlobal_Library.moc"
