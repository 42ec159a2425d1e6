#include "frame/ConnectionText.h"

#include <QRegularExpression>

namespace r10::frame {

ConnectionText ConnectionText::parse(const char* text) {
    ConnectionText result;
    if (!text)
        return result;
    // A text that begins with the UTF-8 byte order mark (a file saved as "UTF-8 with BOM") says it
    // is UTF-8, whatever the system's code page.
    const QByteArrayView bytes(text);
    const QString decoded =
        bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.sliced(3)) : QString::fromLocal8Bit(bytes);
    result.m_blank = decoded.trimmed().isEmpty();
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = decoded.split(lineEnd);
    for (const QString& line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0)
            result.m_lines.emplace_back(line.left(equals), line.mid(equals + 1));
    }
    return result;
}

QString ConnectionText::value(const QString& key) const {
    for (const auto& [lineKey, lineValue] : m_lines) {
        if (lineKey.compare(key, Qt::CaseInsensitive) == 0)
            return lineValue;
    }
    return {};
}

} // namespace r10::frame
