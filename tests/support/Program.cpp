/*
 * Runs one child process to its end and turns its exit status and captured bytes into a
 * ProgramRun, both streams through the same decoding.
 */
#include "support/Program.h"

#include <QProcess>
#include <QStringDecoder>

namespace r10::test {

namespace {

// The programs write the system's encoding (os::ConsoleDevice), and on Windows CR LF line ends.
QString textOf(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::System);
    QString text = decoder.decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment, const QByteArray& input) {
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input);
    // Gives the child its end of input; a program that reads to the end would otherwise wait until
    // the time limit.
    process.closeWriteChannel();
    // A failed start lands here too; after a timeout the QProcess destructor kills the child.
    if (!process.waitForFinished(300000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            textOf(process.readAllStandardOutput()), textOf(process.readAllStandardError())};
}

} // namespace r10::test
