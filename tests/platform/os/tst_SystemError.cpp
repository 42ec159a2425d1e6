// A failed system call in the words the user reads, whichever system reported it.

#include "platform/os/SystemError.h"

#include <QFile>
#include <QTest>

#include <cerrno>

using r10::os::SystemError;

class tst_SystemError : public QObject {
    Q_OBJECT

private slots:
    void textOfAFailure_data();
    void textOfAFailure();
    void lastFailureOfTheSystemsOwnCalls();
};

void tst_SystemError::textOfAFailure_data() {
    QTest::addColumn<SystemError>("error");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("text");
    QTest::newRow("disk full, in the system's terms")
        << SystemError::diskFull() << QString() << QStringLiteral("não há espaço livre no disco");
    QTest::newRow("disk full, from the C library")
        << SystemError::fromErrno(ENOSPC) << QString() << QStringLiteral("não há espaço livre no disco");
    QTest::newRow("no such file") << SystemError::fromErrno(ENOENT) << QStringLiteral("No such file")
                                  << QStringLiteral("o arquivo ou a pasta não existe");
    QTest::newRow("unnamed cause: the caller's text")
        << SystemError::fromErrno(EDOM) << QStringLiteral("texto do Qt") << QStringLiteral("texto do Qt");
    QTest::newRow("no failure") << SystemError() << QString() << QStringLiteral("erro desconhecido");
}

void tst_SystemError::textOfAFailure() {
    QFETCH(SystemError, error);
    QFETCH(QString, fallback);
    QFETCH(QString, text);
    QCOMPARE(error.text(fallback), text);
}

// What Qt's own file calls leave behind (errno, or GetLastError() on Windows) is read back as the
// same cause on every system.
void tst_SystemError::lastFailureOfTheSystemsOwnCalls() {
    SystemError::clearLast();
    QVERIFY(!SystemError::last().failed());
    QFile missing(QStringLiteral("/r10-nenhuma-pasta/nenhum-arquivo.txt"));
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    const SystemError error = SystemError::last();
    QVERIFY(error.failed());
    QCOMPARE(error.cause(), SystemError::Cause::NotFound);
    QCOMPARE(SystemError::diskFull().cause(), SystemError::Cause::DiskFull);
    // A short write that the system gave no reason for still fails, as an input/output error.
    SystemError::clearLast();
    QCOMPARE(SystemError::lastOrIoError().cause(), SystemError::Cause::DeviceError);
}

QTEST_GUILESS_MAIN(tst_SystemError)
#include "tst_SystemError.moc"
