#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace r10::test {

// What a program run as a separate process left: its exit code (-1 when it crashed or did not end
// within five minutes) and its standard output and error as UTF-8 text.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs program with arguments, in environment (the test's own when empty), and waits for it.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment = {});

} // namespace r10::test
