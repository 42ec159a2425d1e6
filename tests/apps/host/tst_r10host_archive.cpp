// r10host, run as the program it is: with --archive, a file that is not a report archive is refused
// with the reason on standard error and exit status 1, before any window opens and without
// loading the module; its help is in Portuguese.

#include "support/Program.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QOperatingSystemVersion>
#include <QProcessEnvironment>
#include <QTest>

class tst_R10hostArchive : public QObject {
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void endlessDeviceRefused();
    void helpInPortuguese_data();
    void helpInPortuguese();
    void withoutAScreenSaysSo();
    void missingConnectionFileInR10phsWords();
};

void tst_R10hostArchive::refused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("another kind of file")
        << QByteArray("%PDF-1.4\n") << QStringLiteral("não é um arquivo de relatório do R10");
    QTest::newRow("damaged archive") << QByteArray("R10ARQ\r\n") << QStringLiteral("está danificado");
    QTest::newRow("missing file") << QByteArray()
                                  << QStringLiteral("Não foi possível abrir o arquivo de relatório");
}

void tst_R10hostArchive::refused() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path =
        QDir(qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath()))
            .filePath(QStringLiteral("r10host-%1.r10arq").arg(QString::fromLatin1(QTest::currentDataTag())));
    QFile::remove(path);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A library that does not exist: the archive mode never loads it.
    const r10::test::ProgramRun run = r10::test::runProgram(
        QStringLiteral(R10HOST_PATH), {QStringLiteral("--archive"), path, QStringLiteral("--library"),
                                       QStringLiteral("/nonexistent/libr10.so")});

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

// Refused without reading: /dev/zero was read until the process aborted.
void tst_R10hostArchive::endlessDeviceRefused() {
    const r10::test::ProgramRun run =
        r10::test::runProgram(QStringLiteral(R10HOST_PATH),
                              {QStringLiteral("--archive"), r10::test::endlessDevice(),
                               QStringLiteral("--library"), QStringLiteral("/nonexistent/libr10.so")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("não é um arquivo comum")), qPrintable(run.err));
}

namespace {
// The environment of a console without a window system (on Windows the desktop is always there).
QProcessEnvironment withoutAScreen() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    return environment;
}
} // namespace

void tst_R10hostArchive::helpInPortuguese_data() {
    QTest::addColumn<bool>("screen");
    QTest::newRow("with a screen") << true;
    QTest::newRow("without a screen") << false;
}

// The host's own help is in Portuguese, as r10ph's is, Qt's lines included, and nothing else is said.
void tst_R10hostArchive::helpInPortuguese() {
    QFETCH(bool, screen);
    // Without the session's runtime folder, as on a root console: Qt's warning about it stays out.
    QProcessEnvironment environment = screen ? QProcessEnvironment::systemEnvironment() : withoutAScreen();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const r10::test::ProgramRun run =
        r10::test::runProgram(QStringLiteral(R10HOST_PATH), {QStringLiteral("--help")}, environment);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    for (const QString& text :
         {QStringLiteral("Carrega o módulo R10"), QStringLiteral("--connection <ARQUIVO>"),
          QStringLiteral("texto de conexão entregue ao DBSyncXE"), QStringLiteral("Mostra a ajuda")})
        QVERIFY2(run.out.contains(text), qPrintable(run.out));
    for (const QString& english :
         {QStringLiteral("Loads"), QStringLiteral("File with"), QStringLiteral("Usage")})
        QVERIFY2(!run.out.contains(english), qPrintable(run.out));
}

// Without a screen the host says why it cannot show its window, instead of Qt's abort.
void tst_R10hostArchive::withoutAScreenSaysSo() {
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("Windows always has a desktop");
    const r10::test::ProgramRun run = r10::test::runProgram(
        QStringLiteral(R10HOST_PATH), {QStringLiteral("--connection"), QStringLiteral("conexao.txt")},
        withoutAScreen());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("r10host: não há tela disponível")), qPrintable(run.err));
}

// A missing file is said as r10ph says it.
void tst_R10hostArchive::missingConnectionFileInR10phsWords() {
    const QString path = QDir(qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath()))
                             .filePath(QStringLiteral("nenhuma-pasta/conexao.txt"));
    const r10::test::ProgramRun run =
        r10::test::runProgram(QStringLiteral(R10HOST_PATH), {QStringLiteral("--connection"), path});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("r10host: Não foi possível ler o arquivo de conexão \"%1\": o "
                                             "arquivo ou a pasta não existe.")
                                  .arg(path)),
             qPrintable(run.err));
}

QTEST_GUILESS_MAIN(tst_R10hostArchive)
#include "tst_r10host_archive.moc"
