#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace r10::frame {

// The connection parameter text the host hands to DBSyncXE: key=value lines such as
// "SERVER NAME=...", "USER NAME=...", "PASSWORD=...", "DEFAULT COMPANY=...".
//
// The text is 8-bit in the system's ANSI code page; it is read as Latin-1, which agrees with
// Windows-1252 everywhere but in 0x80-0x9F. Lines end at CR LF, CR or LF. The key is everything
// before the first "=", the value everything after it; neither is trimmed. Lines without "=" are
// ignored.
class ConnectionText {
public:
    // A null text reads as an empty one.
    static ConnectionText parse(const char* text);

    // The value of the first line whose key matches without regard to letter case; empty when no
    // line has the key.
    QString value(const QString& key) const;

private:
    std::vector<std::pair<QString, QString>> m_lines;
};

} // namespace r10::frame
