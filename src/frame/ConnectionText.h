#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace r10::frame {

// The connection parameter text the host hands to DBSyncXE: key=value lines such as
// "SERVER NAME=...", "USER NAME=...", "PASSWORD=...", "DEFAULT COMPANY=...".
//
// The text is 8-bit in the system's own encoding (QString::fromLocal8Bit: the ANSI code page on
// Windows, UTF-8 on Linux), so that a password or a path with accents reaches the database as the
// user typed it; a text that begins with the UTF-8 byte order mark is UTF-8 (the mark is skipped).
// Lines end at CR LF, CR or LF. The key
// is everything before the first "=", the value everything after it; neither is trimmed. Lines
// without "=" are ignored.
//
// The text holds the user's password: what parsing copies of it is wiped once used, and the
// "PASSWORD" value as the object goes (with every copy of it that shares its characters).
class ConnectionText {
public:
    // A null text reads as an empty one.
    static ConnectionText parse(const char* text);

    ConnectionText() = default;
    ~ConnectionText();
    ConnectionText(ConnectionText&& other) noexcept = default;
    ConnectionText& operator=(ConnectionText&& other) noexcept = default;
    ConnectionText(const ConnectionText&) = delete;
    ConnectionText& operator=(const ConnectionText&) = delete;

    // Whether the text held nothing but blanks.
    bool isEmpty() const { return m_blank; }

    // The value of the first line whose key matches without regard to letter case; empty when no
    // line has the key.
    QString value(const QString& key) const;

private:
    std::vector<std::pair<QString, QString>> m_lines;
    bool m_blank = true;
};

} // namespace r10::frame
