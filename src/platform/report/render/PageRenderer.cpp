#include "platform/report/render/PageRenderer.h"

#include "platform/report/page/ReportFont.h"

#include <QPainter>

namespace r10::report {

namespace {

void drawText(const TextElement& text, QPainter& painter) {
    painter.setFont(ReportFont::font(text.style));
    painter.setPen(text.style.color);
    for (const TextLine& line : text.lines) {
        // The font is resolved in font units; scaling here keeps glyph advances identical to
        // what the layout measured, whatever the device resolution.
        painter.save();
        painter.translate(line.baselineMm);
        painter.scale(ReportFont::kMmPerUnit, ReportFont::kMmPerUnit);
        painter.drawText(QPointF(0, 0), line.text);
        painter.restore();
    }
}

void drawBox(const BoxElement& box, QPainter& painter) {
    if (box.fill)
        painter.fillRect(box.rectMm, *box.fill);
    if (box.stroke) {
        QPen pen(*box.stroke, box.strokeWidthMm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.rectMm);
    }
}

void drawLine(const LineElement& line, QPainter& painter) {
    painter.setPen(QPen(line.color, line.widthMm, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line.lineMm);
}

void drawImage(const ImageElement& image, QPainter& painter) {
    if (!image.image.isNull())
        painter.drawImage(image.rectMm, image.image);
}

} // namespace

void PageRenderer::render(const Page& page, QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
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
    painter.restore();
}

QTransform PageRenderer::mmToDevice(qreal dpi) {
    const qreal scale = dpi / 25.4;
    return QTransform::fromScale(scale, scale);
}

} // namespace r10::report
