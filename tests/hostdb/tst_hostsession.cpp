// Logging in to the host database and what a session sets up.

#include "hostdb/HostDatabase.h"
#include "hostdb/HostSession.h"
#include "hostdb/PasswordHash.h"
#include "hostdb/SqliteStatement.h"
#include "hostdb/TestDatabase.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTest>

#include <memory>

using r10::db::Connection;
using r10::db::Query;
using r10::test::TestDatabase;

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

    QString m_path;
};

std::unique_ptr<Connection> HostSessionTest::connect(const QString& name, const QString& user,
                                                     const QString& password) const {
    return TestDatabase::open(name, m_path, user, password);
}

QVariant HostSessionTest::scalar(Connection& connection, const QString& sql) {
    Query query(connection, sql);
    query.execute();
    return query.next() ? query.value(0) : QVariant();
}

void HostSessionTest::initTestCase() {
    m_path = TestDatabase::create(QStringLiteral("host-session.db"));
}

void HostSessionTest::login_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right password") << TestDatabase::User << TestDatabase::Password << true;
    QTest::newRow("user name in any case") << TestDatabase::User.toUpper() << TestDatabase::Password << true;
    QTest::newRow("wrong password") << TestDatabase::User << QStringLiteral("senha errada") << false;
    QTest::newRow("password case matters") << TestDatabase::User << TestDatabase::Password.toUpper() << false;
    QTest::newRow("empty password") << TestDatabase::User << QString() << false;
    QTest::newRow("unknown user") << QStringLiteral("ninguem") << TestDatabase::Password << false;
}

void HostSessionTest::login() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    try {
        auto connection = connect(QStringLiteral("login"), user, password);
        QVERIFY(accepted);
        QCOMPARE(scalar(*connection, QStringLiteral("SELECT USER()")).toString(), user.toUpper());
    } catch (const r10::DatabaseError& error) {
        QVERIFY2(!accepted, qPrintable(error.message()));
        QCOMPARE(error.databaseText(),
                 QStringLiteral("ORA-01017: nome de usuário/senha inválido; logon negado"));
    }
}

void HostSessionTest::fileWithoutTheSchemaIsRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not a database") << QByteArray("isto não é um banco de dados\n").repeated(100);
}

void HostSessionTest::fileWithoutTheSchemaIsRefused() {
    QFETCH(QByteArray, content);
    const QString path = TestDatabase::freshPath(QStringLiteral("not-a-host-database.db"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    Connection connection(QStringLiteral("no-schema"));
    TestDatabase::configure(connection, path);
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

    QTest::newRow("right password") << QStringLiteral("VORNA_USER") << TestDatabase::RolePassword
                                    << QString();
    QTest::newRow("role name in any case")
        << QStringLiteral("vorna_user") << TestDatabase::RolePassword << QString();
    QTest::newRow("wrong password") << QStringLiteral("VORNA_USER") << QStringLiteral("x")
                                    << QStringLiteral(
                                           "ORA-01979: senha ausente ou inválida para a role 'VORNA_USER'");
    QTest::newRow("user's password") << QStringLiteral("VORNA_USER") << TestDatabase::Password
                                     << QStringLiteral(
                                            "ORA-01979: senha ausente ou inválida para a role 'VORNA_USER'");
    QTest::newRow("unknown role") << QStringLiteral("OUTRA") << TestDatabase::RolePassword
                                  << QStringLiteral("ORA-01919: a role 'OUTRA' não existe");
}

void HostSessionTest::enableRole() {
    QFETCH(QString, role);
    QFETCH(QString, password);
    QFETCH(QString, error);
    auto connection = connect(QStringLiteral("role"), TestDatabase::User, TestDatabase::Password);
    Query query(*connection, QStringLiteral("SELECT ENABLE_ROLE(:role, :password)"));
    query.bind(QStringLiteral("role"), role);
    query.bind(QStringLiteral("password"), password);
    try {
        query.execute();
        QVERIFY2(error.isEmpty(), "the role must have been refused");
    } catch (const r10::DatabaseError& failure) {
        QCOMPARE(failure.databaseText(), error);
    }
}

void HostSessionTest::selectionListIsPrivateToTheSession() {
    auto first = connect(QStringLiteral("first"), TestDatabase::User, TestDatabase::Password);
    auto second = connect(QStringLiteral("second"), TestDatabase::User, TestDatabase::Password);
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

void HostSessionTest::likeIsCaseSensitive() {
    auto connection = connect(QStringLiteral("like"), TestDatabase::User, TestDatabase::Password);
    QCOMPARE(scalar(*connection, QStringLiteral("SELECT 'Conforme' LIKE 'conf%'")).toInt(), 0);
    QCOMPARE(scalar(*connection, QStringLiteral("SELECT 'Conforme' LIKE 'Conf%'")).toInt(), 1);
}

void HostSessionTest::foreignKeysAreEnforced() {
    auto connection = connect(QStringLiteral("fk"), TestDatabase::User, TestDatabase::Password);
    QVERIFY_THROWS_EXCEPTION(
        r10::DatabaseError,
        scalar(*connection, QStringLiteral("INSERT INTO LINHA_PRODUCAO (ID_LINHA_PRODUCAO, "
                                           "CODIGO_EMPRESA) VALUES (1, 999)")));
}

// Like the server's NUMBER columns, the numeric columns take numbers only.
void HostSessionTest::numericColumnsRefuseText_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("pH with a decimal comma")
        << QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, "
                          "ID_REGISTRO_ABATE, BANDA, VALOR_PH) VALUES (1, 1, 1, '5,8')");
    QTest::newRow("pH as a word") << QStringLiteral(
        "INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, "
        "ID_REGISTRO_ABATE, BANDA, VALOR_PH) VALUES (1, 1, 1, 'abc')");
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
    auto connection = connect(QStringLiteral("typed"), TestDatabase::User, TestDatabase::Password);
    try {
        scalar(*connection, sql);
        QFAIL("a numeric column took text");
    } catch (const r10::DatabaseError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("cannot store")) ||
                     error.message().contains(QStringLiteral("datatype mismatch")),
                 qPrintable(error.message()));
    }
}

void HostSessionTest::storedPasswordHashes_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("refusal"); // empty: the password is accepted
    const QByteArray salt("0123456789abcdef");
    const QString pbkdf2 = QStringLiteral("pbkdf2-sha256$60000$%1$%2")
                               .arg(QString::fromLatin1(salt.toBase64()),
                                    QString::fromLatin1(r10::hostdb::PasswordHash::pbkdf2Sha256(
                                                            TestDatabase::Password.toUtf8(), salt, 60000)
                                                            .toBase64()));
    const QString argon2Tail =
        QStringLiteral("$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g");

    QTest::newRow("new hash") << r10::hostdb::PasswordHash::create(TestDatabase::Password) << QString();
    QTest::newRow("PBKDF2 row written before") << pbkdf2 << QString();
    QTest::newRow("PBKDF2 of 2e9 iterations")
        << QString(pbkdf2).replace(QStringLiteral("$60000$"), QStringLiteral("$2000000000$"))
        << QStringLiteral("2000000000 iterações");
    QTest::newRow("Argon2id of 4 GiB")
        << QStringLiteral("$argon2id$v=19$m=4194304,t=2,p=1") + argon2Tail << QStringLiteral("m=4194304");
    QTest::newRow("Argon2id of 1000 passes")
        << QStringLiteral("$argon2id$v=19$m=65536,t=1000,p=1") + argon2Tail << QStringLiteral("t=1000");
}

void HostSessionTest::storedPasswordHashes() {
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    const QString path = TestDatabase::create(QStringLiteral("password-hashes.db"));
    {
        const auto admin = r10::hostdb::HostDatabase::open(path);
        r10::hostdb::SqliteStatement update(admin.handle(),
                                            QStringLiteral("UPDATE USUARIO_BANCO SET SENHA_HASH = ?"));
        update.bindText(1, stored);
        update.execute();
    }
    try {
        auto connection = TestDatabase::open(QStringLiteral("hashes"), path);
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
    r10::hostdb::executeScript(locker.handle(), QStringLiteral("BEGIN EXCLUSIVE"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                connect(QStringLiteral("locked"), TestDatabase::User, TestDatabase::Password);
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
    auto connection = connect(QStringLiteral("unlocked"), TestDatabase::User, TestDatabase::Password);
    QCOMPARE(scalar(*connection, QStringLiteral("SELECT USER()")).toString(), TestDatabase::User.toUpper());
}

// The functions keep prepared statements; they must not keep SQLite from closing the file.
void HostSessionTest::closingReleasesTheConnection() {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(m_path);
        QVERIFY(db.open());
        r10::hostdb::attachSession(db, TestDatabase::User, TestDatabase::Password);
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral("SELECT ENABLE_ROLE('VORNA_USER', ?)")));
        query.addBindValue(TestDatabase::RolePassword);
        QVERIFY(query.exec());
        QVERIFY(query.exec(
            QStringLiteral("SELECT CONCATENA_DESTINO(1, 'A'), PERMISSAO_EMPRESA(1), "
                           "NOME_PECUARISTA_LOTE(1), CONCATENA_ANOMALIAS_PONTO_CTRL(1, 'PH', 0, 0, 'A')")));
        QVERIFY(query.next());
        query.finish();
        db.close();
        QCOMPARE(db.lastError().type(), QSqlError::NoError);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

QTEST_GUILESS_MAIN(HostSessionTest)
#include "tst_hostsession.moc"
