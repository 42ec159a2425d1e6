// Logging in to the host database and what a session sets up.

#include "hostdb/HostDatabase.h"
#include "hostdb/HostSession.h"
#include "hostdb/PasswordHash.h"
#include "hostdb/SqliteStatement.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTest>

#include <memory>

using r10::db::Connection;
using r10::db::Query;
using r10::test::scratchPath;
using r10::test::TestDatabase;

// Logs in to SQLite host databases and checks what a connection then offers: role enabling,
// private selection rows, stricter SQL rules, bounded password hash costs, lock reporting and a
// complete close. The database built once by initTestCase is shared through m_path, so slots that
// need a broken file or altered hashes create their own. Most slots open a named connection with
// connect() and run one statement through scalar(). Refusals arrive as r10::DatabaseError, and
// most tests compare its text so that an unrelated failure cannot pass for the expected one.
static const r10::test::DatabaseUser& defaultUser = TestDatabase::DefaultUser;

// Qt Test calls the private slots in declaration order, after initTestCase. A slot ending in _data
// fills a table, and the slot of the same name without the suffix then runs once for each row.
class HostSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void login_data();
    void login();
    void fileWithoutTheSchemaIsRefused_data();
    void fileWithoutTheSchemaIsRefused();
    void enableRole_data();
    void enableRole();
    void selectionListIsPrivateToTheSession();
    void likeIsCaseSensitive();
    void foreignKeysAreEnforced();
    void numericColumnsRefuseText_data();
    void numericColumnsRefuseText();
    void storedPasswordHashes_data();
    void storedPasswordHashes();
    void lockedDatabaseIsInUseNotForeign();
    void closingReleasesTheConnection();

private:
    std::unique_ptr<Connection> connect(const QString& name, const QString& user,
                                        const QString& password) const;
    static QVariant scalar(Connection& connection, const QString& sql);

    // Set once by initTestCase and read by the later slots. A test using this file must leave it
    // unlocked and with the default user's password intact, since the following tests log in to it
    // again.
    QString m_path;
};

// Passes the default user's role password whatever user is given, so a login row varies nothing
// but the user and the password. Inside this class the name hides QObject::connect, which would
// need its full qualification here.
std::unique_ptr<Connection> HostSessionTest::connect(const QString& name, const QString& user,
                                                     const QString& password) const {
    return r10::test::openConnection(name, m_path, user, password, defaultUser.rolePassword);
}

// Returns the first column of the first row, or an invalid QVariant when there is no row, as with
// an INSERT. Tests also use it purely to provoke errors, which leave it as exceptions.
QVariant HostSessionTest::scalar(Connection& connection, const QString& sql) {
    Query query(connection, sql);
    query.execute();
    return query.next() ? query.value(0) : QVariant();
}

void HostSessionTest::initTestCase() {
    // The TestDatabase object is a temporary that ends with this statement. The path alone is
    // kept, so the later slots rely on the file outliving the object that built it.
    m_path = TestDatabase(scratchPath(QStringLiteral("host-session.db"))).path();
}

void HostSessionTest::login_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right password") << defaultUser.name << defaultUser.password << true;
    QTest::newRow("user name in any case") << defaultUser.name.toLower() << defaultUser.password << true;
    QTest::newRow("wrong password") << defaultUser.name << QStringLiteral("senha errada") << false;
    // Needs a default password with at least one lower-case letter; otherwise toUpper() would
    // change nothing and the login would be accepted.
    QTest::newRow("password case matters") << defaultUser.name << defaultUser.password.toUpper() << false;
    QTest::newRow("empty password") << defaultUser.name << QString() << false;
    QTest::newRow("unknown user") << QStringLiteral("ninguem") << defaultUser.password << false;
}

void HostSessionTest::login() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    try {
        // A refused login leaves this line as an exception, so reaching the next line means that
        // the user got in.
        auto connection = connect(QStringLiteral("login"), user, password);
        QVERIFY(accepted);
        // USER() gives the name in upper case however it was typed, so the row that logs in with
        // the lower-case name still expects the upper-case one.
        QCOMPARE(scalar(*connection, QStringLiteral("SELECT USER()")).toString(), user.toUpper());
    } catch (const r10::DatabaseError& error) {
        QVERIFY2(!accepted, qPrintable(error.message()));
        // One text covers a wrong password, an empty one and an unknown user, so the message does
        // not tell which of the two was wrong.
        QCOMPARE(error.databaseText(),
                 QStringLiteral("ORA-01017: nome de usuário/senha inválido; logon negado"));
    }
}

void HostSessionTest::fileWithoutTheSchemaIsRefused_data() {
    QTest::addColumn<QByteArray>("content");
    // SQLite takes a zero-length file for a valid database without tables, so this refusal has to
    // come from looking for the schema, not from SQLite failing to read the file.
    QTest::newRow("empty file") << QByteArray();
    // Repeated to run well past SQLite's 100-byte file header, so the file is refused for its
    // content and not for being too short.
    QTest::newRow("not a database") << QByteArray("isto não é um banco de dados\n").repeated(100);
}

void HostSessionTest::fileWithoutTheSchemaIsRefused() {
    QFETCH(QByteArray, content);
    const QString path = scratchPath(QStringLiteral("not-a-host-database.db"));
    QFile file(path);
    // Both rows use the same path; WriteOnly truncates, so nothing of the previous row's content
    // remains.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    // Built by hand instead of through connect(), because the object must survive the failed
    // open() for its state to be checked afterwards.
    Connection connection(QStringLiteral("no-schema"));
    r10::test::configureConnection(connection, path, defaultUser.name, defaultUser.password);
    try {
        connection.open();
        QFAIL("a file without the schema must be refused");
    } catch (const r10::DatabaseError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("não é um banco de dados do host")),
                 qPrintable(error.message()));
    }
    QVERIFY(!connection.isOpen());
}

void HostSessionTest::enableRole_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");

    QTest::newRow("right password") << QStringLiteral("VORNA_USER") << defaultUser.rolePassword << QString();
    QTest::newRow("role name in any case")
        << QStringLiteral("vorna_user") << defaultUser.rolePassword << QString();
    QTest::newRow("wrong password") << QStringLiteral("VORNA_USER") << QStringLiteral("x")
                                    << QStringLiteral(
                                           "ORA-01979: senha ausente ou inválida para a role 'VORNA_USER'");
    // Works as a test because the default user's own password differs from the role's: knowing the
    // first must not enable the role.
    QTest::newRow("user's password") << QStringLiteral("VORNA_USER") << defaultUser.password
                                     << QStringLiteral(
                                            "ORA-01979: senha ausente ou inválida para a role 'VORNA_USER'");
    QTest::newRow("unknown role") << QStringLiteral("OUTRA") << defaultUser.rolePassword
                                  << QStringLiteral("ORA-01919: a role 'OUTRA' não existe");
}

void HostSessionTest::enableRole() {
    QFETCH(QString, role);
    QFETCH(QString, password);
    QFETCH(QString, error);
    auto connection = connect(QStringLiteral("role"), defaultUser.name, defaultUser.password);
    Query query(*connection, QStringLiteral("SELECT ENABLE_ROLE(:role, :password)"));
    query.bind(QStringLiteral("role"), role);
    query.bind(QStringLiteral("password"), password);
    try {
        // Binding happens outside the try block and no row is fetched, so a refusal by ENABLE_ROLE
        // has to surface from execute() itself.
        query.execute();
        QVERIFY2(error.isEmpty(), "the role must have been refused");
    } catch (const r10::DatabaseError& failure) {
        // Also catches an unwanted refusal: a row that expects success holds an empty error, which
        // no real error text equals.
        QCOMPARE(failure.databaseText(), error);
    }
}

void HostSessionTest::selectionListIsPrivateToTheSession() {
    auto first = connect(QStringLiteral("first"), defaultUser.name, defaultUser.password);
    auto second = connect(QStringLiteral("second"), defaultUser.name, defaultUser.password);
    // The same table name must lead each session to its own rows: the first session inserts 7
    // under key 2 and counts 1, while the second counts 0 under that key.
    Query insert(*first, QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, :n)"));
    insert.bind(QStringLiteral("n"), 7);
    insert.execute();

    const QString count = QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN WHERE CHAVE = 2");
    QCOMPARE(scalar(*first, count).toInt(), 1);
    QCOMPARE(scalar(*second, count).toInt(), 0);
    // Survives a reconnection of the other session, and an own commit.
    second->close();
    second->open();
    QCOMPARE(scalar(*second, count).toInt(), 0);
    QCOMPARE(scalar(*first, count).toInt(), 1);
}

// SQLite's own LIKE ignores the case of ASCII letters, so without the session's setup 'Conforme'
// LIKE 'conf%' would give 1 instead of 0.
void HostSessionTest::likeIsCaseSensitive() {
    auto connection = connect(QStringLiteral("like"), defaultUser.name, defaultUser.password);
    QCOMPARE(scalar(*connection, QStringLiteral("SELECT 'Conforme' LIKE 'conf%'")).toInt(), 0);
    QCOMPARE(scalar(*connection, QStringLiteral("SELECT 'Conforme' LIKE 'Conf%'")).toInt(), 1);
}

// SQLite normally leaves foreign keys unchecked until a connection turns them on, so this fails if
// a session omits that step. It relies on the database having no company 999.
void HostSessionTest::foreignKeysAreEnforced() {
    auto connection = connect(QStringLiteral("fk"), defaultUser.name, defaultUser.password);
    QVERIFY_THROWS_EXCEPTION(
        r10::DatabaseError,
        scalar(*connection, QStringLiteral("INSERT INTO LINHA_PRODUCAO (ID_LINHA_PRODUCAO, "
                                           "CODIGO_EMPRESA) VALUES (1, 999)")));
}

// Like the server's NUMBER columns, the numeric columns take numbers only.
void HostSessionTest::numericColumnsRefuseText_data() {
    QTest::addColumn<QString>("sql");
    // With SQLite's ordinary column affinity, '5,8' would be stored as text without any error,
    // because it does not read as a number.
    QTest::newRow("pH with a decimal comma")
        << QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, "
                          "ID_REGISTRO_ABATE, BANDA, VALOR_PH) VALUES (1, 1, 1, '5,8')");
    QTest::newRow("pH as a word") << QStringLiteral(
        "INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, "
        "ID_REGISTRO_ABATE, BANDA, VALOR_PH) VALUES (1, 1, 1, 'abc')");
    // The value 1.5 for BANDA is the one under test; 5.8 is written as a proper number so that the
    // pH is not the cause.
    QTest::newRow("half number with a fraction")
        << QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, "
                          "ID_REGISTRO_ABATE, BANDA, VALOR_PH) VALUES (1, 1, 1.5, 5.8)");
    QTest::newRow("company code as text")
        << QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME) VALUES ('um', 'Frigorífico')");
    QTest::newRow("pH limit as text") << QStringLiteral(
        "INSERT INTO DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, MINIMO_PH) VALUES (1, 'UE', '5,5')");
}

void HostSessionTest::numericColumnsRefuseText() {
    QFETCH(QString, sql);
    auto connection = connect(QStringLiteral("typed"), defaultUser.name, defaultUser.password);
    try {
        scalar(*connection, sql);
        QFAIL("a numeric column took text");
    } catch (const r10::DatabaseError& error) {
        // SQLite words this refusal in two ways: "cannot store" for a typed column of a STRICT
        // table, "datatype mismatch" for an INTEGER PRIMARY KEY. Checking the words keeps a
        // foreign key or NOT NULL failure from passing as a refusal of the type.
        QVERIFY2(error.message().contains(QStringLiteral("cannot store")) ||
                     error.message().contains(QStringLiteral("datatype mismatch")),
                 qPrintable(error.message()));
    }
}

void HostSessionTest::storedPasswordHashes_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("refusal"); // empty: the password is accepted
    const QByteArray salt("0123456789abcdef");
    // Spells out the stored form field by field: scheme, iteration count, salt and hash, the last
    // two in Base64. Building it here, not with create(), keeps a check on rows already stored in
    // this form.
    const QString pbkdf2 = QStringLiteral("pbkdf2-sha256$60000$%1$%2")
                               .arg(QString::fromLatin1(salt.toBase64()),
                                    QString::fromLatin1(r10::hostdb::PasswordHash::pbkdf2Sha256(
                                                            defaultUser.password.toUtf8(), salt, 60000)
                                                            .toBase64()));
    // Shared by the two Argon2id rows. Both expect to be refused for their cost, so this part need
    // not match the default password.
    const QString argon2Tail =
        QStringLiteral("$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g");

    QTest::newRow("new hash") << r10::hostdb::PasswordHash::create(defaultUser.password) << QString();
    QTest::newRow("PBKDF2 row written before") << pbkdf2 << QString();
    // The dollar signs in the search text confine the replacement to the iteration field.
    // 2000000000 still fits a signed 32-bit integer, so the refusal is about the size of the cost,
    // not about a number that cannot be read.
    QTest::newRow("PBKDF2 of 2e9 iterations")
        << QString(pbkdf2).replace(QStringLiteral("$60000$"), QStringLiteral("$2000000000$"))
        << QStringLiteral("2000000000 iterações");
    // Argon2 counts memory in KiB: 4194304 × 1024 bytes is 4 GiB.
    QTest::newRow("Argon2id of 4 GiB")
        << QStringLiteral("$argon2id$v=19$m=4194304,t=2,p=1") + argon2Tail << QStringLiteral("m=4194304");
    // Memory is 65536 KiB, or 64 MiB, here; the pass count is what the expected message must name.
    QTest::newRow("Argon2id of 1000 passes")
        << QStringLiteral("$argon2id$v=19$m=65536,t=1000,p=1") + argon2Tail << QStringLiteral("t=1000");
}

void HostSessionTest::storedPasswordHashes() {
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    const TestDatabase database(scratchPath(QStringLiteral("password-hashes.db")));
    const QString& path = database.path();
    {
        // The inner block destroys the statement and then the handle, in reverse order of
        // declaration, so the administrative connection is gone before the login starts.
        const auto admin = r10::hostdb::HostDatabase::open(path);
        // Without a WHERE clause each user in the table gets the hash, so the row need not know
        // which one logs in.
        r10::hostdb::SqliteStatement update(admin.handle(),
                                            QStringLiteral("UPDATE USUARIO_BANCO SET SENHA_HASH = ?"));
        update.bindText(1, stored);
        update.execute();
    }
    try {
        auto connection = database.open(QStringLiteral("hashes"));
        QVERIFY2(refusal.isEmpty(), "a stored cost above the maximum was computed");
    } catch (const r10::DatabaseError& error) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("acima do máximo aceito")) &&
                     error.message().contains(refusal),
                 qPrintable(error.message()));
    }
    QFile::remove(path);
}

// A database another process holds locked is in use: said so after a short wait, never called
// a file of another kind, and usable again once the lock is gone.
void HostSessionTest::lockedDatabaseIsInUseNotForeign() {
    auto locker = r10::hostdb::HostDatabase::open(m_path);
    // SQLite locks apply between connections, so a second one in this process can stand in for
    // another process. Outside WAL mode, EXCLUSIVE shuts out readers too, and even the reads of a
    // login are blocked.
    r10::hostdb::executeScript(locker.handle(), QStringLiteral("BEGIN EXCLUSIVE"));
    // The two ways in, a full login and a bare HostDatabase::open, must report the lock with the
    // same words.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                connect(QStringLiteral("locked"), defaultUser.name, defaultUser.password);
            else
                r10::hostdb::HostDatabase::open(m_path);
            QFAIL("a locked database was opened");
        } catch (const r10::DatabaseError& error) {
            QVERIFY2(
                error.message().contains(
                    QStringLiteral("O banco de dados \"%1\" está em uso por outro processo").arg(m_path)),
                qPrintable(error.message()));
        }
    }
    r10::hostdb::executeScript(locker.handle(), QStringLiteral("COMMIT"));
    auto connection = connect(QStringLiteral("unlocked"), defaultUser.name, defaultUser.password);
    QCOMPARE(scalar(*connection, QStringLiteral("SELECT USER()")).toString(), defaultUser.name.toUpper());
}

// The functions keep prepared statements; they must not keep SQLite from closing the file.
void HostSessionTest::closingReleasesTheConnection() {
    {
        // Uses Qt's own SQLite connection so that the driver's error can be read after close().
        // The block ends the lives of db and query before removeDatabase, which Qt requires to
        // find the connection no longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(m_path);
        QVERIFY(db.open());
        r10::hostdb::attachSession(db, defaultUser.name, defaultUser.password);
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral("SELECT ENABLE_ROLE('VORNA_USER', ?)")));
        query.addBindValue(defaultUser.rolePassword);
        QVERIFY(query.exec());
        // Calls the functions so that whatever statements they keep prepared already exist when
        // the connection is closed.
        QVERIFY(query.exec(
            QStringLiteral("SELECT CONCATENA_DESTINO(1, 'A'), PERMISSAO_EMPRESA(1), "
                           "NOME_PECUARISTA_LOTE(1), CONCATENA_ANOMALIAS_PONTO_CTRL(1, 'PH', 0, 0, 'A')")));
        QVERIFY(query.next());
        // Releases the test's own result first, so that it cannot be what keeps the connection
        // busy.
        query.finish();
        db.close();
        // sqlite3_close fails with SQLITE_BUSY while prepared statements remain, and Qt's driver
        // records that as the last error.
        QCOMPARE(db.lastError().type(), QSqlError::NoError);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

QTEST_GUILESS_MAIN(HostSessionTest)
#include "tst_hostsession.moc"
