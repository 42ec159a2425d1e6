#include "platform/report/render/PageRenderer.h"

#include "platform/report/page/ReportFont.h"

#include <QPainter>
#include <QScopeGuard>
#include <QTextLayout>

#include <cmath>

namespace r10::report {

namespace {

// The page is drawn in font units: texts are resolved at a fixed pixel size and drawn under a
// scale of ReportFont::kMmPerUnit (so glyph advances are what the layout measured), and one
// transform for the whole page spares a transform per line of text.
constexpr qreal kUnitsPerMm = 1.0 / ReportFont::kMmPerUnit;

QRectF toUnits(const QRectF& mm) {
    return {mm.topLeft() * kUnitsPerMm, mm.size() * kUnitsPerMm};
}

int sizeUnits(const TextStyle& style) {
    return std::max(1, static_cast<int>(std::lround(style.sizePt * ReportFont::kUnitsPerPt)));
}

// The glyphs of one line as the painter would shape them, positioned from the baseline's start.
QList<QGlyphRun> shape(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    QList<QGlyphRun> runs = line.glyphRuns();
    const QPointF baseline(line.x(), line.y() + line.ascent());
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position -= baseline;
        run.setPositions(positions);
    }
    return runs;
}

// Pen and brush change only when they differ: every change costs the PDF writer a new graphics
// state in the page's content.
void setPen(QPainter& painter, const QPen& pen) {
    if (painter.pen() != pen)
        painter.setPen(pen);
}

void setBrush(QPainter& painter, const QBrush& brush) {
    if (painter.brush() != brush)
        painter.setBrush(brush);
}

// Text is drawn with the pen's colour.
void setPenColor(QPainter& painter, const QColor& color) {
    const QPen& pen = painter.pen();
    if (pen.style() == Qt::NoPen || pen.color() != color)
        painter.setPen(color);
}

void drawBox(const BoxElement& box, QPainter& painter) {
    if (!box.fill && !box.stroke)
        return;
    // Fill and outline in one operation, the outline over the fill as when drawn one after the other.
    setBrush(painter, box.fill ? QBrush(*box.fill) : QBrush(Qt::NoBrush));
    setPen(painter, box.stroke ? QPen(*box.stroke, box.strokeWidthMm * kUnitsPerMm, Qt::SolidLine,
                                      Qt::SquareCap, Qt::MiterJoin)
                               : QPen(Qt::NoPen));
    painter.drawRect(toUnits(box.rectMm));
}

void drawLine(const LineElement& line, QPainter& painter) {
    setPen(painter, QPen(line.color, line.widthMm * kUnitsPerMm, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QLineF(line.lineMm.p1() * kUnitsPerMm, line.lineMm.p2() * kUnitsPerMm));
}

void drawImage(const ImageElement& image, QPainter& painter) {
    if (!image.image.isNull())
        painter.drawImage(toUnits(image.rectMm), image.image);
}

} // namespace

PageRenderer::FontGlyphs& PageRenderer::fontGlyphs(const TextStyle& style) {
    const int size = sizeUnits(style);
    const auto matches = [&](const FontGlyphs& font) {
        return font.sizeUnits == size && font.bold == style.bold && font.italic == style.italic &&
               font.family == style.family;
    };
    // Consecutive texts mostly share their font.
    if (m_lastFont < m_fonts.size() && matches(m_fonts[m_lastFont]))
        return m_fonts[m_lastFont];
    for (m_lastFont = 0; m_lastFont < m_fonts.size(); ++m_lastFont) {
        if (matches(m_fonts[m_lastFont]))
            return m_fonts[m_lastFont];
    }
    m_fonts.push_back({style.family, size, style.bold, style.italic, ReportFont::font(style), {}});
    return m_fonts.back();
}

const QList<QGlyphRun>& PageRenderer::glyphs(const QString& line, const TextStyle& style) {
    FontGlyphs* font = &fontGlyphs(style);
    auto it = font->lines.constFind(line);
    if (it != font->lines.constEnd())
        return *it;
    if (m_keptLines >= kMaxKeptLines) {
        for (FontGlyphs& each : m_fonts)
            each.lines.clear();
        m_keptLines = 0;
    }
    ++m_keptLines;
    ++m_shapedLines;
    return *font->lines.insert(line, shape(line, font->font));
}

void PageRenderer::drawText(const TextElement& text, QPainter& painter) {
    setPenColor(painter, text.style.color);
    for (const TextLine& line : text.lines) {
        const QPointF origin = line.baselineMm * kUnitsPerMm;
        for (const QGlyphRun& run : glyphs(line.text, text.style))
            painter.drawGlyphRun(origin, run);
    }
}

void PageRenderer::draw(const Page& page, QPainter& painter) {
    painter.save();
    const auto restore = qScopeGuard([&painter] { painter.restore(); });
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(QTransform::fromScale(ReportFont::kMmPerUnit, ReportFont::kMmPerUnit) *
                         painter.transform());
    for (const Element& element : page.elements) {
        if (const auto* text = std::get_if<TextElement>(&element))
            drawText(*text, painter);
        else if (const auto* box = std::get_if<BoxElement>(&element))
            drawBox(*box, painter);
        else if (const auto* line = std::get_if<LineElement>(&element))
            drawLine(*line, painter);
        else
            drawImage(std::get<ImageElement>(element), painter);
    }
}

void PageRenderer::render(const Page& page, QPainter& painter) {
    PageRenderer().draw(page, painter);
}

QTransform PageRenderer::mmToDevice(qreal dpi) {
    const qreal scale = dpi / 25.4;
    return QTransform::fromScale(scale, scale);
}

} // namespace r10::report
