#include "platform/report/export/PngExporter.h"

#include "platform/core/Error.h"
#include "platform/report/export/OutputFile.h"
#include "platform/report/render/PageRenderer.h"

#include <QPainter>

#include <cmath>

namespace r10::report {

QImage PngExporter::toImage(const Page& page, qreal dpi) {
    const QSize size(static_cast<int>(std::lround(page.sizeMm.width() / 25.4 * dpi)),
                     static_cast<int>(std::lround(page.sizeMm.height() / 25.4 * dpi)));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw Error(QStringLiteral("Não foi possível criar a imagem da página %1").arg(page.number));
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(PageRenderer::mmToDevice(dpi));
    PageRenderer::render(page, painter);
    return image;
}

void PngExporter::write(const Page& page, const QString& filePath, qreal dpi) {
    const QImage image = toImage(page, dpi);
    OutputFile file(filePath);
    if (!image.save(&file.device(), "PNG"))
        throw Error(QStringLiteral("Não foi possível gravar a imagem '%1'").arg(filePath));
    file.commit();
}

} // namespace r10::report
