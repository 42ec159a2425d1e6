#include "reports/ph_register/AnomaliasText.h"

namespace r10::ph {

namespace {

constexpr QChar Delimiter = QLatin1Char(',');
constexpr QChar Quote = QLatin1Char('"');

// Reads the text between a pair of quotes from i (at the opening quote) and leaves i after the
// closing one; an unclosed quote runs to the end.
QString quotedItem(const QString& text, qsizetype& i) {
    QString item;
    for (++i; i < text.size(); ++i) {
        if (text.at(i) == Quote) {
            if (i + 1 < text.size() && text.at(i + 1) == Quote) {
                ++i;
            } else {
                ++i;
                break;
            }
        }
        item += text.at(i);
    }
    return item;
}

} // namespace

QStringList AnomaliasText::split(const QString& input) {
    // A NUL ends the text, as it ends the database's character data.
    const qsizetype nul = input.indexOf(QChar(0));
    const QString text = nul < 0 ? input : input.left(nul);
    const auto skipBlanks = [&text](qsizetype& i) {
        while (i < text.size() && isBlank(text.at(i)))
            ++i;
    };
    QStringList items;
    qsizetype i = 0;
    skipBlanks(i);
    while (i < text.size()) {
        if (text.at(i) == Quote) {
            items << quotedItem(text, i);
        } else {
            const qsizetype start = i;
            while (i < text.size() && !isBlank(text.at(i)) && text.at(i) != Delimiter)
                ++i;
            items << text.mid(start, i - start);
        }
        skipBlanks(i);
        if (i < text.size() && text.at(i) == Delimiter) {
            if (i + 1 == text.size())
                items << QString();
            ++i;
            skipBlanks(i);
        }
    }
    return items;
}

QString AnomaliasText::trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace r10::ph
