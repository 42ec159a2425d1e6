/*
 * Checks the JSON, PDF, PNG and printer exporters against a two-page document that initTestCase
 * fills once and the tests then share. The tests of content write a file and read it back by other
 * means: the pdf command line tools, QImage, the Qt JSON parser or a comparison of bytes. The
 * tests of failure first put something at the target, run an export that has to throw, and compare
 * the folder with what it held before. Tests that run for several formats or kinds get their rows
 * from the function of the same name ending in _data, and exportTo turns a format name into a call
 * to its exporter.
 */
#include "ReportTestSupport.h"

#include "platform/core/Error.h"
#include "platform/core/FilesInUse.h"
#include "platform/os/FileSystem.h"
#include "platform/report/definition/Report.h"
#include "platform/report/definition/VectorPipeline.h"
#include "platform/report/export/JsonExporter.h"
#include "platform/report/export/PdfExporter.h"
#include "platform/report/export/PngExporter.h"
#include "platform/report/export/PrinterExporter.h"
#include "platform/report/fill/ReportFiller.h"
#include "support/SmallDisk.h"
#include "support/SpecialFiles.h"

#include "support/Program.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOperatingSystemVersion>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace r10::report;
using namespace r10::report::test;

namespace {

constexpr char NoSymbolicLinks[] = "this system lets the test make no symbolic link";

// One row for each file an export writes (tst_Exporters::exportTo).
void addFormatRows() {
    // The column name has to match the QFETCH in the tests that use these rows. The values are the
    // strings exportTo compares, where anything but json and pdf ends in the PNG branch.
    QTest::addColumn<QString>("format");
    for (const char* format : {"json", "pdf", "png"})
        QTest::newRow(format) << QString::fromLatin1(format);
}

// Gives an empty string when the program does not start, does not finish within the default 30
// seconds of waitForFinished, or exits with a code other than 0. Callers need no check of their
// own: their search for an expected text fails on the empty string.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Removes all white space, where QString::simplified would keep single spaces: "Página 1 de 2"
// becomes "Página1de2". Texts then match however pdftotext spaces them or breaks their lines.
QString simplified(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

} // namespace

class tst_Exporters : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by name: initTestCase runs once before the tests, and a
    // _data slot runs before the test it is named after, not as a test itself.
    void initTestCase();
    void pdfIsA4LandscapeWithEmbeddedFontsAndTheModelsTexts();
    void printerPrintsTheRangeUnderTheJobName();
    void pngHasThePageSizeAtTheDpi_data();
    void pngHasThePageSizeAtTheDpi();
    void jsonDumpShape();
    void jsonHasNoNonFiniteNumber();
    void exportersReportEveryPage_data();
    void exportersReportEveryPage();
    void failedExportLeavesNoFile();
    void fullDiskKeepsThePreviousFile_data();
    void fullDiskKeepsThePreviousFile();
    void fileHeldOpenByAnotherProgram_data();
    void fileHeldOpenByAnotherProgram();
    void refusesTargetsThatAreNotRegularFiles_data();
    void refusesTargetsThatAreNotRegularFiles();
    void followsALinkToARegularFile();
    void pageSetReplacesTheEarlierSetWhole();
    void pageSetWithoutPagesKeepsTheEarlierSet();
    void pageSetFailingAtAnyPageKeepsTheEarlierSet_data();
    void pageSetFailingAtAnyPageKeepsTheEarlierSet();

private:
    // Kept out of the slots, as Qt Test would otherwise take it for a test.
    void exportTo(const QString& format, const QString& path) const;

private:
    // m_report.pipeline points at this member, so it has to stay in place and alive for as long as
    // the report is filled. jsonDumpShape fills the report again long after initTestCase has
    // returned.
    VectorPipeline m_rows;
    Report m_report;
    // Set once in initTestCase and only read afterwards, so the tests do not depend on the order
    // they run in.
    Document m_document;
};

void tst_Exporters::initTestCase() {
    std::vector<VectorPipeline::Row> rows;
    // Forty rows are enough to need a second page: 210 mm less two margins of 6.35, a header of 20
    // and a footer of 10 leaves 167.3 mm, room for 37 detail bands of 4.5 mm.
    for (int i = 1; i <= 40; ++i)
        rows.push_back({i, QStringLiteral("Habilitação %1 — Conforme").arg(i), i * 1.005});
    // The names stand in the order of the values in each row; the data texts below refer to STATUS
    // and PH by name.
    m_rows = VectorPipeline({QStringLiteral("N"), QStringLiteral("STATUS"), QStringLiteral("PH")}, rows);
    m_report.pipeline = &m_rows;
    m_report.pageSetup.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    m_report.pageHeader = Band(
        QStringLiteral("ppHeaderBand1"), 20,
        {PrintObject::label(QStringLiteral("ppLabel12"), QStringLiteral("Registro de pH em Meias Carcaças"),
                            QRectF(186.267, 11.113, 97.367, 5.821), font(14, true, Qt::AlignRight))});
    PrintObject ph = PrintObject::dataText(QStringLiteral("ppDBText25"), QStringLiteral("PH"),
                                           QRectF(60, 0, 20, 3), font(7, false, Qt::AlignRight));
    ph.displayFormat = QStringLiteral("#,0.00");
    PrintObject cell = PrintObject::box(QStringLiteral("ppShape18"), QRectF(0, 0, 55.836, 4));
    // The solid red is what pngHasThePageSizeAtTheDpi looks for in the image, and jsonDumpShape
    // expects it as #ff0000.
    cell.fill = QColor(255, 0, 0);
    // The order of the objects matters: jsonDumpShape finds them by index, with the header label
    // at 0, this box at 1, the STATUS text at 2 and the PH text at 3.
    m_report.detail = Band(
        QStringLiteral("ppDetailBand5"), 4.5,
        {cell,
         PrintObject::dataText(QStringLiteral("ppDBText24"), QStringLiteral("STATUS"), QRectF(1, 0.5, 54, 3),
                               font(7)),
         ph, PrintObject::line(QStringLiteral("ppLine5"), LineOrientation::Vertical, QRectF(85, 0, 0, 4.5))});
    m_report.pageFooter = Band(
        QStringLiteral("ppFooterBand1"), 10,
        {PrintObject::systemVariable(QStringLiteral("ppSystemVariable2"),
                                     SystemVariableKind::PageNumberOfCount, QRectF(250, 2, 30, 4), font(8))});
    m_document = ReportFiller().fill(m_report);
    // Other tests count on exactly two pages, such as the print range 2 to 2 and the progress
    // calls. A failure here makes Qt Test skip them all instead of letting each fail in its own
    // way.
    QVERIFY(m_document.pageCount() == 2);
}

void tst_Exporters::pdfIsA4LandscapeWithEmbeddedFontsAndTheModelsTexts() {
    const QString path = tempPath(QStringLiteral("exporters.pdf"));
    // The file is written before the tools are asked for, so an exception from the exporter shows
    // whether or not they are installed.
    PdfExporter::write(m_document, path);
    R10_REQUIRE_TOOL("pdfinfo");
    R10_REQUIRE_TOOL("pdffonts");
    R10_REQUIRE_TOOL("pdftotext");

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    // A4 on its side is 297 x 210 mm, which is 841.89 x 595.28 points. The pattern takes 841 or
    // 842, with or without decimals, so the rounding of the page size does not matter.
    QVERIFY2(info.contains(QRegularExpression(
                 QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))),
             qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Encrypted:\\s+no"))));

    // Qt embeds a subset of the font's glyphs: the file is far smaller than the font itself.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n')).mid(2);
    // mid(2) dropped the column titles and the dashes below them. If pdffonts failed, run gave an
    // empty string, split made one entry of it, and nothing is left here.
    QVERIFY(!fonts.isEmpty());
    for (const QString& line : fonts) {
        // The newline that ends the output leaves an empty last entry.
        if (line.isEmpty())
            continue;
        QVERIFY2(line.startsWith(QStringLiteral("LiberationSans")), qPrintable(line));
        // The three columns are emb, sub and uni. The font has to be embedded and to carry a map
        // to Unicode, without which the text could not be read back reliably; the subset column
        // may say either.
        QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+yes\\s+"))),
                 qPrintable(line));
    }
    // QFile::size gives 0 for a file that does not exist, so this comparison needs the font
    // installed at this very path.
    QVERIFY(QFile(path).size() <
            QFile(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf")).size());

    for (const Page& page : allPages(m_document)) {
        const QString number = QString::number(page.number);
        const QString text =
            run(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), number, QStringLiteral("-l"), number, path, QStringLiteral("-")});
        // Collected only to prove that the page has text at all; without it the loop below would
        // pass on a page with no text elements.
        QString expected;
        for (const Element& element : page.elements) {
            if (const auto* item = std::get_if<TextElement>(&element))
                expected += item->text;
        }
        QVERIFY(!expected.isEmpty());
        // pdftotext orders lines by position; compare the sets of characters in reading order per text.
        const QString got = simplified(text);
        for (const Element& element : page.elements) {
            if (const auto* item = std::get_if<TextElement>(&element))
                QVERIFY2(got.contains(simplified(item->text)),
                         qPrintable(item->text + QStringLiteral(" in ") + got));
        }
    }
}

void tst_Exporters::printerPrintsTheRangeUnderTheJobName() {
    const QString path = tempPath(QStringLiteral("printer.pdf"));
    // With the PDF format and a file name set, QPrinter writes a file and needs no real printer,
    // so the result can be read with the same tools as an exported PDF.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFromTo(2, 2);
    PrinterExporter::print(m_document, printer);
    R10_REQUIRE_TOOL("pdfinfo");
    R10_REQUIRE_TOOL("pdftotext");

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // Qt writes the document name of the printer as the title of the PDF, which is where the job
    // name can be read back.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Report\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595"))));
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // The file has one page, yet its footer still says 2 of 2: a range selects pages of the filled
    // document and does not number them anew.
    QVERIFY2(text.contains(QStringLiteral("Página 2 de 2")), qPrintable(text));
}

void tst_Exporters::pngHasThePageSizeAtTheDpi_data() {
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<QSize>("size");
    // Pixels are millimetres / 25.4 * dpi, rounded to the nearest: 297 mm at 96 dpi is 1122.5, so
    // 1123, and 210 mm is 793.7, so 794.
    QTest::newRow("96 dpi") << 96.0 << QSize(1123, 794);
    QTest::newRow("150 dpi") << 150.0 << QSize(1754, 1240);
    QTest::newRow("300 dpi") << 300.0 << QSize(3508, 2480);
}

void tst_Exporters::pngHasThePageSizeAtTheDpi() {
    QFETCH(qreal, dpi);
    QFETCH(QSize, size);
    const QString path = tempPath(QStringLiteral("page-%1.png").arg(dpi));
    PngExporter::write(m_document.page(0), path, dpi);
    const QImage image(path);
    QCOMPARE(image.size(), size);
    // The red cell of the first row is drawn where the model puts it (right of its text).
    const Page page = m_document.page(0);
    const auto cells = elementsOf<BoxElement>(page, QStringLiteral("ppShape18"));
    // A point 2 mm in from the right edge, at half height, keeps clear of both the outline and the
    // short text on the left. The cell ends at 6.35 + 55.836 = 62.186 mm, so the point is (60.186,
    // 28.35) mm, which at 96 dpi is pixel (227, 107).
    const QPointF inside(cells[0]->rectMm.right() - 2.0, cells[0]->rectMm.center().y());
    QCOMPARE(image.pixelColor((inside * dpi / 25.4).toPoint()), QColor(255, 0, 0));
}

void tst_Exporters::jsonDumpShape() {
    const QByteArray json = JsonExporter::toJson(m_document);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray pages = root.value(QStringLiteral("pages")).toArray();
    QCOMPARE(pages.size(), 2);
    const QJsonObject page = pages.at(0).toObject();
    QCOMPARE(page.value(QStringLiteral("number")).toInt(), 1);
    QCOMPARE(page.value(QStringLiteral("width_mm")).toDouble(), 297.0);
    QCOMPARE(page.value(QStringLiteral("height_mm")).toDouble(), 210.0);
    const QJsonArray elements = page.value(QStringLiteral("elements")).toArray();
    QCOMPARE(elements.size(), static_cast<qsizetype>(m_document.page(0).elements.size()));

    // Keys in a fixed order, lengths rounded to the micrometre.
    QVERIFY(json.contains(R"({"kind":"text","object":"ppLabel12","band":"ppHeaderBand1","x":)"));
    // Compared as raw bytes, since QJsonObject sorts its keys and would hide their order.
    // Positions are on the page, not in the band: x is the left margin of 6.35, and y is the top
    // margin plus the header, 6.35 + 20 = 26.35.
    QVERIFY(json.contains(R"({"kind":"box","object":"ppShape18","band":"ppDetailBand5","x":6.35,"y":26.35,)"
                          R"("w":55.836,"h":4,"fill":"#ff0000","stroke":"#000000"})"));
    // The line stands 85 mm into the band, so x is 6.35 + 85 = 91.35. A vertical line has width 0
    // and still gets its w key.
    QVERIFY(
        json.contains(R"("kind":"line","object":"ppLine5","band":"ppDetailBand5","x":91.35,"y":26.35,"w":0,)"
                      R"("h":4.5,"stroke":"#000000"})"));
    const QJsonObject text = elements.at(2).toObject();
    QCOMPARE(text.value(QStringLiteral("kind")).toString(), QStringLiteral("text"));
    QCOMPARE(text.value(QStringLiteral("text")).toString(), QStringLiteral("Habilitação 1 — Conforme"));
    QCOMPARE(text.value(QStringLiteral("font")).toObject().value(QStringLiteral("size")).toDouble(), 7.0);
    QCOMPARE(text.value(QStringLiteral("font")).toObject().value(QStringLiteral("bold")).toBool(), false);
    QCOMPARE(text.value(QStringLiteral("color")).toString(), QStringLiteral("#000000"));
    QCOMPARE(text.value(QStringLiteral("align")).toString(), QStringLiteral("left"));
    // The first value is 1.005, which a double holds as slightly less, so plain rounding of the
    // binary value would give 1,00. The expected text has the half rounded up as in decimal, and a
    // decimal comma although the display format is written with a point.
    QCOMPARE(elements.at(3).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("1,01"));
    QCOMPARE(elements.at(3).toObject().value(QStringLiteral("align")).toString(), QStringLiteral("right"));
    // Same model, same bytes.
    QCOMPARE(JsonExporter::toJson(ReportFiller().fill(m_report)), json);
}

// A length that is no number, as only a damaged model would hold, is written null: the file stays
// JSON that every reader takes.
void tst_Exporters::jsonHasNoNonFiniteNumber() {
    Document document;
    Page page;
    page.number = 1;
    // JSON has no notation for infinity or NaN, so one of each is put in: here in the page size,
    // and below in the height of the box.
    page.sizeMm = QSizeF(297, std::numeric_limits<double>::infinity());
    page.elements = {BoxElement{QRectF(5, 5, 50, std::numeric_limits<double>::quiet_NaN()), QColor(Qt::red),
                                std::nullopt, kThinLineMm, QStringLiteral("ppShape1"),
                                QStringLiteral("ppDetailBand5")}};
    document.appendPage(page);
    const QByteArray json = JsonExporter::toJson(document);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(json, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError,
             qPrintable(error.errorString() + QLatin1Char('\n') + QString::fromUtf8(json)));
    const QJsonObject first = root.value(QStringLiteral("pages")).toArray().at(0).toObject();
    // isNull is false for a key that is absent, as value then gives Undefined. The check thus
    // proves that the key is written, with null as its value.
    QVERIFY(first.value(QStringLiteral("height_mm")).isNull());
    const QJsonObject box = first.value(QStringLiteral("elements")).toArray().at(0).toObject();
    QVERIFY(box.value(QStringLiteral("h")).isNull());
    // The finite width next to the NaN height keeps its value; only the bad number becomes null.
    QCOMPARE(box.value(QStringLiteral("w")).toDouble(), 50.0);
}

void tst_Exporters::exportersReportEveryPage_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("json") << QStringLiteral("json");
    QTest::newRow("pdf") << QStringLiteral("pdf");
    QTest::newRow("png set") << QStringLiteral("png");
    QTest::newRow("printer") << QStringLiteral("printer");
}

void tst_Exporters::exportersReportEveryPage() {
    QFETCH(QString, format);
    QList<QPair<int, int>> calls;
    // The callback holds a reference to calls, which outlives every export below.
    const ExportProgress progress = [&calls](int done, int total) { calls.append({done, total}); };
    const QString path = tempPath(QStringLiteral("progress.") + format);
    if (format == QLatin1String("json")) {
        JsonExporter::write(m_document, path, progress);
        // Written page by page, the file is the same dump as the one made in memory.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), JsonExporter::toJson(m_document));
    } else if (format == QLatin1String("pdf")) {
        PdfExporter::write(m_document, path, {}, progress);
    } else if (format == QLatin1String("png")) {
        QTemporaryDir folder(tempPath(QStringLiteral("progress-XXXXXX")));
        PngExporter::writePages(m_document, folder.path(), 20, progress);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PrinterExporter::print(m_document, printer, progress);
    }
    // One call per page, after the count of pages done and with the total unchanged: (1, 2), then
    // (2, 2). The extra parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(calls, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
}

void tst_Exporters::failedExportLeavesNoFile() {
    const QString missingFolder = tempPath(QStringLiteral("no-such-folder/report.pdf"));
    QVERIFY_THROWS_EXCEPTION(r10::Error, PdfExporter::write(m_document, missingFolder));
    QVERIFY(!QFile::exists(missingFolder));

    // A target that cannot be replaced keeps what it was.
    const QString folder = tempPath(QStringLiteral("a-folder.json"));
    QDir().mkpath(folder);
    QVERIFY_THROWS_EXCEPTION(r10::Error, JsonExporter::write(m_document, folder));
    QVERIFY(QFileInfo(folder).isDir());
    // A leftover under the target's name plus a suffix would show up here, beside the folder.
    QVERIFY(QDir(QFileInfo(folder).path()).entryList({QStringLiteral("a-folder.json.*")}).isEmpty());
}

// Lets exceptions through, so the tests can catch and examine them. PNG gets the first page alone,
// since one path holds one image; whole sets go through PngExporter::writePages.
void tst_Exporters::exportTo(const QString& format, const QString& path) const {
    if (format == QLatin1String("json"))
        JsonExporter::write(m_document, path);
    else if (format == QLatin1String("pdf"))
        PdfExporter::write(m_document, path);
    else
        PngExporter::write(m_document.page(0), path, 96);
}

void tst_Exporters::fullDiskKeepsThePreviousFile_data() {
    addFormatRows();
}

void tst_Exporters::fullDiskKeepsThePreviousFile() {
    QFETCH(QString, format);
    r10::test::SmallDisk disk(qint64(1024) * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString path = disk.filePath(QStringLiteral("report.") + format);
    const QByteArray previous("the report written yesterday");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(previous) == previous.size());
    file.close();
    // One block free: the start of the new file fits, the rest does not.
    disk.fill(4096);

    // QFAIL records the failure and returns from the test, so the handler below sees only what the
    // export threw.
    try {
        exportTo(format, path);
        QFAIL("the export reported success on a full disk");
    } catch (const r10::Error& error) {
        QVERIFY2(error.message().contains(QStringLiteral("não há espaço livre no disco")),
                 qPrintable(error.message()));
        QVERIFY(error.message().contains(path));
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), previous);
    // Hidden files are listed too, so a half-written temporary file cannot go unnoticed whatever
    // its name.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral(".filler"), QFileInfo(path).fileName()}));
}

void tst_Exporters::fileHeldOpenByAnotherProgram_data() {
    addFormatRows();
}

// A target another program holds open (a viewer showing yesterday's report): Linux replaces it
// and the viewer keeps the file it opened; Windows moves nothing onto a file in use, so the export
// fails, says why, and leaves the file and its folder as they were.
void tst_Exporters::fileHeldOpenByAnotherProgram() {
    QFETCH(QString, format);
    QTemporaryDir dir(tempPath(QStringLiteral("held-XXXXXX")));
    const QString path = dir.filePath(QStringLiteral("report.") + format);
    const QByteArray previous("the report written yesterday");
    QFile viewer(path);
    // Open for reading and writing, the one handle can both store the old content and read it
    // again after the export. The flush puts the bytes into the file before the exporter meets it.
    QVERIFY(viewer.open(QIODevice::ReadWrite) && viewer.write(previous) == previous.size() && viewer.flush());

    const bool onWindows = QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
    try {
        exportTo(format, path);
        QVERIFY2(!onWindows, "Windows replaced a file in use");
    } catch (const r10::Error& error) {
        QVERIFY2(onWindows, qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("o arquivo está em uso")),
                 qPrintable(error.message()));
        QVERIFY(error.message().contains(path));
    }
    // On Linux this handle still refers to the file it opened, even though the path now leads to
    // the new one, so the old content is expected on both systems.
    QVERIFY(viewer.seek(0));
    QCOMPARE(viewer.readAll(), previous);
    viewer.close();
    QFile now(path);
    QVERIFY(now.open(QIODevice::ReadOnly));
    // The path itself must hold the old content on Windows and something else everywhere else.
    QCOMPARE(now.readAll() == previous, onWindows);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
}

void tst_Exporters::refusesTargetsThatAreNotRegularFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("é uma pasta");
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("é um FIFO");
    QTest::newRow("device") << QStringLiteral("device") << QStringLiteral("é um dispositivo");
    QTest::newRow("link to a folder") << QStringLiteral("link to folder") << QStringLiteral("é uma pasta");
    QTest::newRow("dangling link") << QStringLiteral("dangling link") << QStringLiteral("não existe");
    QTest::newRow("file in use") << QStringLiteral("in use") << QStringLiteral("em uso");
    QTest::newRow("link to a file in use") << QStringLiteral("link in use") << QStringLiteral("em uso");
    QTest::newRow("hard link to a file in use")
        << QStringLiteral("hard link in use") << QStringLiteral("em uso");
}

void tst_Exporters::refusesTargetsThatAreNotRegularFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir(tempPath(QStringLiteral("targets-XXXXXX")));
    QString target = dir.filePath(QStringLiteral("target"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    // Takes target by reference and makes the link at that path, pointing to the argument.
    const auto link = [&target](const QString& to) { return r10::test::makeSymbolicLink(to, target); };
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(target));
    } else if (kind == QLatin1String("fifo")) {
        if (!r10::test::makeFifo(target))
            QSKIP("this system has no FIFO in its folders");
    } else if (kind == QLatin1String("device")) {
        target = r10::test::deviceIn(dir.path());
        if (target.isEmpty())
            QSKIP("making a device node of the test's own needs root (CI runs as root)");
    } else if (kind == QLatin1String("link to folder")) {
        QVERIFY(QDir().mkpath(elsewhere));
        if (!link(elsewhere))
            QSKIP(NoSymbolicLinks);
    } else if (kind == QLatin1String("dangling link")) {
        // Nothing was created at elsewhere, which is what leaves the link dangling.
        if (!link(elsewhere))
            QSKIP(NoSymbolicLinks);
    } else {
        // The database of the session, reached by its own name or by another one.
        const QString database = kind == QLatin1String("in use") ? target : elsewhere;
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("host data") == 9);
        file.close();
        // Only the database's own name is registered. In the two link rows the target is another
        // name for it, so they pass only if the refusal recognises the file and not just its path.
        r10::FilesInUse::add(database);
        if (kind == QLatin1String("link in use") && !link(database))
            QSKIP(NoSymbolicLinks);
        if (kind == QLatin1String("hard link in use"))
            QVERIFY(r10::test::makeHardLink(database, target));
    }
    // Describes each entry by name, size and link target. QDir::System is needed for FIFOs,
    // devices and dangling links, which Qt leaves out of a listing otherwise.
    const auto entries = [&dir] {
        QStringList list;
        for (const QFileInfo& info :
             QDir(dir.path())
                 .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            list << info.fileName() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ') +
                        info.symLinkTarget();
        return list;
    };
    const QStringList before = entries();

    for (const QString& format : {QStringLiteral("json"), QStringLiteral("pdf"), QStringLiteral("png")}) {
        // The three formats run one after another on the same target, so each refusal must also
        // leave it intact for the next.
        try {
            exportTo(format, target);
            QFAIL(qPrintable(format + QStringLiteral(" export replaced the target")));
        } catch (const r10::UserError& error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
    }
    QCOMPARE(entries(), before);
    // The listing does not say what kind of entry it describes, so the FIFO is checked apart. For
    // the other rows the first half is true and the check passes.
    QVERIFY(kind != QLatin1String("fifo") || r10::os::fileKind(target) == r10::os::FileKind::Pipe);
}

void tst_Exporters::followsALinkToARegularFile() {
    QTemporaryDir dir(tempPath(QStringLiteral("link-XXXXXX")));
    const QString file = dir.filePath(QStringLiteral("report.json"));
    const QString link = dir.filePath(QStringLiteral("latest.json"));
    QFile previous(file);
    QVERIFY(previous.open(QIODevice::WriteOnly) && previous.write("old") == 3);
    previous.close();
    if (!r10::test::makeSymbolicLink(file, link))
        QSKIP(NoSymbolicLinks);

    JsonExporter::write(m_document, link);

    // Moving the new file onto the link's own path would have turned the link into a regular file
    // and left report.json old.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), file);
    QVERIFY(previous.open(QIODevice::ReadOnly));
    QCOMPARE(previous.readAll(), JsonExporter::toJson(m_document));
}

namespace {

// The files of a page folder with their bytes, hidden ones included.
QMap<QString, QByteArray> folderContents(const QString& path) {
    QMap<QString, QByteArray> contents;
    const QDir dir(path);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        // A folder cannot be opened as a file and gets a marker instead, so it still counts when
        // two maps are compared. The maps compare names as well as bytes.
        contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not a file>"));
    }
    return contents;
}

// Builds a document of any length by repeating the pages of another and numbering them from 1:
// five pages out of two take indexes 0, 1, 0, 1, 0. Each page is a copy, so the source keeps its
// numbers. The source needs at least one page, as the index is taken modulo its page count.
Document pagesOf(const Document& document, int count) {
    Document pages;
    pages.title = document.title;
    for (int i = 0; i < count; ++i) {
        Page page = document.page(i % document.pageCount());
        page.number = i + 1;
        pages.appendPage(page);
    }
    return pages;
}

} // namespace

// A document with nothing to write replaces nothing.
void tst_Exporters::pageSetWithoutPagesKeepsTheEarlierSet() {
    QTemporaryDir dir(tempPath(QStringLiteral("pages-XXXXXX")));
    PngExporter::writePages(pagesOf(m_document, 2), dir.path(), 20);
    const QMap<QString, QByteArray> before = folderContents(dir.path());
    try {
        PngExporter::writePages(Document(), dir.path(), 20);
        QFAIL("an empty page set was written");
    } catch (const r10::UserError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("não tem nenhuma página")),
                 qPrintable(error.message()));
    }
    QCOMPARE(folderContents(dir.path()), before);
}

void tst_Exporters::pageSetReplacesTheEarlierSetWhole() {
    QTemporaryDir dir(tempPath(QStringLiteral("pages-XXXXXX")));
    QFile notes(dir.filePath(QStringLiteral("notas.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("keep") == 4);
    notes.close();
    // The first set is the longer one, so pages 3 and 4 would remain if the second merely wrote
    // over files of the same name.
    PngExporter::writePages(pagesOf(m_document, 4), dir.path(), 20);
    PngExporter::writePages(pagesOf(m_document, 2), dir.path(), 20);

    // The two pages of the new set, none of the earlier one, other files untouched.
    QCOMPARE(folderContents(dir.path()).keys(),
             (QStringList{QStringLiteral("notas.txt"), QStringLiteral("pagina-001.png"),
                          QStringLiteral("pagina-002.png")}));
    // At 20 dpi, 297 x 210 mm is 233.9 x 165.4 pixels, rounded to 234 x 165.
    QCOMPARE(QImage(dir.filePath(QStringLiteral("pagina-002.png"))).size(), QSize(234, 165));
}

void tst_Exporters::pageSetFailingAtAnyPageKeepsTheEarlierSet_data() {
    QTest::addColumn<int>("failingPage");
    QTest::newRow("first page") << 1;
    QTest::newRow("second page") << 2;
    QTest::newRow("last page") << 3;
}

void tst_Exporters::pageSetFailingAtAnyPageKeepsTheEarlierSet() {
    QFETCH(int, failingPage);
    r10::test::SmallDisk disk(qint64(4) * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString folder = disk.filePath(QStringLiteral("paginas"));
    // Five pages against the three of the new set, so the comparison at the end also covers old
    // pages that have no successor.
    const Document earlier = pagesOf(m_document, 5);
    PngExporter::writePages(earlier, folder, 20);
    const QMap<QString, QByteArray> before = folderContents(folder);
    QCOMPARE(before.size(), 5);

    // Room for the pages before the failing one (each fits in the blocks its earlier twin took).
    qint64 room = 0;
    // Sizes are rounded up to whole blocks of 4096 bytes: a file of 5000 bytes counts as 8192.
    // With failingPage 1 the loop adds nothing and the first page already finds no room; with 3
    // there is room for pages 1 and 2 only.
    for (int page = 1; page < failingPage; ++page)
        room += (before.value(PngExporter::pageFileName(page)).size() + 4095) / 4096 * 4096;
    disk.fill(room);
    try {
        PngExporter::writePages(pagesOf(m_document, 3), folder, 20);
        QFAIL("the page set reported success on a full disk");
    } catch (const r10::Error& error) {
        QVERIFY2(error.message().contains(QStringLiteral("não há espaço livre no disco")),
                 qPrintable(error.message()));
    }
    // Pages written before the failure must be gone again, and the old files with the same names
    // must be unchanged.
    QCOMPARE(folderContents(folder), before);
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included below
// it; Qt Test finds the slots through that code.
QTEST_MAIN(tst_Exporters)
#include "tst_Exporters.moc"
