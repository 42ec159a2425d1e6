// Data exports of a report's rows: CSV as Brazilian spreadsheets read it, and the XLSX workbook
// reopened as the spreadsheet program would (the sheet, its styles and strings, unzipped), under
// the C locale and under one whose decimal separator is a comma.

#include "ReportTestSupport.h"

#include "platform/core/Error.h"
#include "platform/os/FileSystem.h"
#include "platform/report/export/CsvExporter.h"
#include "platform/report/export/XlsxExporter.h"
#include "support/SmallDisk.h"
#include "support/Zip.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <clocale>
#include <map>
#include <string>

using namespace r10::report;
using namespace r10::report::test;

// Registers the enum as a type that a QVariant can hold, since csvField_data() uses it as a
// column. The macro specialises a template of Qt's, so it stays at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(r10::report::DataTable::Type)

namespace {

using Type = DataTable::Type;

// Half past seven is 7.5/24 = 0.3125 of a day, a fraction a double holds exactly, which keeps the
// expected serial number in xlsxTypedCells() short.
const QDateTime Opening(QDate(2026, 12, 15), QTime(7, 30));

QByteArray unzip(const QString& path, const QString& member) {
    return r10::test::zipMember(path, member);
}

// Makes LC_NUMERIC a Brazilian locale, whose decimal separator is a comma: Windows has one by name;
// glibc gets one made for the test with localedef (from Debian's locales) when the system has none.
bool useDecimalCommaLocale(const QTemporaryDir& scratch) {
    // Both names are tried on every system: setlocale() returns null and changes nothing for a
    // name it does not know. On success LC_NUMERIC stays changed, and the caller has to put it
    // back.
    for (const char* name : {"pt_BR.UTF-8", "Portuguese_Brazil.1252"}) {
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    }
    const QString made = scratch.filePath(QStringLiteral("pt_BR.UTF-8"));
    // Any result but 0 counts as no locale: execute() returns a negative number when localedef is
    // not installed or crashes, and its own exit code otherwise.
    if (QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                           QStringLiteral("UTF-8"), made}) != 0)
        return false;
    // glibc looks for locales in the folder LOCPATH names, so this has to come before setlocale(),
    // and the compiled locale's folder must bear the very name asked for below.
    qputenv("LOCPATH", QFile::encodeName(scratch.path()));
    return std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") != nullptr;
}

// The attributes of every element of that name, in document order.
std::vector<QXmlStreamAttributes> elements(const QByteArray& xml, const QString& name) {
    std::vector<QXmlStreamAttributes> found;
    QXmlStreamReader reader(xml);
    // atEnd() also turns true at an XML error, so empty or broken input ends the loop with what
    // was found so far. A caller then sees missing elements, not an exception.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            found.push_back(reader.attributes());
    }
    return found;
}

// A cell as the sheet's XML holds it, with nothing looked up: the value of a shared string is an
// index into xl/sharedStrings.xml, and the style leads to a number format only through cellXfs.
struct Cell {
    QString type;  // the "t" attribute: "s" for a shared string, empty for a number
    int style = 0; // index into cellXfs
    QString value;
};

// The cells of a worksheet by reference ("A1").
std::map<QString, Cell> cells(const QByteArray& sheet) {
    std::map<QString, Cell> result;
    QXmlStreamReader reader(sheet);
    // Kept across turns of the loop, because the value comes in a v element inside the c element
    // that carries the reference.
    QString reference;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("c")) {
            reference = reader.attributes().value(QLatin1String("r")).toString();
            // The cell is entered before any value is seen, so one that has only a style ends up
            // in the map with an empty value. A missing "s" attribute reads as 0, the default
            // style.
            result[reference] = {reader.attributes().value(QLatin1String("t")).toString(),
                                 reader.attributes().value(QLatin1String("s")).toInt(),
                                 {}};
        } else if (reader.isStartElement() && reader.name() == QLatin1String("v")) {
            result[reference].value = reader.readElementText();
        }
    }
    return result;
}

// Two rows that cover the cases between them: the first has a value of each type, the second has
// nulls in a date and a decimal column and a text with both the CSV separator and quotes.
DataTable sample() {
    DataTable table;
    table.columns = {{QStringLiteral("Câmara"), Type::Text},
                     {QStringLiteral("Abertura"), Type::DateTime},
                     {QStringLiteral("Lote"), Type::Integer},
                     {QStringLiteral("pH"), Type::Decimal, 2}};
    table.rows = {{QStringLiteral("1 - Resfriamento"), Opening, 12, 5.8},
                  {QStringLiteral("2 - Câmara; \"fria\""), QVariant(), 13, QVariant()}};
    return table;
}

} // namespace

class tst_DataExporters : public QObject {
    Q_OBJECT

private slots:
    void csvField_data();
    void csvField();
    void csvFile();
    void xlsxTypedCells_data();
    void xlsxTypedCells();
    void xlsxPropertiesAndColumnWidths();
    void xlsxScratchOnFullDisk();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
};

void tst_DataExporters::csvField_data() {
    QTest::addColumn<Type>("type");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("field");
    QTest::newRow("decimal comma, fixed places")
        << Type::Decimal << 2 << QVariant(5.8) << QStringLiteral("5,80");
    QTest::newRow("no thousands separator")
        << Type::Decimal << 2 << QVariant(1234.5) << QStringLiteral("1234,50");
    // Rounded to the column's one place, not cut: -0.26 gives -0,3. Being a number, it keeps its
    // bare minus sign, unlike the text "-3" further down.
    QTest::newRow("negative decimal") << Type::Decimal << 1 << QVariant(-0.26) << QStringLiteral("-0,3");
    QTest::newRow("integer") << Type::Integer << 0 << QVariant(120045) << QStringLiteral("120045");
    QTest::newRow("date and time") << Type::DateTime << 0 << QVariant(Opening)
                                   << QStringLiteral("15/12/2026 07:30");
    QTest::newRow("null is empty") << Type::Decimal << 2 << QVariant() << QString();
    QTest::newRow("accents as UTF-8")
        << Type::Text << 0 << QVariant(QStringLiteral("Não Conforme")) << QStringLiteral("Não Conforme");
    QTest::newRow("separator quoted")
        << Type::Text << 0 << QVariant(QStringLiteral("UE; China")) << QStringLiteral("\"UE; China\"");
    QTest::newRow("quotes doubled") << Type::Text << 0 << QVariant(QStringLiteral("câmara \"A\""))
                                    << QStringLiteral("\"câmara \"\"A\"\"\"");
    QTest::newRow("line break quoted")
        << Type::Text << 0 << QVariant(QStringLiteral("3\n7")) << QStringLiteral("\"3\n7\"");
    QTest::newRow("formula kept a text")
        << Type::Text << 0 << QVariant(QStringLiteral("=1+1")) << QStringLiteral("'=1+1");
    // The column's type decides, not the look of the value: a text that starts with a minus sign
    // gets the apostrophe that keeps a spreadsheet from computing it.
    QTest::newRow("negative-looking text")
        << Type::Text << 0 << QVariant(QStringLiteral("-3")) << QStringLiteral("'-3");
    QTest::newRow("formula after a tab")
        << Type::Text << 0 << QVariant(QStringLiteral("\t=9+9")) << QStringLiteral("'\t=9+9");
    // Both rules apply here, in this order: the apostrophe goes before the text, then the carriage
    // return has the whole field quoted, so the apostrophe stands inside the quotes. The tab above
    // needs no quotes.
    QTest::newRow("formula after a carriage return")
        << Type::Text << 0 << QVariant(QStringLiteral("\r=9+9")) << QStringLiteral("\"'\r=9+9\"");
    QTest::newRow("formula after a line feed")
        << Type::Text << 0 << QVariant(QStringLiteral("\n@SUM(1)")) << QStringLiteral("\"'\n@SUM(1)\"");
}

void tst_DataExporters::csvField() {
    QFETCH(Type, type);
    QFETCH(int, decimals);
    QFETCH(QVariant, value);
    QFETCH(QString, field);
    DataTable table;
    // The second column marks where the tested field ends: a null value must still leave its
    // separator, giving the row ";x".
    table.columns = {{QStringLiteral("Valor"), type, decimals}, {QStringLiteral("Fim"), Type::Text}};
    table.rows = {{value, QStringLiteral("x")}};

    const QByteArray csv = CsvExporter::toCsv(table);

    // The whole output is compared, so the byte order mark, the heading row and the CR LF after
    // the last row are checked with each value.
    QCOMPARE(csv, QByteArray("\xEF\xBB\xBF") + "Valor;Fim\r\n" + field.toUtf8() + ";x\r\n");
}

void tst_DataExporters::csvFile() {
    const QString path = tempPath(QStringLiteral("rows.csv"));
    CsvExporter::write(sample(), path);
    QFile file(path);
    // Opened without QIODevice::Text, which on Windows would turn CR LF into LF and hide the line
    // ends being checked.
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The byte order mark is a literal of its own: written together, the C of "Câmara" would be
    // read as one more hexadecimal digit of the last escape. In the last row the null pH leaves
    // the line ending in a separator.
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                        "Câmara;Abertura;Lote;pH\r\n"
                                        "1 - Resfriamento;15/12/2026 07:30;12;5,80\r\n"
                                        "\"2 - Câmara; \"\"fria\"\"\";;13;\r\n"));
}

void tst_DataExporters::xlsxTypedCells_data() {
    QTest::addColumn<bool>("decimalComma"); // the program's C locale prints "5,8"
    QTest::newRow("C locale") << false;
    QTest::newRow("Brazilian locale") << true;
}

void tst_DataExporters::xlsxTypedCells() {
    QFETCH(bool, decimalComma);
    // Copied into a string because a later setlocale() call may overwrite the text it returned.
    const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
    // Set before the locale changes, so that it is also put back when a failed check or QSKIP
    // leaves the function early.
    const auto restore = qScopeGuard([&locale] { std::setlocale(LC_NUMERIC, locale.c_str()); });
    const QTemporaryDir scratch;
    if (decimalComma && !useDecimalCommaLocale(scratch))
        QSKIP("no locale with a decimal comma here, and none could be made (localedef)");
    const QString path = tempPath(QStringLiteral("rows.xlsx"));
    XlsxExporter::write(sample(), path, QStringLiteral("Registro de pH"));

    QVERIFY(unzip(path, QStringLiteral("xl/workbook.xml")).contains("name=\"Registro de pH\""));
    const std::map<QString, Cell> sheet = cells(unzip(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    // The position in this list is the index the cells use. That holds while each shared string
    // has a single t element; a string split into formatted runs would shift the ones after it.
    QStringList sharedStrings;
    {
        QXmlStreamReader reader(unzip(path, QStringLiteral("xl/sharedStrings.xml")));
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("t"))
                sharedStrings << reader.readElementText();
        }
    }
    // A cell that is not a shared string gives an empty text, so a heading written as a number
    // fails the comparison. A reference the sheet lacks makes at() throw.
    const auto text = [&](const QString& reference) {
        const Cell& cell = sheet.at(reference);
        return cell.type == QLatin1String("s") ? sharedStrings.value(cell.value.toInt()) : QString();
    };

    // The heading row and the texts are strings; numbers and dates are numbers.
    QCOMPARE(text(QStringLiteral("A1")), QStringLiteral("Câmara"));
    QCOMPARE(text(QStringLiteral("D1")), QStringLiteral("pH"));
    // Row 1 holds the headings, so the sample's first row is row 2 of the sheet and its second is
    // row 3.
    QCOMPARE(text(QStringLiteral("A3")), QStringLiteral("2 - Câmara; \"fria\""));
    QCOMPARE(sheet.at(QStringLiteral("C2")).type, QString());
    QCOMPARE(sheet.at(QStringLiteral("C2")).value, QStringLiteral("12"));
    QCOMPARE(sheet.at(QStringLiteral("D2")).type, QString());
    QCOMPARE(sheet.at(QStringLiteral("D2")).value.toDouble(), 5.8);
    // Days since 30/12/1899 with the time of day as a fraction.
    QCOMPARE(sheet.at(QStringLiteral("B2")).type, QString());
    // 15/12/2026 is day 46371, and 07:30 adds 0.3125.
    QCOMPARE(sheet.at(QStringLiteral("B2")).value.toDouble(), 46371.3125);
    // Null values are empty cells.
    QVERIFY(!sheet.count(QStringLiteral("B3")) || sheet.at(QStringLiteral("B3")).value.isEmpty());
    // A null may be left out of the sheet or written as a cell with a style and no value. count()
    // comes first because at() throws for a missing cell.
    QVERIFY(!sheet.count(QStringLiteral("D3")) || sheet.at(QStringLiteral("D3")).value.isEmpty());

    // The date's style shows it as a date; the pH's with its two places.
    const QByteArray styles = unzip(path, QStringLiteral("xl/styles.xml"));
    // Holds only the formats spelled out in numFmt elements. One used by a built-in number alone
    // has no entry, and formatOf() would give an empty text for it.
    std::map<int, QString> formatCodes;
    for (const QXmlStreamAttributes& format : elements(styles, QStringLiteral("numFmt")))
        formatCodes[format.value(QLatin1String("numFmtId")).toInt()] =
            format.value(QLatin1String("formatCode")).toString();
    std::vector<int> xfFormats;
    {
        QXmlStreamReader reader(styles);
        // The styles have xf elements in cellStyleXfs too. Counting those would shift the
        // positions in xfFormats, which must match the style index of the cells.
        bool inCellXfs = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (reader.isEndElement() && reader.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            else if (inCellXfs && reader.isStartElement() && reader.name() == QLatin1String("xf"))
                xfFormats.push_back(reader.attributes().value(QLatin1String("numFmtId")).toInt());
        }
    }
    // Goes from the cell's style to the xf at that position, from there to its numFmtId, and then
    // to the format code.
    const auto formatOf = [&](const QString& reference) {
        return formatCodes[xfFormats.at(static_cast<size_t>(sheet.at(reference).style))];
    };
    QCOMPARE(formatOf(QStringLiteral("B2")), QStringLiteral("dd/mm/yyyy hh:mm"));
    QCOMPARE(formatOf(QStringLiteral("D2")), QStringLiteral("0.00"));
}

void tst_DataExporters::xlsxPropertiesAndColumnWidths() {
    DataTable table;
    const QString qualifications = QStringLiteral("CHN, HLT, LST, RUS, UE, Cota Hilton");
    table.columns = {{QStringLiteral("Lote"), Type::Integer},
                     {QStringLiteral("Conforme Para"), Type::Text},
                     {QStringLiteral("Abertura"), Type::DateTime}};
    table.rows = {{12, qualifications, Opening}, {7, QStringLiteral("UE"), Opening}};
    PdfMetadata properties;
    properties.title = QStringLiteral("Registro de pH em Meias Carcaças – ABATE BOVINO – 15/12/2026");
    properties.author = QStringLiteral("INSPETOR");
    properties.subject = QStringLiteral("Situação: Todas");
    properties.created = Opening;
    const QString path = tempPath(QStringLiteral("properties.xlsx"));
    XlsxExporter::write(table, path, QStringLiteral("Registro de pH"), properties);

    const QString core = QString::fromUtf8(unzip(path, QStringLiteral("docProps/core.xml")));
    // Searching the raw XML works because the title has no character that XML escapes, such as an
    // ampersand.
    QVERIFY2(core.contains(QStringLiteral("<dc:title>") + properties.title + QStringLiteral("</dc:title>")),
             qPrintable(core));
    QVERIFY2(core.contains(QStringLiteral("<dc:creator>INSPETOR</dc:creator>")), qPrintable(core));
    QVERIFY2(core.contains(QStringLiteral("<dc:subject>Situação: Todas</dc:subject>")), qPrintable(core));

    // Widths in characters: the longest value, or the heading and its filter button.
    std::map<int, double> widths;
    // Filed under the first column a col element covers. Columns sharing one element would leave
    // the later ones at 0, and their checks below would fail.
    for (const QXmlStreamAttributes& column :
         elements(unzip(path, QStringLiteral("xl/worksheets/sheet1.xml")), QStringLiteral("col")))
        widths[column.value(QLatin1String("min")).toInt()] = column.value(QLatin1String("width")).toDouble();
    // The text of 35 characters outweighs the heading. In column 1 the heading decides, 4 + 3 = 7
    // against the two characters of "12", and in column 3 the date as shown, with 16.
    QVERIFY2(widths[2] >= qualifications.size(), qPrintable(QString::number(widths[2])));
    QVERIFY2(widths[1] >= QStringLiteral("Lote").size() + 3, qPrintable(QString::number(widths[1])));
    QVERIFY2(widths[3] >= QStringLiteral("15/12/2026 07:30").size(), qPrintable(QString::number(widths[3])));
}

// The workbook is put together in the temporary folder first; that folder being full is said in
// the user's words, not libxlsxwriter's ("Zip generic error ZIP_ERRNO").
void tst_DataExporters::xlsxScratchOnFullDisk() {
    r10::test::SmallDisk disk(qint64(1024) * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    disk.fill(0);
    const QByteArray variable = r10::os::temporaryFolderVariable().toLatin1();
    const QByteArray previous = qgetenv(variable.constData());
    // Declared after the disk, so it runs before the disk is released, and the variable no longer
    // points there by then.
    const auto restore = qScopeGuard([&] { qputenv(variable.constData(), previous); });
    qputenv(variable.constData(), QFile::encodeName(disk.path()));
    const QString path = tempPath(QStringLiteral("scratch-full.xlsx"));
    // Caught by hand, not with QVERIFY_THROWS_EXCEPTION, because the message itself is checked.
    try {
        XlsxExporter::write(sample(), path, QStringLiteral("Registro de pH"));
        QFAIL("the workbook was written on a full disk");
    } catch (const r10::Error& error) {
        QVERIFY2(error.message().contains(QStringLiteral("não há espaço livre no disco")),
                 qPrintable(error.message()));
        QVERIFY2(!error.message().contains(QStringLiteral("ZIP")), qPrintable(error.message()));
    }
    QVERIFY(!QFile::exists(path));
}

void tst_DataExporters::failedWriteLeavesNoFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("csv") << QStringLiteral("rows.csv");
    QTest::newRow("xlsx") << QStringLiteral("rows.xlsx");
}

void tst_DataExporters::failedWriteLeavesNoFile() {
    QFETCH(QString, name);
    // tempPath() creates its own folder but not the one inside the name, so the target's folder is
    // missing and neither exporter can create its file.
    const QString path = tempPath(QStringLiteral("no-such-folder/") + name);
    const auto write = [&] {
        if (name.endsWith(QLatin1String(".csv")))
            CsvExporter::write(sample(), path);
        else
            XlsxExporter::write(sample(), path, QStringLiteral("Registro de pH"));
    };
    QVERIFY_THROWS_EXCEPTION(r10::Error, write());
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(tst_DataExporters)
#include "tst_DataExporters.moc"
