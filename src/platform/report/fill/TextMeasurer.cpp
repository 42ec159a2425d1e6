/*
 * Turns a text and a style into placed lines in millimetres. layout() gets the lines from
 * breakLines(), cuts them with elided() where neither wrapping nor auto-size applies, then sets
 * the rectangle and gives each line its baseline. The methods that need font metrics reach them
 * through entry(), which keeps one FontEntry per font with its metrics and the results already
 * worked out. Metrics work in font units, so widths are converted by ReportFont::kMmPerUnit on the
 * way in and out.
 */
#include "platform/report/fill/TextMeasurer.h"

#include "platform/report/page/ReportFont.h"

namespace r10::report {

struct TextMeasurer::FontEntry {
    explicit FontEntry(const QFont& font)
        : metrics(font)
        , ascentMm(metrics.ascent() * ReportFont::kMmPerUnit)
        , lineHeightMm(metrics.height() * ReportFont::kMmPerUnit) {}
    // Must stay declared before the two values below: members are initialised in declaration order
    // and both are computed from it.
    QFontMetricsF metrics;
    qreal ascentMm;
    qreal lineHeightMm;
    QHash<QString, qreal> widths;
    // Wrapped and cut texts by width in micrometres and text: a status text recurs on many rows.
    QHash<QPair<int, QString>, QStringList> wrapped;
    QHash<QPair<int, QString>, QString> elided;
};

TextMeasurer::TextMeasurer() = default;
TextMeasurer::~TextMeasurer() = default;

// Hashes the same four fields that operator== compares, so equal keys land together; a field added
// to one must be added to the other.
size_t qHash(const TextMeasurer::FontKey& key, size_t seed) {
    return qHashMulti(seed, key.family, key.sizeUnits, key.bold, key.italic);
}

TextMeasurer::FontEntry& TextMeasurer::entry(const TextStyle& style) {
    // The size is rounded to whole font units, so sizes that differ by less can share an entry.
    // Alignment is left out because it does not affect the metrics.
    const FontKey key{style.family, qRound(style.sizePt * ReportFont::kUnitsPerPt), style.bold, style.italic};
    auto it = m_fonts.find(key);
    if (it == m_fonts.end())
        it = m_fonts.insert(key, std::make_shared<FontEntry>(ReportFont::font(style)));
    // The entry lives behind a shared_ptr, so the reference stays good when m_fonts grows and
    // moves its contents.
    return **it;
}

qreal TextMeasurer::widthMm(const QString& text, const TextStyle& style) {
    FontEntry& font = entry(style);
    auto it = font.widths.constFind(text);
    if (it != font.widths.constEnd())
        return *it;
    const qreal width = font.metrics.horizontalAdvance(text) * ReportFont::kMmPerUnit;
    font.widths.insert(text, width);
    // Counts cache misses of this method only; the trial measurements in breakLines() do not pass
    // through here.
    ++m_measuredWidths;
    return width;
}

qreal TextMeasurer::ascentMm(const TextStyle& style) {
    return entry(style).ascentMm;
}

qreal TextMeasurer::lineHeightMm(const TextStyle& style) {
    return entry(style).lineHeightMm;
}

QStringList TextMeasurer::breakLines(const QString& text, const TextStyle& style, qreal widthMm, bool wrap) {
    if (!wrap)
        return text.split(QLatin1Char('\n'));
    FontEntry& font = entry(style);
    // The key holds the width in whole micrometres, 50.2 mm as 50200, because the same text breaks
    // differently at another width.
    const QPair<int, QString> key(qRound(widthMm * 1000), text);
    const auto cached = font.wrapped.constFind(key);
    if (cached != font.wrapped.constEnd())
        return *cached;
    const QFontMetricsF& metrics = font.metrics;
    const qreal limit = widthMm / ReportFont::kMmPerUnit;
    const auto fits = [&](const QString& candidate) { return metrics.horizontalAdvance(candidate) <= limit; };
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        // Skipping empty parts drops leading spaces and reduces a run of spaces to the single one
        // put back between words.
        for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            // The word does not fit behind the open line, so that line is closed and the word
            // starts a new one, even if it must then be cut itself.
            if (!line.isEmpty())
                lines << line;
            // A word wider than the whole line is cut where it must be, at a character boundary.
            while (!fits(word) && word.size() > 1) {
                // Each piece takes at least one character, so the word shrinks and the loop ends
                // even when the width holds none.
                int cut = 1;
                while (cut < word.size() && fits(word.left(cut + 1)))
                    ++cut;
                if (word.at(cut - 1).isHighSurrogate() && cut > 1)
                    --cut;
                lines << word.left(cut);
                word = word.mid(cut);
            }
            // What is left of the word stays open, so the next words can still join it on the same
            // line.
            line = word;
        }
        // Added even when empty: "a\n\nb" keeps its blank middle line, and an empty text gives one
        // empty line.
        lines << line;
    }
    font.wrapped.insert(key, lines);
    return lines;
}

QString TextMeasurer::elided(const QString& line, const TextStyle& style, qreal maxWidthMm) {
    // Widths are given to the micrometre; a text that fits but for rounding is left whole.
    if (widthMm(line, style) <= maxWidthMm + 0.0005)
        return line;
    FontEntry& font = entry(style);
    const QPair<int, QString> key(qRound(maxWidthMm * 1000), line);
    auto it = font.elided.constFind(key);
    if (it == font.elided.constEnd())
        it = font.elided.insert(
            key, font.metrics.elidedText(line, Qt::ElideRight, maxWidthMm / ReportFont::kMmPerUnit));
    return *it;
}

TextElement TextMeasurer::layout(const QString& text, const TextStyle& style, const QRectF& rectMm,
                                 bool wordWrap, bool autoSize) {
    TextElement element;
    element.style = style;
    // Auto-size wins over wrapping: the width is then to follow the text, so only '\n' breaks it.
    QStringList lines = breakLines(text, style, rectMm.width(), wordWrap && !autoSize);
    if (!wordWrap && !autoSize) {
        for (QString& line : lines)
            line = elided(line, style, rectMm.width());
    }
    element.text = lines.join(QLatin1Char('\n'));
    QRectF rect = rectMm;
    std::vector<qreal> widths;
    widths.reserve(static_cast<size_t>(lines.size()));
    qreal widest = 0.0;
    for (const QString& line : lines) {
        widths.push_back(widthMm(line, style));
        widest = std::max(widest, widths.back());
    }
    // The edge named by the alignment stays put: right-aligned text 30 mm wide in a rectangle
    // ending at 100 mm moves the left edge to 70 mm.
    if (autoSize) {
        if (style.alignment & Qt::AlignRight)
            rect.setLeft(rect.right() - widest);
        else if (style.alignment & Qt::AlignHCenter)
            rect = QRectF(rect.center().x() - widest / 2, rect.top(), widest, rect.height());
        else
            rect.setWidth(widest);
    }
    const qreal lineHeight = lineHeightMm(style);
    if (wordWrap)
        rect.setHeight(std::max(rect.height(), lineHeight * static_cast<qreal>(lines.size())));
    const qreal ascent = ascentMm(style);
    // Runs after the rectangle is final, since x is taken from its edges. With top 20, ascent 3
    // and line height 4, the third line has its baseline at 20 + 3 + 2 * 4 = 31 mm.
    for (int i = 0; i < lines.size(); ++i) {
        const qreal width = widths.at(static_cast<size_t>(i));
        qreal x = rect.left();
        if (style.alignment & Qt::AlignRight)
            x = rect.right() - width;
        else if (style.alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - width) / 2;
        element.lines.push_back({lines.at(i), QPointF(x, rect.top() + ascent + i * lineHeight)});
    }
    element.rectMm = rect;
    return element;
}

} // namespace r10::report
