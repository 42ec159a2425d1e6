#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace r10::test {

// What a program run by a test said and how it ended.
struct ProgramRun {
    int exitCode = -1; // -1 when it did not start, crashed or ran over the time limit
    QString out;
    QString err;
};

// Runs a program to its end (at most ten minutes) and collects its output as UTF-8.
inline ProgramRun runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace r10::test
