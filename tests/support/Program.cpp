/*
 * Runs a child process to its end, blocking the caller, and packs its end state and captured
 * output into one value.
 */
#include "support/Program.h"

#include <QProcess>

namespace r10::test {

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment) {
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A program that fails to start also ends up here; on a timeout, the QProcess destructor kills
    // the child.
    if (!process.waitForFinished(300000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace r10::test
