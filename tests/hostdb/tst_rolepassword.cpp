// Where the role password comes from, and the refusal of a setting file others can read.

#include "platform/core/Error.h"
#include "platform/core/RolePassword.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

using r10::RolePassword;

namespace {

// Owner, group and others only: Qt adds the current user's bits besides.
QFile::Permissions filePermissions() {
    // With those bits left in, the exact comparisons with owner read and write would fail for a
    // file the current user owns.
    return QFile::permissions(RolePassword::settingFilePath()) &
           ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

} // namespace

class RolePasswordTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void nothingConfigured();
    void writeCreatesAnOwnerOnlyFile();
    void writeNarrowsAnExistingFile();
    void sharedFileIsRefused_data();
    void sharedFileIsRefused();
    void environmentComesFirst();

private:
    QString m_folder;
};

// Runs before each test and each data row, so none of them sees a file or a variable left by
// another.
void RolePasswordTest::init() {
    m_folder = r10::test::scratchPath(QStringLiteral("role-password-config"));
    QDir(m_folder).removeRecursively();
    // Moves the setting file into the scratch folder, so that write() does not touch the
    // configuration of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", m_folder.toLocal8Bit());
    // A variable inherited from the shell would win over the file and spoil the tests that read
    // the file.
    qunsetenv(RolePassword::EnvironmentVariable);
}

void RolePasswordTest::nothingConfigured() {
    QCOMPARE(RolePassword::settingFilePath(), m_folder + QStringLiteral("/r10/role-password"));
    // Absence is an empty optional from find() but an error from read(), which has to deliver a
    // password.
    QVERIFY(!RolePassword::find().has_value());
    QVERIFY_THROWS_EXCEPTION(r10::Error, RolePassword::read());
}

void RolePasswordTest::writeCreatesAnOwnerOnlyFile() {
    RolePassword::write(QStringLiteral("s3nha com espaço"));
    QCOMPARE(filePermissions(), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(RolePassword::read(), QStringLiteral("s3nha com espaço"));
}

void RolePasswordTest::writeNarrowsAnExistingFile() {
    RolePassword::write(QStringLiteral("antiga"));
    // Mode 0604: the second write() must take the extra bit away as well as replace the text.
    // Setting the mode only on creation would not be enough.
    QVERIFY(QFile::setPermissions(RolePassword::settingFilePath(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    RolePassword::write(QStringLiteral("nova"));
    QCOMPARE(filePermissions(), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(RolePassword::read(), QStringLiteral("nova"));
}

void RolePasswordTest::sharedFileIsRefused_data() {
    QTest::addColumn<int>("extra");
    QTest::newRow("world-readable") << int(QFile::ReadOther);
    QTest::newRow("group-readable") << int(QFile::ReadGroup);
}

void RolePasswordTest::sharedFileIsRefused() {
    // The row's bit arrives as an int and gives mode 0604 or 0640.
    QFETCH(int, extra);
    RolePassword::write(QStringLiteral("segredo"));
    QVERIFY(QFile::setPermissions(RolePassword::settingFilePath(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::Permission(extra)));
    try {
        RolePassword::find();
        // QFAIL leaves the method, so the test passes only through the catch block.
        QFAIL("a file others can read must be refused");
    } catch (const r10::Error& error) {
        QVERIFY2(error.message().contains(QStringLiteral("chmod 600")), qPrintable(error.message()));
        QVERIFY2(!error.message().contains(QStringLiteral("segredo")),
                 "the message must not show the password");
    }
}

void RolePasswordTest::environmentComesFirst() {
    RolePassword::write(QStringLiteral("do arquivo"));
    qputenv(RolePassword::EnvironmentVariable, "do ambiente");
    QCOMPARE(RolePassword::read(), QStringLiteral("do ambiente"));
    // An empty variable counts as not set, and read() falls back to the file.
    qputenv(RolePassword::EnvironmentVariable, "");
    QCOMPARE(RolePassword::read(), QStringLiteral("do arquivo"));
}

QTEST_GUILESS_MAIN(RolePasswordTest)
#include "tst_rolepassword.moc"
