/*
 * Reads lines and writes text through the Windows standard handles, choosing a path by whether the
 * handle is a console. A console is read and written as UTF-16. For a file or pipe, bytes are
 * converted from and to the system's encoding, and written lines end in CR LF. The device takes
 * UTF-8 in both cases and decodes it first, keeping the decoder's state from one write to the
 * next.
 */
#include "platform/os/Console.h"

#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>

#include <windows.h>

#include <algorithm>
#include <string>

namespace r10::os {

namespace {

HANDLE handleOf(StandardStream stream) {
    switch (stream) {
    case StandardStream::Input:
        return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::Output:
        return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::Error:
        break;
    }
    return GetStdHandle(STD_ERROR_HANDLE);
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE on
    // failure. GetConsoleMode succeeds for console handles only, which tells them from files and
    // pipes.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool writeAll(HANDLE handle, const char* data, qint64 length) {
    while (length > 0) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so a qint64 length goes out in steps of at most 1 MiB:
        // 2.5 MiB takes steps of 1, 1 and 0.5.
        const DWORD step = static_cast<DWORD>(std::min<qint64>(length, 1 << 20));
        // A write that succeeds with nothing written ends the loop too, which would otherwise
        // never finish.
        if (!WriteFile(handle, data, step, &written, nullptr) || written == 0)
            return false;
        data += written;
        length -= written;
    }
    return true;
}

bool writeConsole(HANDLE handle, const QString& text) {
    const auto* data = reinterpret_cast<const wchar_t*>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        DWORD written = 0;
        // Counted in UTF-16 units, not bytes: 20000 units go out as 8192, 8192 and 3616.
        const DWORD step = static_cast<DWORD>(std::min<qsizetype>(left, 8192));
        if (!WriteConsoleW(handle, data, step, &written, nullptr) || written == 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

std::optional<QString> readConsoleLine(HANDLE input, bool hidden) {
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    if (hidden)
        SetConsoleMode(input, (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT);
    // Puts the console's mode back on every way out, the early return at the end of input
    // included.
    const auto restore = qScopeGuard([&] {
        if (hidden)
            SetConsoleMode(input, mode);
    });
    std::wstring line;
    wchar_t c = 0;
    DWORD read = 0;
    // Tells an empty line, which returns an empty string, from the end of input, which returns
    // nullopt.
    bool any = false;
    while (ReadConsoleW(input, &c, 1, &read, nullptr) && read == 1) {
        any = true;
        if (c == L'\n')
            break;
        line.push_back(c);
    }
    if (!any)
        return std::nullopt;
    if (!line.empty() && line.back() == L'\r')
        line.pop_back();
    return QString::fromStdWString(line);
}

std::optional<QString> readFileLine(HANDLE input) {
    QByteArray line;
    char c = 0;
    DWORD read = 0;
    bool any = false;
    // One byte at a time, so nothing past the line end is taken from the handle and the next call
    // starts there. A successful read of 0 bytes is the end of the file.
    while (ReadFile(input, &c, 1, &read, nullptr) && read == 1) {
        any = true;
        if (c == '\n')
            break;
        line.append(c);
    }
    if (!any)
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    // Decoded as a whole line, so a character of several bytes is never split.
    return QString::fromLocal8Bit(line);
}

} // namespace

bool isTerminal(StandardStream stream) {
    return isConsole(handleOf(stream));
}

std::optional<QString> readLine(bool hidden) {
    const HANDLE input = handleOf(StandardStream::Input);
    return isConsole(input) ? readConsoleLine(input, hidden) : readFileLine(input);
}

struct ConsoleDevice::Sink {
    HANDLE handle;
    bool console;
    // What a write left of a character split between two writes waits here for the rest.
    QStringDecoder fromUtf8{QStringDecoder::Utf8};
    QStringEncoder toSystem{QStringEncoder::System};
};

ConsoleDevice::ConsoleDevice(StandardStream stream)
    : m_sink(new Sink{handleOf(stream), isConsole(handleOf(stream))}) {
    // QIODevice refuses writes to a device that is not open, so the constructor opens it.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

ConsoleDevice::~ConsoleDevice() {
    delete m_sink;
}

qint64 ConsoleDevice::writeData(const char* data, qint64 length) {
    // An "é" split as C3 and A9 gives no text on the first write, which still succeeds, and the
    // whole letter on the second.
    QString text = m_sink->fromUtf8.decode(QByteArrayView(data, length));
    if (m_sink->console)
        return writeConsole(m_sink->handle, text) ? length : -1;
    QString lines;
    lines.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A bare LF gains a CR, while a CR LF already in the text stays as it is: "a\nb\r\n"
        // becomes "a\r\nb\r\n".
        if (text.at(i) == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            lines.append(QLatin1Char('\r'));
        lines.append(text.at(i));
    }
    const QByteArray bytes = m_sink->toSystem.encode(lines);
    // The result counts the caller's UTF-8 bytes, not the converted ones, whose number can differ.
    return writeAll(m_sink->handle, bytes.constData(), bytes.size()) ? length : -1;
}

QStringConverter::Encoding systemEncoding() {
    return QStringConverter::System;
}

} // namespace r10::os
