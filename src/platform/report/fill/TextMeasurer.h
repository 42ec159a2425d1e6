#pragma once

#include "platform/report/page/TextElement.h"
#include "platform/report/page/TextStyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QStringList>

#include <memory>

namespace r10::report {

// Measures, breaks and places texts with the fonts the renderers draw (ReportFont), in mm.
// Metrics are cached per font and widths per (font, text), since a report repeats the same
// texts on every row and page.
class TextMeasurer {
public:
    TextMeasurer();
    ~TextMeasurer();

    qreal widthMm(const QString& text, const TextStyle& style);
    // Distance from the top of a line to its baseline, and from one baseline to the next.
    qreal ascentMm(const TextStyle& style);
    qreal lineHeightMm(const TextStyle& style);

    // Lines of text within widthMm: at spaces, at '\n', and inside a word that is wider than
    // the whole line. Without wrapping only '\n' breaks.
    QStringList breakLines(const QString& text, const TextStyle& style, qreal widthMm, bool wrap);

    // Places text in rectMm (mm): lines from the top, aligned by style. With wordWrap the height
    // grows to hold every line (never shrinks); with autoSize the width follows the widest line,
    // the aligned edge (left, right or centre) staying where it was. With neither, a line wider
    // than the rectangle is cut to its width and ends with "…", so it never draws over a neighbour;
    // the element then holds the text as printed.
    TextElement layout(const QString& text, const TextStyle& style, const QRectF& rectMm, bool wordWrap,
                       bool autoSize);

    // How many widths were measured rather than found in the cache, since construction.
    qsizetype measuredWidths() const { return m_measuredWidths; }

    struct FontKey {
        QString family;
        int sizeUnits;
        bool bold;
        bool italic;
        bool operator==(const FontKey& other) const {
            return family == other.family && sizeUnits == other.sizeUnits && bold == other.bold &&
                   italic == other.italic;
        }
    };

private:
    struct FontEntry;
    // The line cut to maxWidthMm, ending with "…"; the line itself when it fits.
    QString elided(const QString& line, const TextStyle& style, qreal maxWidthMm);
    FontEntry& entry(const TextStyle& style);

    QHash<FontKey, std::shared_ptr<FontEntry>> m_fonts;
    qsizetype m_measuredWidths = 0;
};

size_t qHash(const TextMeasurer::FontKey& key, size_t seed = 0);

} // namespace r10::report
