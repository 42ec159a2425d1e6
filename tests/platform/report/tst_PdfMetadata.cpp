// PDF document properties as poppler reads them: the information dictionary (pdfinfo) and the
// XMP metadata (pdfinfo -meta), plain and PDF/A-1b, with texts that need escaping.

#include "ReportTestSupport.h"

#include "platform/core/Version.h"
#include "platform/report/export/PdfExporter.h"
#include "support/Program.h"

#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace r10::report;
using namespace r10::report::test;

namespace {

using Run = r10::test::ProgramRun;
using r10::test::runProgram;

// "Key:   value" of pdfinfo's listing; empty when the key is absent.
QString infoValue(const QString& info, const QString& key) {
    // The multiline option makes ^ and $ match at line ends, so "Pages:   2" gives "2" from the
    // middle of the listing. The key goes into the pattern unescaped and must hold no characters
    // special to regular expressions.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(key), QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The text inside the first XMP element of that name (its rdf:li items joined); empty when absent.
// Fails the test when the packet is not well-formed XML.
QString xmpText(const QString& xmp, const QString& name) {
    QXmlStreamReader reader(xmp);
    while (!reader.atEnd()) {
        // The name is compared with its prefix, as in "dc:title", so the prefix in the packet has
        // to match too.
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.qualifiedName() != name)
            continue;
        QString text;
        // Depth counts the open elements, starting with the one found, and reaches 0 at its own
        // end tag. For a value in dc:title, rdf:Alt and rdf:li it runs 1, 2, 3, 2, 1, 0.
        for (int depth = 1; depth > 0 && !reader.atEnd();) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            depth += token == QXmlStreamReader::StartElement ? 1
                     : token == QXmlStreamReader::EndElement ? -1
                                                             : 0;
            if (token == QXmlStreamReader::Characters)
                text += reader.text();
        }
        // Indentation between the nested tags is read as characters as well, hence the trim.
        return text.trimmed();
    }
    if (reader.hasError())
        qWarning("XMP: %s", qPrintable(reader.errorString()));
    // A visible marker and not an empty string, because empty is what the checks expect of an
    // absent property: a broken packet must not pass for one.
    return reader.hasError() ? QStringLiteral("<malformed>") : QString();
}

// Leaves the document's title unset, so the row without a title in its metadata shows what the
// exporter falls back to.
Document twoPages() {
    Document document;
    for (int number = 1; number <= 2; ++number) {
        Page page;
        page.number = number;
        TextElement text;
        text.rectMm = QRectF(20, 20, 100, 6);
        text.text = QStringLiteral("Página %1").arg(number);
        text.style = font(10);
        // The line is placed by hand, with its baseline at 25 mm inside a box that runs from 20 to
        // 26 mm.
        text.lines = {{text.text, QPointF(20, 25)}};
        page.elements.push_back(text);
        document.appendPage(page);
    }
    return document;
}

} // namespace

// One file is written per data row and read back twice, from the information dictionary and from
// the XMP packet, which must tell the same story.
class tst_PdfMetadata : public QObject {
    Q_OBJECT

private slots:
    void propertiesInInfoAndXmp_data();
    void propertiesInInfoAndXmp();
};

void tst_PdfMetadata::propertiesInInfoAndXmp_data() {
    QTest::addColumn<bool>("pdfA");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("subject");
    QTest::newRow("plain PDF, the document's title") << false << QString() << QString() << QString();
    // The texts hold <, > and &, which XML must escape, and accents and dashes outside ASCII,
    // which both forms must encode.
    QTest::newRow("PDF/A-1b, every property")
        << true << QStringLiteral("Registro de pH em Meias Carcaças – Linha Bovinos – 14/12/2026")
        << QStringLiteral("INSPETOR") << QStringLiteral("Situação: Todas; câmaras: <Todas> & \"lotes\"");
}

void tst_PdfMetadata::propertiesInInfoAndXmp() {
    QFETCH(bool, pdfA);
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, subject);
    PdfMetadata metadata;
    metadata.pdfA = pdfA;
    metadata.title = title;
    metadata.author = author;
    metadata.subject = subject;
    // Without a zone this is local time, so the offsets expected below hold only where the process
    // runs at UTC-3. The 450 ms must not appear in either date.
    metadata.created = QDateTime(QDate(2026, 12, 15), QTime(7, 30, 5, 450)); // São Paulo: -03:00
    const QString path = tempPath(QStringLiteral("metadata.pdf"));
    PdfExporter::write(twoPages(), path, metadata);
    R10_REQUIRE_TOOL("pdfinfo");
    R10_REQUIRE_TOOL("pdftotext");

    // The appended update leaves a file poppler reads without a complaint.
    const Run info = runProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), path});
    QCOMPARE(info.exitCode, 0);
    // Poppler can repair a damaged file and still exit with 0, so its error output has to be empty
    // too.
    QVERIFY2(info.err.isEmpty(), qPrintable(info.err));
    // "Report" is the title expected when neither the metadata nor the document gives one.
    const QString expectedTitle = title.isEmpty() ? QStringLiteral("Report") : title;
    QCOMPARE(infoValue(info.out, QStringLiteral("Title")), expectedTitle);
    // For the row without properties this compares two empty strings: infoValue() returns one for
    // a key that is not listed.
    QCOMPARE(infoValue(info.out, QStringLiteral("Author")), author);
    QCOMPARE(infoValue(info.out, QStringLiteral("Subject")), subject);
    QCOMPARE(infoValue(info.out, QStringLiteral("Creator")), QStringLiteral("R10 ") + r10::version());
    // pdfinfo leaves out the offset's minutes when they are zero.
    QCOMPARE(infoValue(info.out, QStringLiteral("CreationDate")), QStringLiteral("2026-12-15T07:30:05-03"));
    QCOMPARE(infoValue(info.out, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString text = runProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).out;
    QVERIFY2(text.contains(QStringLiteral("Página 1")) && text.contains(QStringLiteral("Página 2")),
             qPrintable(text));

    const Run meta = runProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    QCOMPARE(meta.exitCode, 0);
    QCOMPARE(xmpText(meta.out, QStringLiteral("dc:title")), expectedTitle);
    QCOMPARE(xmpText(meta.out, QStringLiteral("dc:creator")), author);
    QCOMPARE(xmpText(meta.out, QStringLiteral("dc:description")), subject);
    QCOMPARE(xmpText(meta.out, QStringLiteral("xmp:CreatorTool")), QStringLiteral("R10 ") + r10::version());
    // XMP writes the offset in full, with its minutes, unlike the pdfinfo listing above.
    QCOMPARE(xmpText(meta.out, QStringLiteral("xmp:CreateDate")),
             QStringLiteral("2026-12-15T07:30:05-03:00"));
    // Compared with the information dictionary instead of a fixed text, so the test does not
    // depend on the name the PDF writer gives itself.
    QCOMPARE(xmpText(meta.out, QStringLiteral("pdf:Producer")),
             infoValue(info.out, QStringLiteral("Producer")));
    // A plain PDF must not claim conformance, so both pdfaid properties have to be absent there;
    // PDF/A-1b is part 1 with conformance B.
    QCOMPARE(xmpText(meta.out, QStringLiteral("pdfaid:part")), pdfA ? QStringLiteral("1") : QString());
    QCOMPARE(xmpText(meta.out, QStringLiteral("pdfaid:conformance")), pdfA ? QStringLiteral("B") : QString());
}

QTEST_MAIN(tst_PdfMetadata)
#include "tst_PdfMetadata.moc"
