// Standard streams as a user's terminal or another program reads them: redirected, the text comes
// in the system's encoding (UTF-8; the ANSI code page on Windows, with CR LF line ends), accented
// letters included; lines read from redirected input come back as they were written.

#include "platform/os/Console.h"

#include <QCoreApplication>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QStringEncoder>
#include <QTest>

namespace {

constexpr char ChildVariable[] = "R10_CONSOLE_CHILD";

// What the child writes: a sentence in Portuguese with a line end inside and one at the end.
QString sample() {
    return QStringLiteral("Relatório de pH: câmara 1\nAção concluída");
}

QByteArray inSystemEncoding(QString text) {
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QStringEncoder encoder(QStringEncoder::System);
    return encoder.encode(text);
}

// The child's part, run in a process of its own so that its streams are pipes.
int runChild() {
    r10::os::ConsoleDevice output(r10::os::StandardStream::Output);
    output.write((sample() + QLatin1Char('\n')).toUtf8());
    r10::os::writeErrorLine(sample());
    // Echoes the lines it reads, hidden or not, and how the input ended.
    while (const auto line = r10::os::readLine(true))
        output.write((QStringLiteral("[") + *line + QStringLiteral("]\n")).toUtf8());
    output.write(QByteArrayLiteral("fim\n"));
    return r10::os::isTerminal(r10::os::StandardStream::Input) ? 1 : 0;
}

} // namespace

class tst_Console : public QObject {
    Q_OBJECT

private slots:
    void redirectedStreamsKeepEveryLetter();
};

void tst_Console::redirectedStreamsKeepEveryLetter() {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted());
    child.write(inSystemEncoding(QStringLiteral("senha çã\nsegunda linha")));
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0); // a pipe is no terminal
    QCOMPARE(child.readAllStandardError(), inSystemEncoding(sample() + QLatin1Char('\n')));
    QCOMPARE(child.readAllStandardOutput(),
             inSystemEncoding(sample() + QStringLiteral("\n[senha çã]\n[segunda linha]\nfim\n")));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(ChildVariable))
        return runChild();
    QCoreApplication application(argc, argv);
    tst_Console test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Console.moc"
