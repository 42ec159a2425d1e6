// Report archives: what is saved comes back the same (the page model's dump, the pictures, the
// properties), each picture is stored once, and files that are not archives of this format, or
// hold what no report has, are refused with a message that says why, before memory or time goes
// into them; devices and FIFOs are refused without being read.

#include "ReportTestSupport.h"

#include "platform/core/Error.h"
#include "platform/report/archive/ReportArchive.h"
#include "platform/report/export/JsonExporter.h"

#include "support/SpecialFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <limits>

using namespace r10::report;
using namespace r10::report::test;

namespace {

// Red follows x, green twice y and blue their product modulo 256, so the picture compresses poorly
// and its stored size stays large against the rest of a page, which pictureStoredOnce depends on.
// At 240 × 120 the largest red is 239 and the largest green 238, both within a channel.
QImage logo() {
    QImage image(240, 120, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y * 2, (x * y) % 256));
    }
    return image;
}

// Pages with every kind of element; the same logo on each.
Document sample(int pages) {
    // Made once, outside the loop: QImage copies share their pixels, so the elements of all pages
    // refer to one picture. Calling logo() per page would give equal but separate images, another
    // case than the one measured in pictureStoredOnce.
    const QImage picture = logo();
    Document document;
    document.title = QStringLiteral("Report");
    for (int number = 1; number <= pages; ++number) {
        Page page;
        page.number = number;
        TextElement text;
        text.rectMm = QRectF(10.5, 20.25, 80, 8);
        text.text = QStringLiteral("Câmara 101 – página %1\nsegunda linha").arg(number);
        text.style = font(9, true, Qt::AlignRight);
        text.style.color = QColor(255, 255, 255);
        text.lines = {{QStringLiteral("Câmara 101 – página %1").arg(number), QPointF(12, 24)},
                      {QStringLiteral("segunda linha"), QPointF(40.125, 27.5)}};
        text.object = QStringLiteral("ppDBText24");
        text.band = QStringLiteral("ppDetailBand5");
        BoxElement filled{QRectF(5, 5, 50, 4),
                          QColor(Qt::red),
                          std::nullopt,
                          0.3,
                          QStringLiteral("ppShape18"),
                          QStringLiteral("ppDetailBand5")};
        BoxElement outlined{QRectF(5, 10, 50, 4),        std::nullopt,
                            QColor(Qt::black),           kThinLineMm,
                            QStringLiteral("ppShape21"), QStringLiteral("ppDetailBand5")};
        LineElement line{QLineF(6.35, 200.81, 290.65, 200.81), QColor(Qt::black), kThinLineMm,
                         QStringLiteral("ppLine6"), QStringLiteral("ppFooterBand1")};
        ImageElement image{QRectF(7, 7, 30, 15), picture, QStringLiteral("ppImage1"),
                           QStringLiteral("ppHeaderBand1")};
        // The order is relied on: roundTrip picks the filled box as element 0, the text as 2 and
        // the picture as 4.
        page.elements = {filled, outlined, text, line, image};
        document.appendPage(page);
    }
    return document;
}

// An archive around a payload of the test's own making, as toBytes frames one.
QByteArray pack(const QByteArray& data) {
    // qCompress puts the uncompressed length, as four big-endian bytes, before the zlib stream.
    // The checksum below covers the compressed bytes, so a payload made here passes it and is
    // judged by its content.
    const QByteArray payload = qCompress(data);
    // The length is given because the literal holds a zero byte, at which the constructor would
    // otherwise stop and lose the end of the header.
    QByteArray bytes("R10ARQ\r\n\x00\x01", 10);
    bytes += QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    return bytes + payload;
}

// A payload: the properties and the title as toBytes writes them, then what body writes.
QByteArray payload(const std::function<void(QDataStream&)>& body) {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // The encoding of strings and dates depends on the stream version, so it must be the one the
    // archive uses; otherwise the rows would fail at these fields and not at what they mean to
    // test.
    out.setVersion(QDataStream::Qt_6_0);
    // QDataStream writes no names or types. A field added to the archive before the pictures has
    // to be added here in the same place, or the first count of each body would be read from the
    // wrong bytes.
    out << QString() << QString() << QString() << QString() << QDateTime(QDate(2026, 12, 15), QTime(7, 30))
        << false << QStringLiteral("Report");
    body(out);
    return data;
}

// A payload of one picture whose PNG header (signature, then the header chunk's width and height)
// claims the size given, followed by nothing a decoder would take.
QByteArray pictureOf(quint32 width, quint32 height) {
    return payload([width, height](QDataStream& out) {
        // One picture, then QDataStream's form of a QImage: the number 1 for an image that is not
        // null, followed by the PNG bytes without a length.
        out << quint32(1) << qint32(1);
        QByteArray png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
        // The signature, chunk length and chunk name fill 16 bytes, so the width goes to offset 16
        // and the height to 20. The bytes added by resize are undefined until both are written.
        png.resize(24);
        qToBigEndian<quint32>(width, png.data() + 16);
        qToBigEndian<quint32>(height, png.data() + 20);
        out.writeRawData(png.constData(), int(png.size()));
        out.writeRawData(QByteArray(64, '\0').constData(), 64);
    });
}

// One page with one element, whatever it holds.
Document onePage(const Element& element, QSizeF sizeMm = QSizeF(297, 210)) {
    Document document;
    Page page;
    page.number = 1;
    page.sizeMm = sizeMm;
    page.elements = {element};
    document.appendPage(page);
    return document;
}

BoxElement box(const QRectF& rectMm, double strokeMm = kThinLineMm) {
    return BoxElement{rectMm,
                      QColor(Qt::red),
                      QColor(Qt::black),
                      strokeMm,
                      QStringLiteral("ppShape1"),
                      QStringLiteral("ppDetailBand5")};
}

TextElement text(double sizePt) {
    TextElement element;
    element.rectMm = QRectF(10, 10, 50, 5);
    element.text = QStringLiteral("Câmara 1");
    element.style = font(9, false, Qt::AlignLeft);
    element.style.sizePt = sizePt;
    element.lines = {{element.text, QPointF(10, 14)}};
    return element;
}

PdfMetadata properties() {
    PdfMetadata metadata;
    metadata.title = QStringLiteral("Registro de pH em Meias Carcaças – Linha Bovinos – 14/12/2026");
    metadata.author = QStringLiteral("INSPETOR");
    metadata.subject = QStringLiteral("Situação: Todas");
    metadata.created = QDateTime(QDate(2026, 12, 15), QTime(7, 30));
    return metadata;
}

} // namespace

class tst_ReportArchive : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void pictureStoredOnce();
    void refused_data();
    void refused();
    void implausible_data();
    void implausible();
    void largerThanAnyArchive();
    void specialFilesNotRead_data();
    void specialFilesNotRead();
    void fileRoundTripAndMissingFile();
};

// The JSON dump compares the page models as a whole. Title, text lines, stroke, pixels and
// properties are then compared directly, so the result does not rest only on what the exporter
// writes.
void tst_ReportArchive::roundTrip() {
    const Document document = sample(3);
    const ReportArchive::Contents back =
        ReportArchive::fromBytes(ReportArchive::toBytes(document, properties()), QStringLiteral("a.r10arq"));

    QCOMPARE(JsonExporter::toJson(back.document), JsonExporter::toJson(document));
    QCOMPARE(back.document.title, document.title);
    const auto text = std::get<TextElement>(back.document.page(1).elements.at(2));
    QCOMPARE(text.lines.size(), size_t(2));
    QCOMPARE(text.lines.at(1).baselineMm, QPointF(40.125, 27.5));
    QCOMPARE(std::get<BoxElement>(back.document.page(0).elements.at(0)).strokeWidthMm, 0.3);
    QCOMPARE(std::get<ImageElement>(back.document.page(2).elements.at(4)).image, logo());
    QCOMPARE(back.metadata.title, properties().title);
    QCOMPARE(back.metadata.author, properties().author);
    QCOMPARE(back.metadata.subject, properties().subject);
    QCOMPARE(back.metadata.created, properties().created);
}

// Fifty pages may take less than twice the room of one. The pages differ only in their number, so
// their elements compress well and the size is governed by how often the picture is stored.
void tst_ReportArchive::pictureStoredOnce() {
    const qsizetype onePage = ReportArchive::toBytes(sample(1)).size();
    const qsizetype fiftyPages = ReportArchive::toBytes(sample(50)).size();
    // The logo alone compresses to several kilobytes; fifty copies would take fifty times that.
    QVERIFY2(fiftyPages < onePage * 2, qPrintable(QStringLiteral("%1 / %2").arg(onePage).arg(fiftyPages)));
}

void tst_ReportArchive::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray archive = ReportArchive::toBytes(sample(2), properties());
    const QString foreign = QStringLiteral("não é um arquivo de relatório do R10");
    const QString damaged = QStringLiteral("está danificado");

    QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj") << foreign;
    QTest::newRow("empty file") << QByteArray() << foreign;
    QByteArray newer = archive;
    // Byte 9 is the last of the ten header bytes, the one pack() writes as 1; the message then has
    // to name version 2.
    newer[9] = 2;
    QTest::newRow("newer format version") << newer << QStringLiteral("versão 2 do formato");
    QByteArray flipped = archive;
    // The middle lies in the compressed payload, beyond the 10 header and 32 checksum bytes. XOR
    // with 0x40 turns over exactly one bit, so the byte differs whatever it was.
    flipped[archive.size() / 2] = char(flipped[archive.size() / 2] ^ 0x40);
    QTest::newRow("a byte changed") << flipped << damaged;
    QTest::newRow("truncated") << archive.left(archive.size() - 10) << damaged;
    // Twenty bytes hold the whole header but only 10 of the 32 checksum bytes: the data is
    // recognised as an archive and refused as damaged, not as foreign.
    QTest::newRow("header only") << archive.left(20) << damaged;
}

void tst_ReportArchive::refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // QFAIL returns from the slot and throws nothing, so it cannot be taken for the refusal. An
    // exception of another type than UserError is not caught here and fails the test.
    try {
        ReportArchive::fromBytes(bytes, QStringLiteral("x.r10arq"));
        QFAIL("accepted");
    } catch (const r10::UserError& error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("x.r10arq")), qPrintable(error.message()));
    }
}

// Archives made of what no report holds: each is refused as damaged, saying what is wrong, before
// a page is drawn (a box of NaN height hangs the raster engine) or a large allocation is made.
void tst_ReportArchive::implausible_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();

    QTest::newRow("box of NaN height") << ReportArchive::toBytes(onePage(box(QRectF(5, 5, 50, nan))))
                                       << QStringLiteral("página 1, elemento 1: medida inválida (nan mm)");
    QTest::newRow("box ten kilometres wide") << ReportArchive::toBytes(onePage(box(QRectF(5, 5, 1e7, 4))))
                                             << QStringLiteral("medida inválida (1e+07 mm)");
    QTest::newRow("line to infinity")
        << ReportArchive::toBytes(
               onePage(LineElement{QLineF(0, 0, infinity, 10), QColor(Qt::black), kThinLineMm,
                                   QStringLiteral("ppLine1"), QStringLiteral("ppFooterBand1")}))
        << QStringLiteral("medida inválida (inf mm)");
    TextElement baseline = text(9);
    baseline.lines.front().baselineMm = QPointF(nan, 14);
    QTest::newRow("text line at NaN")
        << ReportArchive::toBytes(onePage(baseline)) << QStringLiteral("medida inválida (nan mm)");
    QTest::newRow("negative stroke") << ReportArchive::toBytes(onePage(box(QRectF(5, 5, 50, 4), -1)))
                                     << QStringLiteral("espessura de linha inválida (-1 mm)");
    QTest::newRow("font of no size") << ReportArchive::toBytes(onePage(text(0)))
                                     << QStringLiteral("tamanho de fonte inválido (0 pt)");
    QTest::newRow("font of a million points") << ReportArchive::toBytes(onePage(text(1e6)))
                                              << QStringLiteral("tamanho de fonte inválido (1e+06 pt)");
    QTest::newRow("font of NaN points")
        << ReportArchive::toBytes(onePage(text(nan))) << QStringLiteral("tamanho de fonte inválido (nan pt)");
    QTest::newRow("page of NaN width")
        << ReportArchive::toBytes(onePage(box(QRectF(5, 5, 50, 4)), QSizeF(nan, 210)))
        << QStringLiteral("página 1: tamanho da página inválido (nan × 210 mm)");
    QTest::newRow("page a kilometre long")
        << ReportArchive::toBytes(onePage(box(QRectF(5, 5, 50, 4)), QSizeF(297, 1e6)))
        << QStringLiteral("tamanho da página inválido (297 × 1e+06 mm)");
    QTest::newRow("no page") << ReportArchive::toBytes(Document()) << QStringLiteral("não há nenhuma página");
    // 0xFFFFFFF0 is 4294967280. The count is the last thing in the stream, so no byte is left for
    // even one picture, and the count must be held against the data before room is reserved for
    // it.
    QTest::newRow("four billion pictures")
        << pack(payload([](QDataStream& out) { out << quint32(0xFFFFFFF0); }))
        << QStringLiteral("a contagem 4294967280 passa do que o arquivo contém");
    QTest::newRow("a billion elements on a page") << pack(payload([](QDataStream& out) {
        out << quint32(0) << quint32(1) << qint32(1) << QSizeF(297, 210) << quint32(1000000000);
    })) << QStringLiteral("página 1: a contagem 1000000000 passa do que o arquivo contém");
    // 60000 × 60000 is 3.6 billion pixels, 14.4 GB at four bytes each; the size has to be judged
    // from the header before a decoder allocates it. The larger picture below has about 1.59e19
    // pixels, more than a signed 64-bit number holds (9.22e18).
    QTest::newRow("picture of 60000 × 60000 pixels")
        << pack(pictureOf(60000, 60000))
        << QStringLiteral("imagem 1: tamanho inválido (60000 × 60000 pixels)");
    // Found by fuzz_report_archive: the pixels of such a header overflowed as they were counted.
    QTest::newRow("picture of four billion pixels a side")
        << pack(pictureOf(0xFFFFFFFFu, 0xDCBA9876u))
        << QStringLiteral("imagem 1: tamanho inválido (4294967295 × 3703216246 pixels)");
    // Streaming a QByteArray writes its length first, so what follows the two numbers is neither a
    // PNG signature nor image data.
    QTest::newRow("a picture that is no PNG")
        << pack(payload([](QDataStream& out) { out << quint32(1) << qint32(1) << QByteArray(40, 'B'); }))
        << QStringLiteral("imagem 1: não é uma imagem PNG");
    // Four bytes that expand, the header says, to 400 MB.
    QByteArray bomb = qCompress(QByteArray(16, 'x'));
    // 400 × 1024 × 1024 is 419430400, the number expected in the message. Zlib expands at most
    // about a thousandfold, so these few bytes cannot produce it, and the claim can be refused
    // without inflating anything.
    qToBigEndian<quint32>(400u * 1024 * 1024, bomb.data());
    QByteArray framed("R10ARQ\r\n\x00\x01", 10);
    // Hashed after the length was changed, so the checksum matches and only the size check can
    // refuse the data.
    framed += QCryptographicHash::hash(bomb, QCryptographicHash::Sha256) + bomb;
    QTest::newRow("declared size beyond what zlib makes")
        << framed << QStringLiteral("o tamanho declarado dos dados, 419430400 bytes, não é plausível");
}

void tst_ReportArchive::implausible() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    try {
        ReportArchive::fromBytes(bytes, QStringLiteral("x.r10arq"));
        QFAIL("accepted");
    } catch (const r10::UserError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("\"x.r10arq\" está danificado")),
                 qPrintable(error.message()));
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
}

void tst_ReportArchive::largerThanAnyArchive() {
    QByteArray bytes = ReportArchive::toBytes(sample(1));
    // The start stays a valid archive; resize adds undefined bytes up to 129 MB, one over the
    // limit in the message.
    bytes.resize(qsizetype(129) * 1024 * 1024);
    QVERIFY_THROWS_EXCEPTION(r10::UserError, ReportArchive::fromBytes(bytes, QStringLiteral("x.r10arq")));
    // The macro above checks only the type thrown. This second call reads the message, and needs
    // no QFAIL because the first has shown that the call throws.
    try {
        ReportArchive::fromBytes(bytes, QStringLiteral("x.r10arq"));
    } catch (const r10::UserError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("é grande demais (mais de 128 MB)")),
                 qPrintable(error.message()));
    }
}

void tst_ReportArchive::specialFilesNotRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("an endless device") << QStringLiteral("device");
    QTest::newRow("a FIFO without a writer") << QStringLiteral("fifo");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void tst_ReportArchive::specialFilesNotRead() {
    QFETCH(QString, kind);
    // The device path stands for the first row; the other kinds replace it. Reading such a device
    // to its end would not finish, and opening a FIFO without a writer blocks, so a check made too
    // late shows as a hang.
    QString path = r10::test::endlessDevice();
    if (kind == QLatin1String("fifo")) {
        path = tempPath(QStringLiteral("archive.fifo"));
        // A FIFO left by an earlier run would make the creation fail and the row be skipped.
        QFile::remove(path);
        if (!r10::test::makeFifo(path))
            QSKIP("this system has no FIFO in its folders");
    } else if (kind == QLatin1String("folder")) {
        path = tempPath(QStringLiteral("archive-folder.r10arq"));
        QVERIFY(QDir().mkpath(path));
    }
    try {
        ReportArchive::read(path);
        QFAIL("read");
    } catch (const r10::UserError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("não é um arquivo comum")),
                 qPrintable(error.message()));
    }
}

void tst_ReportArchive::fileRoundTripAndMissingFile() {
    const QString path = tempPath(QStringLiteral("ReportArchive.r10arq"));
    ReportArchive::write(path, sample(2), properties());
    QCOMPARE(JsonExporter::toJson(ReportArchive::read(path).document), JsonExporter::toJson(sample(2)));

    QVERIFY(ReportArchive::defaultPath().endsWith(QStringLiteral("/ReportArchive.r10arq")));
    QVERIFY_THROWS_EXCEPTION(r10::UserError, ReportArchive::read(tempPath(QStringLiteral("missing.r10arq"))));
}

// Starts a QCoreApplication without a GUI, so tests added here cannot use what needs one, such as
// QPixmap or font metrics.
QTEST_GUILESS_MAIN(tst_ReportArchive)
#include "tst_ReportArchive.moc"
