#include "platform/report/export/PdfExporter.h"

#include "platform/core/Error.h"
#include "platform/core/Version.h"
#include "platform/report/export/OutputFile.h"
#include "platform/report/export/PdfMetadataWriter.h"
#include "platform/report/export/PrinterExporter.h"

#include <QBuffer>
#include <QPdfWriter>

namespace r10::report {

namespace {
// Device units of the PDF; fine enough that coordinates keep the layout's micrometres.
constexpr int kPdfResolution = 1200;
} // namespace

void PdfExporter::write(const Document& document, const QString& filePath, const PdfMetadata& metadata,
                        const ExportProgress& progress) {
    PdfMetadata properties = metadata;
    if (properties.title.isEmpty())
        properties.title = document.title;
    if (properties.creator.isEmpty())
        properties.creator = QStringLiteral("R10 ") + r10::version();
    if (!properties.created.isValid())
        properties.created = QDateTime::currentDateTime();
    // Seconds only: the PDF and XMP date forms have no finer unit, and both must say the same.
    properties.created.setTime(QTime(properties.created.time().hour(), properties.created.time().minute(),
                                     properties.created.time().second()));

    // The whole file is made in memory: its properties are appended once the writer has finished.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPdfVersion(properties.pdfA ? QPagedPaintDevice::PdfVersion_A1b
                                             : QPagedPaintDevice::PdfVersion_1_4);
        writer.setTitle(properties.title);
        writer.setCreator(properties.creator);
        writer.setDocumentXmpMetadata(PdfMetadataWriter::xmp(properties));
        PrinterExporter::paint(document, writer, 0, 0, progress);
    }
    pdf += PdfMetadataWriter::infoUpdate(pdf, properties);

    OutputFile file(filePath);
    // A failed write makes commit() fail, which reports it.
    file.device().write(pdf);
    file.commit();
}

} // namespace r10::report
