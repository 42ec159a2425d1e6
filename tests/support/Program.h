#pragma once

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace r10::test {

// What a program run as a separate process left: its exit code (-1 when it crashed or did not end
// within five minutes) and its standard output and error as text: decoded from the system's
// encoding (UTF-8; the ANSI code page on Windows), Windows' CR LF read as one line end
// (tst_console checks the very bytes).
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs program with arguments, in environment (the test's own when empty), with input as its
// standard input, and waits for it.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment = {}, const QByteArray& input = {});

} // namespace r10::test

// Skips the running test function when the tool (poppler's pdfinfo, pdftotext, …) is not on the
// system: the Windows build has none, and the Linux side checks the PDF files it writes
// (tst_windows_outputs).
#define R10_REQUIRE_TOOL(tool)                                                                               \
    do {                                                                                                     \
        if (QStandardPaths::findExecutable(QStringLiteral(tool)).isEmpty())                                  \
            QSKIP(tool " is not on this system: the Linux side checks these files (tst_windows_outputs)");   \
    } while (false)
