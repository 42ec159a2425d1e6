#include "frame/ConnectionText.h"

#include "platform/core/Secret.h"
#include "platform/os/Console.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>

namespace r10::frame {

ConnectionText ConnectionText::parse(const char* text) {
    ConnectionText result;
    if (!text)
        return result;
    // A text that begins with the UTF-8 byte order mark (a file saved as "UTF-8 with BOM") says it
    // is UTF-8, whatever the system's code page.
    const QByteArrayView bytes(text);
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    // Decoded into a buffer of its own, sized at once: a conversion's buffers are let go as they
    // are, with the password in them.
    QStringDecoder decoder(utf8 ? QStringConverter::Utf8 : os::systemEncoding());
    QString decoded(bytes.size(), Qt::Uninitialized);
    decoded.truncate(decoder.appendToBuffer(decoded.data(), utf8 ? bytes.sliced(3) : bytes) -
                     decoded.constData());
    // Not trimmed(): that would be one more copy of the password.
    result.m_blank = std::all_of(decoded.cbegin(), decoded.cend(), [](QChar c) { return c.isSpace(); });
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = decoded.split(lineEnd);
    const auto wipeCopies = qScopeGuard([&decoded, &lines] {
        wipeSecret(decoded);
        for (QString& line : lines)
            wipeSecret(line);
    });
    for (const QString& line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0)
            result.m_lines.emplace_back(line.left(equals), line.mid(equals + 1));
    }
    return result;
}

ConnectionText::~ConnectionText() {
    for (auto& [key, value] : m_lines) {
        if (key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0)
            wipeSecret(value);
    }
}

QString ConnectionText::value(const QString& key) const {
    for (const auto& [lineKey, lineValue] : m_lines) {
        if (lineKey.compare(key, Qt::CaseInsensitive) == 0)
            return lineValue;
    }
    return {};
}

} // namespace r10::frame
