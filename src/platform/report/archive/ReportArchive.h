#pragma once

#include "platform/report/export/PdfMetadata.h"
#include "platform/report/page/Document.h"

#include <QByteArray>
#include <QString>

namespace r10::report {

// A generated report kept as a file, to be shown, printed or exported later without the data it
// came from: the page model and the document's properties, compressed.
//
// File layout (version 1): the 8-byte signature "R10ARQ\r\n", the format version (quint16, big
// endian), the SHA-256 of the payload (32 bytes), then the payload: the zlib-compressed
// (qCompress) QDataStream (Qt 6.0 encoding) of the properties and the pages. Each distinct image
// is stored once, however many pages draw it (the company logo is on every page).
class ReportArchive {
public:
    static constexpr quint16 FormatVersion = 1;
    // The extension of archive files, without the dot.
    static QString extension() { return QStringLiteral("r10arq"); }
    // "ReportArchive.r10arq" in the user's documents folder.
    static QString defaultPath();

    struct Contents {
        Document document;
        PdfMetadata metadata;
    };

    // An invalid metadata.created is stored as the current time.
    static QByteArray toBytes(const Document& document, const PdfMetadata& metadata = {});
    // Throws r10::UserError, with what is wrong in Portuguese, when bytes are not an archive of
    // this format (another kind of file, a newer version, a damaged or truncated file, one larger
    // than 128 MB) or hold what no report has: no page, lengths that are not finite or lie beyond
    // ten metres, pages larger than 1.5 m, font sizes outside (0, 500] pt, counts of more items than
    // bytes, pictures of more than 256 MB decoded. Memory is spent only on what the bytes can hold.
    // name names the file in the messages.
    static Contents fromBytes(const QByteArray& bytes, const QString& name);

    // Throws r10::Error when the file cannot be written; an existing file is then left untouched.
    static void write(const QString& filePath, const Document& document, const PdfMetadata& metadata = {});
    // Throws r10::UserError when the file cannot be read or is not a valid archive. Only a regular
    // file is opened (a device or FIFO is refused without reading or waiting), and no more than
    // the largest archive is read.
    static Contents read(const QString& filePath);
};

} // namespace r10::report
