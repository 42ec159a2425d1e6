/*
 * Turns a report document and its metadata into one block of bytes and back. The block holds a
 * signature, a big-endian version, a SHA-256 hash and the compressed payload the hash covers.
 * Inside the payload, a QDataStream carries the metadata, the title, a table of images and then
 * the pages with their elements. The stream has no field names, so PayloadWriter and PayloadReader
 * must handle the same fields in the same order and types; a change to one needs the matching
 * change to the other. write() and read() add the file handling around toBytes() and fromBytes().
 */
#include "platform/report/archive/ReportArchive.h"

#include "platform/core/Error.h"
#include "platform/report/export/OutputFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QtEndian>

#include <optional>

namespace r10::report {

namespace {

// The CR LF at the end makes a copy whose line ends were rewritten fail the signature test.
constexpr QByteArrayView Signature("R10ARQ\r\n", 8);
constexpr int HashSize = 32;
// 42 bytes: the signature at 0, the version at 8, the hash at 10, and the payload from 42 on.
constexpr qsizetype HeaderSize = 8 + 2 + HashSize;
// Larger than any report the module makes; a payload that claims more is not believed.
constexpr quint32 MaxPayloadBytes = 512u * 1024 * 1024;
// Fixes how Qt types such as QColor and QImage are encoded, whatever Qt release is running. Writer
// and reader both set it.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

[[noreturn]] void damaged(const QString& name) {
    throw UserError(
        QStringLiteral("O arquivo de relatório \"%1\" está danificado e não pode ser aberto. Gere o "
                       "relatório de novo ou use outra cópia do arquivo.")
            .arg(name));
}

// These numbers are stored in the archives, so renumbering them would make existing ones read
// wrongly. A new kind needs a write() overload and a case in element().
enum class Kind : quint8 { Text = 0, Box = 1, Line = 2, Image = 3 };

// Writing ---------------------------------------------------------------------------------------

void writeColor(QDataStream& out, const std::optional<QColor>& color) {
    // The flag comes first, so an absent color takes one bool and color() knows whether a value
    // follows.
    out << bool(color);
    if (color)
        out << *color;
}

class PayloadWriter {
public:
    // Collects the images before anything is written, because their table precedes the pages that
    // refer to it by index.
    PayloadWriter(QDataStream& out, const Document& document)
        : m_out(out) {
        for (int index = 0; index < document.pageCount(); ++index) {
            for (const Element& element : document.page(index).elements) {
                if (const auto* image = std::get_if<ImageElement>(&element)) {
                    // Copies of a QImage that share their pixels have the same cacheKey, so a logo
                    // repeated on 40 pages is stored once. Equal pictures loaded separately have
                    // different keys and are stored separately.
                    if (!m_imageIndex.contains(image->image.cacheKey())) {
                        // The index is the table size before the image is added: 0 for the first,
                        // 1 for the second.
                        m_imageIndex.insert(image->image.cacheKey(), quint32(m_images.size()));
                        m_images.push_back(image->image);
                    }
                }
            }
        }
    }

    void write(const Document& document) {
        m_out << document.title << quint32(m_images.size());
        for (const QImage& image : m_images)
            m_out << image;
        m_out << quint32(document.pageCount());
        for (int index = 0; index < document.pageCount(); ++index) {
            const Page page = document.page(index);
            m_out << qint32(page.number) << page.sizeMm << quint32(page.elements.size());
            // Picks the overload for the element's type; each one writes its Kind first, and
            // element() reads that to choose a branch.
            for (const Element& element : page.elements)
                std::visit([this](const auto& item) { write(item); }, element);
        }
    }

private:
    void write(const TextElement& text) {
        const TextStyle& style = text.style;
        // The casts fix the width of the integers in the stream, where the reader expects quint8,
        // qint32 and quint32.
        m_out << quint8(Kind::Text) << text.rectMm << text.text << style.family << style.sizePt << style.bold
              << style.italic << style.color << qint32(style.alignment) << quint32(text.lines.size());
        for (const TextLine& line : text.lines)
            m_out << line.text << line.baselineMm;
        m_out << text.object << text.band;
    }
    void write(const BoxElement& box) {
        m_out << quint8(Kind::Box) << box.rectMm;
        writeColor(m_out, box.fill);
        writeColor(m_out, box.stroke);
        m_out << box.strokeWidthMm << box.object << box.band;
    }
    void write(const LineElement& line) {
        m_out << quint8(Kind::Line) << line.lineMm << line.color << line.widthMm << line.object << line.band;
    }
    void write(const ImageElement& image) {
        // The index is found only for images the constructor saw, so write() needs the same
        // document; for another image value() would give 0, the first table entry.
        m_out << quint8(Kind::Image) << image.rectMm << m_imageIndex.value(image.image.cacheKey())
              << image.object << image.band;
    }

    QDataStream& m_out;
    std::vector<QImage> m_images;
    QHash<qint64, quint32> m_imageIndex;
};

// Reading -------------------------------------------------------------------------------------------

// Every read checks the stream: a short or inconsistent payload ends the reading as damaged.
class PayloadReader {
public:
    PayloadReader(QDataStream& in, const QString& name)
        : m_in(in)
        , m_name(name) {}

    // The qualified name calls the function outside the class; a plain damaged(m_name) would find
    // this member instead.
    [[noreturn]] void damaged() const { report::damaged(m_name); }

    template <typename T> T get() {
        T value{};
        m_in >> value;
        // This check ends the counted loops of document() and element() when a count exceeds the
        // data: with a count of 1000 and three items left, the fourth read throws.
        if (m_in.status() != QDataStream::Ok)
            damaged();
        return value;
    }

    std::optional<QColor> color() {
        if (!get<bool>())
            return std::nullopt;
        return get<QColor>();
    }

    Document document() {
        Document document;
        document.title = get<QString>();
        const quint32 imageCount = get<quint32>();
        // Read before the pages, since element() turns each image index into its image at once.
        for (quint32 i = 0; i < imageCount; ++i)
            m_images.push_back(get<QImage>());
        const quint32 pageCount = get<quint32>();
        for (quint32 p = 0; p < pageCount; ++p) {
            Page page;
            page.number = get<qint32>();
            page.sizeMm = get<QSizeF>();
            const quint32 elementCount = get<quint32>();
            for (quint32 e = 0; e < elementCount; ++e)
                page.elements.push_back(element());
            document.appendPage(page);
        }
        return document;
    }

private:
    Element element() {
        // Each case returns, so a kind outside the four falls out of the switch and is reported as
        // damaged.
        switch (Kind(get<quint8>())) {
        case Kind::Text: {
            TextElement text;
            // One statement per field keeps the reads in the order of write(TextElement); swapping
            // two would shift the meaning of the bytes after them.
            text.rectMm = get<QRectF>();
            text.text = get<QString>();
            text.style.family = get<QString>();
            text.style.sizePt = get<double>();
            text.style.bold = get<bool>();
            text.style.italic = get<bool>();
            text.style.color = get<QColor>();
            text.style.alignment = Qt::Alignment(get<qint32>());
            const quint32 lineCount = get<quint32>();
            for (quint32 i = 0; i < lineCount; ++i) {
                TextLine line;
                line.text = get<QString>();
                line.baselineMm = get<QPointF>();
                text.lines.push_back(std::move(line));
            }
            text.object = get<QString>();
            text.band = get<QString>();
            return text;
        }
        case Kind::Box: {
            BoxElement box;
            box.rectMm = get<QRectF>();
            box.fill = color();
            box.stroke = color();
            box.strokeWidthMm = get<double>();
            box.object = get<QString>();
            box.band = get<QString>();
            return box;
        }
        case Kind::Line: {
            LineElement line;
            line.lineMm = get<QLineF>();
            line.color = get<QColor>();
            line.widthMm = get<double>();
            line.object = get<QString>();
            line.band = get<QString>();
            return line;
        }
        case Kind::Image: {
            ImageElement image;
            image.rectMm = get<QRectF>();
            const quint32 index = get<quint32>();
            // With two images in the table, indexes 0 and 1 are accepted and 2 is damage.
            if (index >= m_images.size())
                damaged();
            // QImage shares its pixels between copies, so elements with the same index do not each
            // hold a copy of the data.
            image.image = m_images[index];
            image.object = get<QString>();
            image.band = get<QString>();
            return image;
        }
        }
        damaged();
    }

    QDataStream& m_in;
    QString m_name;
    std::vector<QImage> m_images;
};

} // namespace

QString ReportArchive::defaultPath() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the system names no documents folder.
    return QDir(documents.isEmpty() ? QDir::homePath() : documents)
        .filePath(QStringLiteral("ReportArchive.") + extension());
}

QByteArray ReportArchive::toBytes(const Document& document, const PdfMetadata& metadata) {
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        // The time of the archive stands for the report's when the caller has none.
        const QDateTime created =
            metadata.created.isValid() ? metadata.created : QDateTime::currentDateTime();
        out << metadata.title << metadata.author << metadata.subject << metadata.creator << created
            << metadata.pdfA;
        PayloadWriter(out, document).write(document);
    }
    // qCompress puts the uncompressed size in front as four big-endian bytes, which fromBytes()
    // checks before unpacking.
    const QByteArray payload = qCompress(data);
    QByteArray bytes = Signature.toByteArray();
    // Makes room for the version in bytes 8 and 9. qToBigEndian writes as many bytes as its
    // argument's type has, so FormatVersion must stay a 16-bit value.
    bytes.resize(bytes.size() + 2);
    qToBigEndian(FormatVersion, bytes.data() + Signature.size());
    bytes += QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    bytes += payload;
    return bytes;
}

ReportArchive::Contents ReportArchive::fromBytes(const QByteArray& bytes, const QString& name) {
    // Tested first, so a file of another kind is told apart from a damaged archive.
    if (!bytes.startsWith(Signature))
        throw UserError(QStringLiteral("O arquivo \"%1\" não é um arquivo de relatório do R10 (.%2).")
                            .arg(name, extension()));
    if (bytes.size() < HeaderSize)
        damaged(name);
    // Compared before the hash, so an archive of another version gets the version message even if
    // the rest of its layout differs.
    const quint16 version = qFromBigEndian<quint16>(bytes.constData() + Signature.size());
    if (version != FormatVersion)
        throw UserError(
            QStringLiteral("O arquivo de relatório \"%1\" está na versão %2 do formato, que esta versão "
                           "do R10 não lê (lê a versão %3). Abra-o com uma versão mais nova do R10.")
                .arg(name)
                .arg(version)
                .arg(FormatVersion));
    const QByteArray payload = bytes.mid(HeaderSize);
    const QByteArray hash = bytes.mid(Signature.size() + 2, HashSize);
    // The order matters: the length test comes before the four size bytes are read, and the size
    // limit before qUncompress reserves memory for that size.
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != hash || payload.size() < 4 ||
        qFromBigEndian<quint32>(payload.constData()) > MaxPayloadBytes)
        damaged(name);
    const QByteArray data = qUncompress(payload);
    // qUncompress returns an empty array when it fails, and an archive's data is never empty
    // because the metadata is always written.
    if (data.isEmpty())
        damaged(name);

    QDataStream in(data);
    in.setVersion(StreamVersion);
    PayloadReader reader(in, name);
    Contents contents;
    contents.metadata.title = reader.get<QString>();
    contents.metadata.author = reader.get<QString>();
    contents.metadata.subject = reader.get<QString>();
    contents.metadata.creator = reader.get<QString>();
    contents.metadata.created = reader.get<QDateTime>();
    contents.metadata.pdfA = reader.get<bool>();
    contents.document = reader.document();
    // Bytes left over mean that the payload does not match the layout read, even though each
    // single read succeeded.
    if (!in.atEnd())
        reader.damaged();
    return contents;
}

void ReportArchive::write(const QString& filePath, const Document& document, const PdfMetadata& metadata) {
    // Built before the output file is set up, so an error while encoding comes before the output
    // is involved.
    const QByteArray bytes = toBytes(document, metadata);
    OutputFile file(filePath);
    // A failed write makes commit() fail, which reports it.
    file.device().write(bytes);
    file.commit();
}

ReportArchive::Contents ReportArchive::read(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Não foi possível abrir o arquivo de relatório \"%1\": %2")
                            .arg(filePath, file.errorString()));
    // Tested before readAll() loads the file into memory. The sum is made in 64 bits: 42 +
    // 536870912 = 536870954 bytes at most. Here the limit applies to the compressed payload, in
    // fromBytes() to the unpacked size.
    if (file.size() > qint64(HeaderSize) + MaxPayloadBytes)
        damaged(QFileInfo(filePath).fileName());
    return fromBytes(file.readAll(), QFileInfo(filePath).fileName());
}

} // namespace r10::report
