#pragma once

#include <QIODevice>
#include <QString>
#include <QStringConverter>

#include <optional>

namespace r10::os {

enum class StandardStream { Input, Output, Error };

// Whether the stream is a terminal (a Windows console) rather than a file or a pipe.
bool isTerminal(StandardStream stream);

// The system's 8-bit text encoding, as QString::fromLocal8Bit reads it, for a decoder that writes
// into a buffer of the caller's: UTF-8 (Qt's on POSIX systems), the ANSI code page on Windows.
QStringConverter::Encoding systemEncoding();

// One line of standard input without its line end, nullopt at the end of the input. A terminal
// does not show what is typed when hidden is set. The text is decoded from the system's encoding
// (UTF-8; the ANSI code page on Windows) unless a Windows console hands it over as it was typed.
std::optional<QString> readLine(bool hidden);

// Standard output or error as a device for a QTextStream that writes UTF-8 to it. A terminal shows
// every letter (a Windows console gets the text as UTF-16); a file or pipe gets the text in the
// system's encoding, on Windows with CR LF line ends as Windows programs write them.
class ConsoleDevice : public QIODevice {
public:
    explicit ConsoleDevice(StandardStream stream);
    ~ConsoleDevice() override;
    ConsoleDevice(const ConsoleDevice&) = delete;
    ConsoleDevice& operator=(const ConsoleDevice&) = delete;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    struct Sink; // the system's part
    Sink* m_sink;
};

// Writes text and a line end to standard error at once, as ConsoleDevice would: for the one-line
// messages of programs and of the module that have no stream of their own.
void writeErrorLine(const QString& text);

} // namespace r10::os
