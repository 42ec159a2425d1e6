#include "platform/report/export/PdfExporter.h"

#include "platform/core/Error.h"
#include "platform/report/export/OutputFile.h"
#include "platform/report/export/PrinterExporter.h"

#include <QPdfWriter>

namespace r10::report {

namespace {
// Device units of the PDF; fine enough that coordinates keep the layout's micrometres.
constexpr int kPdfResolution = 1200;
} // namespace

void PdfExporter::write(const Document& document, const QString& filePath) {
    OutputFile file(filePath);
    {
        QPdfWriter writer(&file.device());
        writer.setResolution(kPdfResolution);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("R10"));
        PrinterExporter::paint(document, writer, 0, 0);
    }
    file.commit();
}

} // namespace r10::report
