/*
 * Stores a finished report, its pages and PDF metadata, in one file and reads it back. Writing
 * serialises everything with QDataStream, compresses it and puts a signature, a format version and
 * a SHA-256 hash in front. Reading goes the other way and checks each layer before it relies on
 * the next: file kind and size, signature, version, hash, declared size, then every value in the
 * stream. PayloadWriter and PayloadReader must agree field by field, since the stream carries no
 * names or tags apart from the kind of each element. Any refusal leaves as a UserError, so a
 * caller never receives half a report.
 */
#include "platform/report/archive/ReportArchive.h"

#include "platform/core/Error.h"
#include "platform/os/FileSystem.h"
#include "platform/report/export/OutputFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace r10::report {

namespace {

// The length is given explicitly and the later offsets build on it. Because of the line break at
// the end, a copy whose line endings were converted no longer matches.
constexpr QByteArrayView Signature("R10ARQ\r\n", 8);
constexpr int HashSize = 32;
// 42 bytes: the signature at 0, the version at 8, the hash at 10. The compressed payload starts at
// 42.
constexpr qsizetype HeaderSize = 8 + 2 + HashSize;
// qCompress puts the size of the data it compressed (quint32, big endian) before them.
constexpr qsizetype DeclaredSizeBytes = 4;
// zlib never makes data more than about 1,032 times smaller, so a payload that declares more than
// that of its compressed bytes is not believed (and no memory is spent on it).
constexpr qint64 MaxCompressionRatio = 1032;
// The limits of what is believed, each far above any report the module makes (an opening of a few
// hundred half carcasses takes about 100 KB of page model a page, a tenth of that compressed).
struct Limits {
    static constexpr quint32 PayloadBytes = 512u * 1024 * 1024;
    // Applies to the file as it lies on disk, still compressed; PayloadBytes bounds what it
    // expands to.
    static constexpr qint64 FileBytes = qint64{128} * 1024 * 1024;
    static constexpr double PageSideMm = 1500;    // longer than A0
    static constexpr double CoordinateMm = 10000; // ten metres either way
    static constexpr double StrokeMm = 100;
    static constexpr double FontPt = 500;
    // Counted at 4 bytes a pixel, so the budget is 67,108,864 pixels, for example one picture of
    // 8192 × 8192.
    static constexpr qint64 ImageBytes = qint64{256} * 1024 * 1024; // all the pictures, decoded
};
// Fixed for writing and reading alike, because Qt's encoding of types such as QColor and QDateTime
// may differ between stream versions. Another value here changes the bytes, and with them what
// FormatVersion stands for.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

// reason, when given, says what is wrong, for the one who looks into it.
[[noreturn]] void damaged(const QString& name, const QString& reason = {}) {
    throw UserError(
        QStringLiteral("O arquivo de relatório \"%1\" está danificado e não pode ser aberto%2. Gere o "
                       "relatório de novo ou use outra cópia do arquivo.")
            .arg(name, reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason)));
}

[[noreturn]] void tooLarge(const QString& name) {
    throw UserError(QStringLiteral("O arquivo de relatório \"%1\" é grande demais (mais de %2 MB) e não foi "
                                   "aberto.")
                        .arg(name)
                        .arg(Limits::FileBytes / (qint64(1024) * 1024)));
}

// Six significant digits; a value that is not finite still gives readable text such as "nan",
// which the messages about bad measures need.
QString numberText(double value) {
    return QString::number(value, 'g', 6);
}

// These numbers are stored in the file as the first byte of each element. Renumbering them would
// make existing archives read as other kinds.
enum class Kind : quint8 { Text = 0, Box = 1, Line = 2, Image = 3 };

// Writing ---------------------------------------------------------------------------------------

void writeColor(QDataStream& out, const std::optional<QColor>& color) {
    // A flag comes first, so an absent colour costs one byte; PayloadReader::color() reads the
    // same pair.
    out << bool(color);
    if (color)
        out << *color;
}

class PayloadWriter {
public:
    // Collects the pictures before anything is written, because their table precedes the pages.
    // Pictures with the same cacheKey() share one entry, so a logo used on 20 pages is stored
    // once. The index is the table's size before the picture is added: the first gets 0, the
    // second 1.
    PayloadWriter(QDataStream& out, const Document& document)
        : m_out(out) {
        for (int index = 0; index < document.pageCount(); ++index) {
            for (const Element& element : document.page(index).elements) {
                if (const auto* image = std::get_if<ImageElement>(&element)) {
                    if (!m_imageIndex.contains(image->image.cacheKey())) {
                        m_imageIndex.insert(image->image.cacheKey(), quint32(m_images.size()));
                        m_images.push_back(image->image);
                    }
                }
            }
        }
    }

    // Expects the document the constructor was given, since the picture table was built from it.
    // The order is title, pictures, pages, and within a page number, size, elements;
    // PayloadReader::document() has to follow any change.
    void write(const Document& document) {
        m_out << document.title << quint32(m_images.size());
        for (const QImage& image : m_images)
            m_out << image;
        m_out << quint32(document.pageCount());
        for (int index = 0; index < document.pageCount(); ++index) {
            const Page page = document.page(index);
            m_out << qint32(page.number) << page.sizeMm << quint32(page.elements.size());
            // The overload is picked by the element's type at compile time. A further element type
            // needs a write() here, a Kind and a case in PayloadReader::element().
            for (const Element& element : page.elements)
                std::visit([this](const auto& item) { write(item); }, element);
        }
    }

private:
    void write(const TextElement& text) {
        const TextStyle& style = text.style;
        // The casts fix the width of each number in the file, whatever size the enum or container
        // uses in memory.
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
        // The picture itself is already in the table, so only its index goes here. value() would
        // give 0 for a key it lacks, which would point at the first picture.
        m_out << quint8(Kind::Image) << image.rectMm << m_imageIndex.value(image.image.cacheKey())
              << image.object << image.band;
    }

    QDataStream& m_out;
    std::vector<QImage> m_images;
    QHash<qint64, quint32> m_imageIndex;
};

// Reading -------------------------------------------------------------------------------------------

// Every read checks the stream: a short or inconsistent payload ends the reading as damaged, and so
// does a value no report has (a length that is not a finite number of millimetres or is out of
// bounds, a font size out of bounds, a count of more items than bytes left): drawing them would
// hang or exhaust the renderer.
class PayloadReader {
public:
    // Keeps a reference to the stream, which must outlive the reader; the name is only used in
    // messages.
    PayloadReader(QDataStream& in, const QString& name)
        : m_in(in)
        , m_name(name) {}

    [[noreturn]] void damaged(const QString& reason = {}) const { report::damaged(m_name, reason); }

    template <typename T> T get() {
        T value{};
        m_in >> value;
        // QDataStream does not throw on a short read but sets its status, so it is checked after
        // every value and before the value is used.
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
        // The pictures are read before the pages, since an image element refers to them by index
        // and is checked against the finished table.
        const quint32 imageCount = count();
        for (quint32 i = 0; i < imageCount; ++i)
            m_images.push_back(image());
        const quint32 pageCount = count();
        if (pageCount == 0)
            damaged(QStringLiteral("não há nenhuma página"));
        for (quint32 p = 0; p < pageCount; ++p) {
            m_where = QStringLiteral("página %1").arg(p + 1);
            Page page;
            page.number = get<qint32>();
            page.sizeMm = get<QSizeF>();
            // Written as a negated range so that NaN is refused too: every comparison with NaN is
            // false.
            if (!(page.sizeMm.width() > 0 && page.sizeMm.width() <= Limits::PageSideMm &&
                  page.sizeMm.height() > 0 && page.sizeMm.height() <= Limits::PageSideMm))
                outOfBounds(QStringLiteral("tamanho da página inválido"),
                            numberText(page.sizeMm.width()) + QStringLiteral(" × ") +
                                numberText(page.sizeMm.height()) + QStringLiteral(" mm"));
            const quint32 elementCount = count();
            for (quint32 e = 0; e < elementCount; ++e) {
                // Counts from 1 for the reader of the message: p = 0 and e = 4 give "página 1,
                // elemento 5".
                m_where = QStringLiteral("página %1, elemento %2").arg(p + 1).arg(e + 1);
                page.elements.push_back(element());
            }
            document.appendPage(page);
        }
        return document;
    }

private:
    [[noreturn]] void outOfBounds(const QString& what, const QString& value) const {
        damaged(QStringLiteral("%1: %2 (%3)").arg(m_where, what, value));
    }

    // A count of items that each take at least a byte of what is left.
    quint32 count() {
        const quint32 value = get<quint32>();
        // Bounds the loops that follow: a count of 4,000,000,000 with 200 bytes left is refused at
        // once. It is only an upper bound, and a count that passes can still run out of data,
        // which get() then notices.
        if (value > m_in.device()->bytesAvailable())
            damaged(QStringLiteral("%1a contagem %2 passa do que o arquivo contém")
                        .arg(m_where.isEmpty() ? QString() : m_where + QStringLiteral(": "))
                        .arg(value));
        return value;
    }

    void coordinates(std::initializer_list<double> values) const {
        for (const double value : values) {
            // The test for finite values is needed on its own, as NaN is not greater than the
            // limit. Negative values pass, also for width and height, as long as their size stays
            // within the limit.
            if (!std::isfinite(value) || std::abs(value) > Limits::CoordinateMm)
                outOfBounds(QStringLiteral("medida inválida"), numberText(value) + QStringLiteral(" mm"));
        }
    }
    QRectF rect() {
        const QRectF value = get<QRectF>();
        coordinates({value.x(), value.y(), value.width(), value.height()});
        return value;
    }
    QPointF point() {
        const QPointF value = get<QPointF>();
        coordinates({value.x(), value.y()});
        return value;
    }
    QLineF line() {
        const QLineF value = get<QLineF>();
        coordinates({value.x1(), value.y1(), value.x2(), value.y2()});
        return value;
    }
    double strokeWidth() {
        const double value = get<double>();
        // Zero is allowed for a stroke, unlike for a font size; NaN fails the range and is
        // refused.
        if (!(value >= 0 && value <= Limits::StrokeMm))
            outOfBounds(QStringLiteral("espessura de linha inválida"),
                        numberText(value) + QStringLiteral(" mm"));
        return value;
    }
    double fontSize() {
        const double value = get<double>();
        if (!(value > 0 && value <= Limits::FontPt))
            outOfBounds(QStringLiteral("tamanho de fonte inválido"),
                        numberText(value) + QStringLiteral(" pt"));
        return value;
    }

    // A picture as QDataStream stores it (a marker, 0 for a null picture, then a PNG), its size read
    // from the PNG's header before anything is decoded, so that all the pictures together stay
    // within their budget.
    QImage image() {
        // The picture is not in the list yet, so the size plus one is its number counted from 1.
        m_where = QStringLiteral("imagem %1").arg(m_images.size() + 1);
        static constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";
        // marker (4), signature (8), IHDR length and type (8), width and height (4 + 4)
        const QByteArray head = m_in.device()->peek(4 + 8 + 8 + 8);
        // Comes before the length check because a null picture is its marker alone and may have
        // fewer than 28 bytes after it. It takes nothing from the budget.
        if (head.size() >= 4 && qFromBigEndian<qint32>(head.constData()) == 0)
            return get<QImage>();
        if (head.size() < 28 || head.mid(4, 8) != QByteArrayView(PngSignature, 8))
            damaged(QStringLiteral("%1: não é uma imagem PNG").arg(m_where));
        // The width lies at 4 + 8 + 8 = 20 and the height right after it at 24, both big endian as
        // PNG prescribes.
        const qint64 width = qFromBigEndian<quint32>(head.constData() + 20);
        const qint64 height = qFromBigEndian<quint32>(head.constData() + 24);
        // Bounded before they are multiplied: a header may claim four billion pixels a side.
        if (width <= 65535 && height <= 65535)
            m_imageBytes += width * height * 4;
        if (width > 65535 || height > 65535 || m_imageBytes > Limits::ImageBytes)
            outOfBounds(QStringLiteral("tamanho inválido"),
                        QStringLiteral("%1 × %2 pixels").arg(width).arg(height));
        return get<QImage>();
    }

    Element element() {
        // The byte may hold a value that no Kind has, such as 9. It then matches no case and ends
        // at damaged() after the switch.
        switch (Kind(get<quint8>())) {
        case Kind::Text: {
            TextElement text;
            text.rectMm = rect();
            text.text = get<QString>();
            text.style.family = get<QString>();
            text.style.sizePt = fontSize();
            text.style.bold = get<bool>();
            text.style.italic = get<bool>();
            text.style.color = get<QColor>();
            text.style.alignment = Qt::Alignment(get<qint32>());
            // Counts the lines of this text; each is a string and its baseline point, as the
            // writer put them.
            const quint32 lineCount = count();
            for (quint32 i = 0; i < lineCount; ++i) {
                TextLine line;
                line.text = get<QString>();
                line.baselineMm = point();
                text.lines.push_back(std::move(line));
            }
            text.object = get<QString>();
            text.band = get<QString>();
            return text;
        }
        case Kind::Box: {
            BoxElement box;
            box.rectMm = rect();
            box.fill = color();
            box.stroke = color();
            box.strokeWidthMm = strokeWidth();
            box.object = get<QString>();
            box.band = get<QString>();
            return box;
        }
        case Kind::Line: {
            LineElement line;
            // this-> is needed because the local variable hides the method of the same name.
            line.lineMm = this->line();
            line.color = get<QColor>();
            line.widthMm = strokeWidth();
            line.object = get<QString>();
            line.band = get<QString>();
            return line;
        }
        case Kind::Image: {
            ImageElement image;
            image.rectMm = rect();
            const quint32 index = get<quint32>();
            // The table is complete by now, so its size is the true bound; with no pictures even
            // index 0 is refused.
            if (index >= m_images.size())
                damaged();
            // QImage shares its pixels between copies, so many elements showing one picture do not
            // multiply the decoded memory.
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
    // The place being read, for the messages. It is empty until the first picture or page, which
    // count() allows for.
    QString m_where;
    std::vector<QImage> m_images;
    qint64 m_imageBytes = 0;
};

} // namespace

// Falls back to the home folder when the system names no documents folder.
QString ReportArchive::defaultPath() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
        // The metadata leads the payload without a count or tag, and fromBytes() reads these six
        // fields in the same order before the document.
        out << metadata.title << metadata.author << metadata.subject << metadata.creator << created
            << metadata.pdfA;
        PayloadWriter(out, document).write(document);
    }
    const QByteArray payload = qCompress(data);
    QByteArray bytes = Signature.toByteArray();
    // Makes room for the version, which the next line writes at offset 8. It stays outside the
    // compressed part, so it can be read before anything is unpacked.
    bytes.resize(bytes.size() + 2);
    qToBigEndian(FormatVersion, bytes.data() + Signature.size());
    // The hash covers the compressed bytes including the size qCompress puts in front, so reading
    // can verify them before decompressing. It does not cover the signature or the version.
    bytes += QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    bytes += payload;
    return bytes;
}

// The order of the checks decides which message the user gets. A foreign file is told apart by its
// signature first, and the version is compared before size and hash, so that a file in another
// format version is reported as such and not as damaged.
ReportArchive::Contents ReportArchive::fromBytes(const QByteArray& bytes, const QString& name) {
    if (!bytes.startsWith(Signature))
        throw UserError(QStringLiteral("O arquivo \"%1\" não é um arquivo de relatório do R10 (.%2).")
                            .arg(name, extension()));
    if (bytes.size() < HeaderSize)
        damaged(name);
    const quint16 version = qFromBigEndian<quint16>(bytes.constData() + Signature.size());
    if (version != FormatVersion)
        throw UserError(
            QStringLiteral("O arquivo de relatório \"%1\" está na versão %2 do formato, que esta versão "
                           "do R10 não lê (lê a versão %3). Abra-o com uma versão mais nova do R10.")
                .arg(name)
                .arg(version)
                .arg(FormatVersion));
    if (bytes.size() > Limits::FileBytes)
        tooLarge(name);
    QByteArray payload = bytes.mid(HeaderSize);
    const QByteArray hash = bytes.mid(Signature.size() + 2, HashSize);
    if (payload.size() < DeclaredSizeBytes ||
        QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != hash)
        damaged(name);
    // The length check above guarantees that these four bytes exist.
    const quint32 declared = qFromBigEndian<quint32>(payload.constData());
    // Tested before qUncompress(), which goes by this size for its output. A payload of 1,000
    // bytes may declare at most 1,032,000.
    if (declared > Limits::PayloadBytes || declared > MaxCompressionRatio * payload.size())
        damaged(name,
                QStringLiteral("o tamanho declarado dos dados, %1 bytes, não é plausível").arg(declared));
    QByteArray data = qUncompress(payload);
    payload = QByteArray(); // the compressed bytes go before the pages are built
    // qUncompress() reports a failure as an empty array. Real data is never empty, as the metadata
    // alone takes some bytes.
    if (data.isEmpty())
        damaged(name);

    QDataStream in(data);
    in.setVersion(StreamVersion);
    // One reader serves metadata and document, so both pass the same checks and continue at the
    // same position.
    PayloadReader reader(in, name);
    Contents contents;
    contents.metadata.title = reader.get<QString>();
    contents.metadata.author = reader.get<QString>();
    contents.metadata.subject = reader.get<QString>();
    contents.metadata.creator = reader.get<QString>();
    contents.metadata.created = reader.get<QDateTime>();
    contents.metadata.pdfA = reader.get<bool>();
    contents.document = reader.document();
    // Bytes left over mean that the content does not match the layout, even though every value so
    // far could be read.
    if (!in.atEnd())
        reader.damaged();
    return contents;
}

void ReportArchive::write(const QString& filePath, const Document& document, const PdfMetadata& metadata) {
    // The whole archive is built in memory before the output file is set up, so an exception
    // during serialising comes before this method touches the target.
    const QByteArray bytes = toBytes(document, metadata);
    OutputFile file(filePath);
    // A failed write makes commit() fail, which reports it.
    file.device().write(bytes);
    file.commit();
}

ReportArchive::Contents ReportArchive::read(const QString& filePath) {
    // Always throws, so no call to it returns and the code after each one can rely on the
    // condition having held.
    const auto refuse = [&filePath](const QString& reason) {
        throw UserError(QStringLiteral("Não foi possível abrir o arquivo de relatório \"%1\": %2.")
                            .arg(filePath, reason));
    };
    // Asked before opening: opening a FIFO would wait for a writer, a device could be endless.
    switch (os::fileKind(filePath)) {
    case os::FileKind::Regular:
        break;
    case os::FileKind::Missing:
        refuse(os::SystemError::fromErrno(ENOENT).text());
        break;
    default:
        refuse(QStringLiteral("não é um arquivo comum"));
    }
    const QString name = QFileInfo(filePath).fileName();
    QFile file(filePath);
    // Clears an older code so that last() speaks of this open. If the system recorded none, or one
    // without a known cause, text() uses Qt's errorString().
    os::SystemError::clearLast();
    if (!file.open(QIODevice::ReadOnly))
        refuse(os::SystemError::last().text(file.errorString()));
    if (file.size() > Limits::FileBytes)
        tooLarge(name);
    // No more than the limit, even if the file grows meanwhile.
    os::SystemError::clearLast();
    // The extra byte reveals a file that grew past the limit after the size check: 134,217,729
    // bytes come back and fromBytes() refuses them as too large. Cut exactly at the limit, it
    // would look damaged instead.
    const QByteArray bytes = file.read(Limits::FileBytes + 1);
    // read() returns an array either way, so only error() tells a failed read from a short or
    // empty file.
    if (file.error() != QFileDevice::NoError)
        refuse(os::SystemError::last().text(file.errorString()));
    return fromBytes(bytes, name);
}

} // namespace r10::report
