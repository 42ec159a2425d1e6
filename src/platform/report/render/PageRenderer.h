#pragma once

#include "platform/report/page/Page.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QTransform>

#include <vector>

class QPainter;

namespace r10::report {

// Draws a page model on any paint device: screen, PNG, PDF and printer differ only in the
// painter handed in. The renderer never measures or breaks text; it draws what the layout placed.
//
// A renderer keeps the glyphs of the lines it has drawn, one set per font and text, so that a
// line printed again (a label, a status, a number that recurs on every page) is not shaped
// again. Keep one renderer for all the pages of one output, used by one thread at a time;
// render() is for a single page.
class PageRenderer {
public:
    // Draws the page's elements in order. The painter's transform must map mm (from the page's
    // top-left corner) to device units, e.g. mmToDevice(dpi); it is restored on return. The
    // paper itself is not painted: a caller that wants a white page fills it first.
    void draw(const Page& page, QPainter& painter);

    // draw() with a renderer of its own, for one page.
    static void render(const Page& page, QPainter& painter);

    // Transform from mm to device pixels at dpi pixels per inch.
    static QTransform mmToDevice(qreal dpi);

    // Lines kept over all fonts at most; beyond them the sets start again, so memory stays
    // bounded on reports of any size.
    static constexpr qsizetype kMaxKeptLines = 20000;
    // Lines shaped so far (found in none of the sets kept).
    qsizetype shapedLines() const { return m_shapedLines; }

private:
    // The glyphs of the lines drawn in one font, by text; glyph positions start at the line's
    // baseline, in font units.
    struct FontGlyphs {
        QString family;
        int sizeUnits;
        bool bold;
        bool italic;
        QFont font;
        QHash<QString, QList<QGlyphRun>> lines;
    };
    void drawText(const TextElement& text, QPainter& painter);
    const QList<QGlyphRun>& glyphs(const QString& line, const TextStyle& style);
    FontGlyphs& fontGlyphs(const TextStyle& style);

    std::vector<FontGlyphs> m_fonts;
    size_t m_lastFont = 0;
    qsizetype m_keptLines = 0;
    qsizetype m_shapedLines = 0;
};

} // namespace r10::report
