// Report archives: what is saved comes back the same (the page model's dump, the pictures, the
// properties), each picture is stored once, and files that are not archives of this format are
// refused with a message that says why.

#include "ReportTestSupport.h"

#include "platform/core/Error.h"
#include "platform/report/archive/ReportArchive.h"
#include "platform/report/export/JsonExporter.h"

#include <QFile>
#include <QTest>

using namespace r10::report;
using namespace r10::report::test;

namespace {

// A computed picture, the same on each call, so a test can build it anew and compare. Red and
// green stay in range (239 and 238 at most) and blue wraps: pixel (20, 15) gets 20, 30 and 300 %
// 256 = 44.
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
    // Copies of a QImage share their pixels, so the elements of all pages refer to one picture,
    // the case pictureStoredOnce measures.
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
        // Lines are positioned by hand, without measuring text. Coordinates such as 40.125 and
        // 27.5 are exact in binary, so they can be compared after a round trip without rounding
        // doubts.
        text.lines = {{QStringLiteral("Câmara 101 – página %1").arg(number), QPointF(12, 24)},
                      {QStringLiteral("segunda linha"), QPointF(40.125, 27.5)}};
        text.object = QStringLiteral("ppDBText24");
        text.band = QStringLiteral("ppDetailBand5");
        // One box has a fill and no outline, the next an outline and no fill, so an absent colour
        // has to survive in both places.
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
        // The order matters to roundTrip, which reads elements by position: 0 filled box, 1
        // outlined box, 2 text, 3 line, 4 picture. std::get throws if another kind stands there.
        page.elements = {filled, outlined, text, line, image};
        document.appendPage(page);
    }
    return document;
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
    void fileRoundTripAndMissingFile();
};

// Compares the JSON dumps first, then reads single values straight from the restored model, so
// those do not depend on what the dump writes. Page indexes count from 0: page(1) is the second
// page.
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

void tst_ReportArchive::pictureStoredOnce() {
    // Both sizes come from the same call without properties, so the page count is the sole
    // difference. The limit of twice one page leaves room for the other 49 pages' text and shapes,
    // but not for 49 more pictures.
    const qsizetype onePage = ReportArchive::toBytes(sample(1)).size();
    const qsizetype fiftyPages = ReportArchive::toBytes(sample(50)).size();
    // The logo alone compresses to several kilobytes; fifty copies would take fifty times that.
    QVERIFY2(fiftyPages < onePage * 2, qPrintable(QStringLiteral("%1 / %2").arg(onePage).arg(fiftyPages)));
}

void tst_ReportArchive::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // The damaged samples start from this one valid archive. QByteArray copies separate on the
    // first write, so changing one sample leaves the archive and the other samples intact.
    const QByteArray archive = ReportArchive::toBytes(sample(2), properties());
    const QString foreign = QStringLiteral("não é um arquivo de relatório do R10");
    const QString damaged = QStringLiteral("está danificado");

    QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj") << foreign;
    QTest::newRow("empty file") << QByteArray() << foreign;
    QByteArray newer = archive;
    // The expected message names version 2, the value put in this byte, so the version must be
    // judged before the file is reported as damaged.
    newer[9] = 2;
    QTest::newRow("newer format version") << newer << QStringLiteral("versão 2 do formato");
    QByteArray flipped = archive;
    // Flipping one bit with XOR changes the byte whatever its value was; storing a fixed value
    // might happen to leave it as it is.
    flipped[archive.size() / 2] = char(flipped[archive.size() / 2] ^ 0x40);
    QTest::newRow("a byte changed") << flipped << damaged;
    QTest::newRow("truncated") << archive.left(archive.size() - 10) << damaged;
    // The first 20 bytes are enough to be recognised as an archive, so the message must say
    // damaged, not foreign.
    QTest::newRow("header only") << archive.left(20) << damaged;
}

void tst_ReportArchive::refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // QFAIL records the failure and returns, so an accepted file ends the test there. An exception
    // of another type is not caught here and fails the test as well. The name passed in is just a
    // label for the message, as no such file is opened.
    try {
        ReportArchive::fromBytes(bytes, QStringLiteral("x.r10arq"));
        QFAIL("accepted");
    } catch (const r10::UserError& error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("x.r10arq")), qPrintable(error.message()));
    }
}

void tst_ReportArchive::fileRoundTripAndMissingFile() {
    const QString path = tempPath(QStringLiteral("ReportArchive.r10arq"));
    ReportArchive::write(path, sample(2), properties());
    QCOMPARE(JsonExporter::toJson(ReportArchive::read(path).document), JsonExporter::toJson(sample(2)));

    QVERIFY(ReportArchive::defaultPath().endsWith(QStringLiteral("/ReportArchive.r10arq")));
    // A missing file must raise the same UserError as a refused one, so callers can handle both in
    // one place.
    QVERIFY_THROWS_EXCEPTION(r10::UserError, ReportArchive::read(tempPath(QStringLiteral("missing.r10arq"))));
}

// Runs with a QCoreApplication, so nothing in these tests may need a GUI application; QImage works
// without one.
QTEST_GUILESS_MAIN(tst_ReportArchive)
#include "tst_ReportArchive.moc"
