#include "platform/report/export/PdfExporter.h"

#include "platform/core/Error.h"
#include "platform/core/Version.h"
#include "platform/report/export/OutputFile.h"
#include "platform/report/export/PdfMetadataWriter.h"
#include "platform/report/export/PrinterExporter.h"

#include <QIODevice>
#include <QPdfWriter>

namespace r10::report {

namespace {

// Device units of the PDF; fine enough that coordinates keep the layout's micrometres.
constexpr int kPdfResolution = 1200;

// Passes what the PDF writer writes on to the file and keeps the end of it, where the trailer
// that the properties' update names is; the file itself is never held in memory.
class TailKeepingDevice : public QIODevice {
public:
    explicit TailKeepingDevice(QIODevice& target)
        : m_target(target) {
        open(QIODevice::WriteOnly);
    }
    QByteArray tail() const { return m_tail; }
    qint64 written() const { return m_written; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        const qint64 done = m_target.write(data, length);
        if (done > 0) {
            m_written += done;
            m_tail.append(data, done);
            if (m_tail.size() > 2 * kTailBytes)
                m_tail.remove(0, m_tail.size() - kTailBytes);
        }
        return done;
    }

private:
    static constexpr qsizetype kTailBytes = qsizetype(64) * 1024;
    QIODevice& m_target;
    QByteArray m_tail;
    qint64 m_written = 0;
};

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

    OutputFile file(filePath);
    // The properties are appended once the writer has finished.
    TailKeepingDevice pdf(file.device());
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kPdfResolution);
        writer.setPdfVersion(properties.pdfA ? QPagedPaintDevice::PdfVersion_A1b
                                             : QPagedPaintDevice::PdfVersion_1_4);
        writer.setTitle(properties.title);
        writer.setCreator(properties.creator);
        writer.setDocumentXmpMetadata(PdfMetadataWriter::xmp(properties));
        PrinterExporter::paint(document, writer, 0, 0, progress);
    }
    // A write that failed (a full disk) left no trailer behind: its own reason is the one to give.
    file.checkWrites();
    // A failed write makes commit() fail, which reports it.
    file.device().write(PdfMetadataWriter::infoUpdate(pdf.tail(), pdf.written(), properties));
    file.commit();
}

} // namespace r10::report
