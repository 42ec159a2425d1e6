/*
 * Reads lines from standard input and writes bytes to standard output or error through the POSIX
 * descriptors. Input goes through the C library's buffered getchar(), with the terminal's echo
 * turned off around a hidden line. Output bypasses stdio: the device hands its UTF-8 bytes to
 * write() unchanged.
 */
#include "platform/os/Console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace r10::os {

namespace {

int descriptorOf(StandardStream stream) {
    switch (stream) {
    case StandardStream::Input:
        return STDIN_FILENO;
    case StandardStream::Output:
        return STDOUT_FILENO;
    case StandardStream::Error:
        break;
    }
    return STDERR_FILENO;
}

} // namespace

bool isTerminal(StandardStream stream) {
    return isatty(descriptorOf(stream)) == 1;
}

std::optional<QString> readLine(bool hidden) {
    // Echo exists on a terminal only; hidden input from a file or pipe is read like any other.
    const bool silence = hidden && isTerminal(StandardStream::Input);
    termios saved{};
    if (silence && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string line;
    int c = std::getchar();
    // Only an end before the first character counts as the end of input: a last line "abc" without
    // a line end is returned, and the next call gives nullopt.
    const bool ended = c == EOF;
    for (; c != EOF && c != '\n'; c = std::getchar())
        line.push_back(static_cast<char>(c));
    if (silence)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    if (ended)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
}

struct ConsoleDevice::Sink {
    int descriptor;
};

ConsoleDevice::ConsoleDevice(StandardStream stream)
    : m_sink(new Sink{descriptorOf(stream)}) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

ConsoleDevice::~ConsoleDevice() {
    delete m_sink;
}

qint64 ConsoleDevice::writeData(const char* data, qint64 length) {
    qint64 written = 0;
    while (written < length) {
        const ssize_t step =
            ::write(m_sink->descriptor, data + written, static_cast<size_t>(length - written));
        // A signal interrupted the call before any byte was written, so the same part is tried
        // again.
        if (step < 0 && errno == EINTR)
            continue;
        // Reports what did go out: a failure after 6 of 10 bytes returns 6, a failure at the start
        // returns -1.
        if (step <= 0)
            return written > 0 ? written : -1;
        written += step;
    }
    return written;
}

QStringConverter::Encoding systemEncoding() {
    // Qt 6 reads the local 8-bit encoding of a POSIX system as UTF-8 whatever the locale says.
    return QStringConverter::Utf8;
}

} // namespace r10::os
