// Where the role password comes from, and the refusal of a setting file others can read.

#include "platform/core/Error.h"
#include "platform/core/RolePassword.h"
#include "platform/os/FileSystem.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QTest>

using r10::RolePassword;

namespace {

// Whether another user could read the setting file, as the system says (mode bits, access list).
bool sharedWithOthers() {
    return r10::os::othersMayAccess(RolePassword::settingFilePath());
}

} // namespace

// Qt Test calls init() before each test function and again before each data row, so the cases
// share no setting file and can run in any order. The helper above asks the operating system about
// the file on disk and doesn't rely on what write() reports.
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

void RolePasswordTest::init() {
    // The configuration home moves to an emptied scratch folder, so the password of whoever runs
    // the tests is neither read nor overwritten. The variable is removed as well, because it
    // outranks the file and would hide what the file cases check.
    m_folder = r10::test::scratchPath(QStringLiteral("role-password-config"));
    QDir(m_folder).removeRecursively();
    qputenv("XDG_CONFIG_HOME", m_folder.toLocal8Bit());
    qunsetenv(RolePassword::EnvironmentVariable);
}

void RolePasswordTest::nothingConfigured() {
    QCOMPARE(RolePassword::settingFilePath(), m_folder + QStringLiteral("/r10/role-password"));
    // For the same empty state find() returns no value while read() throws, so a caller chooses
    // between the two by whether a missing password is acceptable.
    QVERIFY(!RolePassword::find().has_value());
    QVERIFY_THROWS_EXCEPTION(r10::Error, RolePassword::read());
}

void RolePasswordTest::writeCreatesAnOwnerOnlyFile() {
    RolePassword::write(QStringLiteral("s3nha com espaço"));
    QVERIFY(!sharedWithOthers());
    // The folder that holds the file has to be closed to others too, not just the file.
    QVERIFY(!r10::os::othersMayAccess(QFileInfo(RolePassword::settingFilePath()).absolutePath()));
    QCOMPARE(RolePassword::read(), QStringLiteral("s3nha com espaço"));
}

void RolePasswordTest::writeNarrowsAnExistingFile() {
    RolePassword::write(QStringLiteral("antiga"));
    QVERIFY(
        !r10::os::setSharing(RolePassword::settingFilePath(), r10::os::Sharing::ReadableByOthers).failed());
    // Proves that the widening took effect. Without it the check after the second write() would
    // pass even if write() left the sharing of an existing file alone.
    QVERIFY(sharedWithOthers());
    RolePassword::write(QStringLiteral("nova"));
    QVERIFY(!sharedWithOthers());
    QCOMPARE(RolePassword::read(), QStringLiteral("nova"));
}

void RolePasswordTest::sharedFileIsRefused_data() {
    QTest::addColumn<int>("groupBits"); // 0: readable by others as the system shares a file
    QTest::newRow("readable by others") << 0;
    // On Windows groupBits is therefore 0 in the one row there is, and the test goes through
    // setSharing() alone.
    if (QOperatingSystemVersion::currentType() != QOperatingSystemVersion::Windows)
        QTest::newRow("readable by the group alone") << int(QFile::ReadGroup);
}

void RolePasswordTest::sharedFileIsRefused() {
    QFETCH(int, groupBits);
    RolePassword::write(QStringLiteral("segredo"));
    const QString path = RolePassword::settingFilePath();
    if (groupBits != 0)
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::Permission(groupBits)));
    else
        QVERIFY(!r10::os::setSharing(path, r10::os::Sharing::ReadableByOthers).failed());
    try {
        // The refusal already comes from find(), as an exception; an empty result would look like
        // "nothing configured".
        RolePassword::find();
        QFAIL("a file others can read must be refused");
    } catch (const r10::Error& error) {
        QVERIFY2(error.message().contains(r10::os::ownerOnlyHint()), qPrintable(error.message()));
        QVERIFY2(!error.message().contains(QStringLiteral("segredo")),
                 "the message must not show the password");
    }
}

void RolePasswordTest::environmentComesFirst() {
    RolePassword::write(QStringLiteral("do arquivo"));
    qputenv(RolePassword::EnvironmentVariable, "do ambiente");
    QCOMPARE(RolePassword::read(), QStringLiteral("do ambiente"));
    // An empty variable counts as unset, so the file written above answers again.
    qputenv(RolePassword::EnvironmentVariable, "");
    QCOMPARE(RolePassword::read(), QStringLiteral("do arquivo"));
}

QTEST_GUILESS_MAIN(RolePasswordTest)
#include "tst_rolepassword.moc"
