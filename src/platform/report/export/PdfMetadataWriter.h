#pragma once

#include "platform/report/export/PdfMetadata.h"

#include <QByteArray>

namespace r10::report {

// Puts a PdfMetadata into a PDF written by QPdfWriter, whose own information dictionary holds
// only the title, the creator and its producer: the XMP packet handed to the writer, and an
// incremental update (PDF 1.4, section 3.4.5) appended to the finished file that replaces the
// information dictionary with every property. Both carry the same values and dates, as PDF/A
// requires. The metadata's title, creator and creation time must be filled in.
class PdfMetadataWriter {
public:
    // The XMP packet (Dublin Core title, author and subject; creator tool, dates, producer; the
    // PDF/A identification when metadata.pdfA).
    static QByteArray xmp(const PdfMetadata& metadata);
    // The bytes to append to a complete file from QPdfWriter of pdfSize bytes, whose last bytes
    // (its trailer at least) are pdfTail. Throws r10::Error when pdfTail has no trailer to update.
    static QByteArray infoUpdate(const QByteArray& pdfTail, qint64 pdfSize, const PdfMetadata& metadata);
    // The producer QPdfWriter names in the files it writes.
    static QString producer();
};

} // namespace r10::report
