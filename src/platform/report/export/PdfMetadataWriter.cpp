/*
 * Writes the same document properties in two forms: an XMP packet for the PDF writer to embed, and
 * an update to append after the finished file. xmp() must therefore run before the PDF is written
 * and infoUpdate() after it, both with the same PdfMetadata. infoUpdate() finds what it needs in
 * the last trailer by pattern, then adds a new information object, a cross-reference section for
 * it and a trailer that links back to the earlier one.
 */
#include "platform/report/export/PdfMetadataWriter.h"

#include "platform/core/Error.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <cstdlib>
#include <functional>

namespace r10::report {

namespace {

// "+hh:mm" / "-hh:mm" of a local time, "Z" for UTC.
QString offsetText(const QDateTime& time, const QString& separator) {
    const int offset = time.offsetFromUtc();
    if (offset == 0)
        return QStringLiteral("Z");
    // The sign is written apart, so the division works on a positive number: an offset of -10800
    // seconds gives 180 minutes, then "03" and "00", hence "-03:00".
    const int minutes = std::abs(offset) / 60;
    return QStringLiteral("%1%2%3%4")
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// 2026-12-15T07:30:00-03:00
QString xmpDate(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + offsetText(time, QStringLiteral(":"));
}

// D:20261215073000-03'00' (the PDF date form, PDF 1.4 section 3.8.3).
QByteArray pdfDate(const QDateTime& time) {
    QString offset = offsetText(time, QStringLiteral("'"));
    // offsetText() has put the separator between hours and minutes, as in -03'00; the PDF form
    // also closes with one, but not after "Z".
    if (offset != QLatin1String("Z"))
        offset += QLatin1Char('\'');
    return "(D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + offset.toLatin1() + ')';
}

// A PDF text string in UTF-16BE with its byte order mark, written in hexadecimal so that no
// character needs escaping.
QByteArray pdfText(const QString& text) {
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        // High byte first, to match the byte order mark: "A" gives <FEFF0041>. A character outside
        // the basic plane is held as two QChars, which come out as the surrogate pair that UTF-16
        // needs.
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// Writes a value as an XMP language alternative with a single entry, the default one. The title
// and the description have this type in XMP, so a plain text element would not do for them.
void alternative(QXmlStreamWriter& xml, const QString& element, const QString& value) {
    xml.writeStartElement(element);
    xml.writeStartElement(QStringLiteral("rdf:Alt"));
    xml.writeStartElement(QStringLiteral("rdf:li"));
    xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
    xml.writeCharacters(value);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

// One rdf:Description of a schema, its properties as elements.
void description(QXmlStreamWriter& xml, const QString& prefix, const QString& uri,
                 const std::function<void()>& properties) {
    xml.writeStartElement(QStringLiteral("rdf:Description"));
    xml.writeAttribute(QStringLiteral("rdf:about"), QString());
    // Must come right after the start element, while its tag is still open; the callback then
    // writes names that use this prefix.
    xml.writeNamespace(uri, prefix);
    properties();
    xml.writeEndElement();
}

// Returns the first group of the match, or an empty string when there is none, which the caller
// tests for. Latin-1 maps every byte to one character, so binary data ahead of the trailer's text
// can't upset the conversion.
QString captured(const QByteArray& text, const char* pattern) {
    const QRegularExpressionMatch match =
        QRegularExpression(QLatin1String(pattern)).match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString PdfMetadataWriter::producer() {
    return QStringLiteral("Qt ") + QLatin1String(qVersion());
}

QByteArray PdfMetadataWriter::xmp(const PdfMetadata& metadata) {
    QByteArray packet;
    QXmlStreamWriter xml(&packet);
    xml.setAutoFormatting(true);
    // The packet header's "begin" holds a byte order mark; the id is the one XMP prescribes.
    xml.writeProcessingInstruction(QStringLiteral("xpacket"),
                                   QStringLiteral("begin=\"") + QChar(0xFEFF) +
                                       QStringLiteral("\" id=\"W5M0MpCehiHzreSzNTczkc9d\""));
    xml.writeStartElement(QStringLiteral("x:xmpmeta"));
    xml.writeNamespace(QStringLiteral("adobe:ns:meta/"), QStringLiteral("x"));
    xml.writeStartElement(QStringLiteral("rdf:RDF"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"), QStringLiteral("rdf"));
    description(xml, QStringLiteral("dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"), [&] {
        xml.writeTextElement(QStringLiteral("dc:format"), QStringLiteral("application/pdf"));
        alternative(xml, QStringLiteral("dc:title"), metadata.title);
        // An empty author or subject is left out here and in infoUpdate() alike, so that the two
        // sets of properties agree.
        if (!metadata.author.isEmpty()) {
            xml.writeStartElement(QStringLiteral("dc:creator"));
            xml.writeStartElement(QStringLiteral("rdf:Seq"));
            xml.writeTextElement(QStringLiteral("rdf:li"), metadata.author);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        if (!metadata.subject.isEmpty())
            alternative(xml, QStringLiteral("dc:description"), metadata.subject);
    });
    description(xml, QStringLiteral("xmp"), QStringLiteral("http://ns.adobe.com/xap/1.0/"), [&] {
        xml.writeTextElement(QStringLiteral("xmp:CreatorTool"), metadata.creator);
        xml.writeTextElement(QStringLiteral("xmp:CreateDate"), xmpDate(metadata.created));
        // The file is new, so all its dates are the creation time; infoUpdate() does the same with
        // CreationDate and ModDate.
        xml.writeTextElement(QStringLiteral("xmp:ModifyDate"), xmpDate(metadata.created));
        xml.writeTextElement(QStringLiteral("xmp:MetadataDate"), xmpDate(metadata.created));
    });
    description(xml, QStringLiteral("pdf"), QStringLiteral("http://ns.adobe.com/pdf/1.3/"),
                [&] { xml.writeTextElement(QStringLiteral("pdf:Producer"), producer()); });
    if (metadata.pdfA) {
        description(xml, QStringLiteral("pdfaid"), QStringLiteral("http://www.aiim.org/pdfa/ns/id/"), [&] {
            xml.writeTextElement(QStringLiteral("pdfaid:part"), QStringLiteral("1"));
            xml.writeTextElement(QStringLiteral("pdfaid:conformance"), QStringLiteral("B"));
        });
    }
    xml.writeEndElement();
    xml.writeEndElement();
    // The "w" marks the packet as one that may be edited in place.
    xml.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end=\"w\""));
    return packet;
}

QByteArray PdfMetadataWriter::infoUpdate(const QByteArray& pdfTail, qint64 pdfSize,
                                         const PdfMetadata& metadata) {
    // The last one is the trailer in force; the word could also turn up earlier in the tail. If it
    // isn't found, the patterns run on empty text and the check below throws.
    const qsizetype trailerAt = pdfTail.lastIndexOf("trailer");
    const QByteArray trailer = trailerAt < 0 ? QByteArray() : pdfTail.mid(trailerAt);
    const QString size = captured(trailer, "/Size\\s+(\\d+)");
    const QString root = captured(trailer, "/Root\\s+(\\d+\\s+\\d+\\s+R)");
    // Only the object number is captured, and the update writes it with generation 0; the root is
    // kept as a whole reference because it is copied unchanged.
    const QString info = captured(trailer, "/Info\\s+(\\d+)\\s+\\d+\\s+R");
    const QString id = captured(trailer, "(/ID\\s*\\[[^\\]]*\\])");
    // Anchored to the end of the data, so the tail must reach the file's last byte. The number is
    // the offset of the current cross-reference section and becomes /Prev.
    const QString previous = captured(trailer, "startxref\\s+(\\d+)\\s+%%EOF\\s*$");
    // The ID is not required: it is copied into the new trailer if there is one.
    if (size.isEmpty() || root.isEmpty() || info.isEmpty() || previous.isEmpty())
        throw Error(QStringLiteral("Não foi possível gravar as propriedades do PDF: o arquivo gerado não tem "
                                   "o trailer esperado."));

    // The update redefines the information dictionary's object under its own number.
    QByteArray update = pdfTail.endsWith('\n') ? QByteArray() : QByteArray("\n");
    // Offsets count from the start of the whole file, hence pdfSize and not the tail's length. For
    // a file of 5000 bytes with no final line break, the added one moves the object to 5001.
    const qint64 objectAt = pdfSize + update.size();
    update += info.toLatin1() + " 0 obj\n<<\n/Title " + pdfText(metadata.title);
    if (!metadata.author.isEmpty())
        update += "\n/Author " + pdfText(metadata.author);
    if (!metadata.subject.isEmpty())
        update += "\n/Subject " + pdfText(metadata.subject);
    update += "\n/Creator " + pdfText(metadata.creator) + "\n/Producer " + pdfText(producer()) +
              "\n/CreationDate " + pdfDate(metadata.created) + "\n/ModDate " + pdfDate(metadata.created) +
              "\n>>\nendobj\n";
    // Taken before "xref" is appended, because startxref must point at that word. Any text added
    // to the update above this line is counted; text added between here and the keyword would make
    // the offset wrong.
    const qint64 xrefAt = pdfSize + update.size();
    // One section of one entry, for the redefined object. An entry must be exactly 20 bytes, so
    // the offset is padded to 10 digits and a space precedes the line break: 5001 gives
    // "0000005001 00000 n ".
    update += "xref\n" + info.toLatin1() + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
              " 00000 n \n";
    // /Size stays the same since no new object number is used. /Prev leads readers to the earlier
    // section for all the other objects.
    update += "trailer\n<<\n/Size " + size.toLatin1() + "\n/Info " + info.toLatin1() + " 0 R\n/Root " +
              root.toLatin1() + '\n' + (id.isEmpty() ? QByteArray() : id.toLatin1() + '\n') + "/Prev " +
              previous.toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return update;
}

} // namespace r10::report
