// The pH register's rows as data (HalfCarcassTable) are the rows the report prints: for each filter,
// the table's rows, formatted as the report formats them, equal the rows of the half-carcass table
// read back from the page model, page by page, with each page's chamber. Also the document
// properties a register file carries.

#include "platform/report/ReportTestSupport.h"
#include "platform/report/page/Document.h"
#include "reports/ph_register/HalfCarcassTable.h"
#include "reports/ph_register/PhRegisterMetadata.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"
#include "support/Fixture.h"

#include <QLocale>
#include <QTest>

using r10::ph::HalfCarcassTable;
using r10::ph::PhRegisterMetadata;
using r10::ph::PhRegisterReport;
using r10::ph::ReportFilter;
using r10::report::DataTable;
using r10::report::Document;
using r10::report::Element;
using r10::report::Page;
using r10::report::TextElement;
using r10::report::test::allPages;
using r10::test::Fixture;

Q_DECLARE_METATYPE(ReportFilter)

namespace {

const QDate Day(2026, 12, 14);

// The data texts of one printed half-carcass row, in the table's column order.
const char* const RowTexts[] = {"ppDBText27", "ppDBText9",  "ppDBText23", "ppDBText22",
                                "ppDBText26", "ppDBText25", "ppDBText24", "ppDBText11"};

// The half-carcass rows the pages print: the page's chamber, then the row's texts ("" where the
// report prints nothing). A row starts with its first cell, ppShape21.
QList<QStringList> printedRows(const Document& document) {
    QList<QStringList> rows;
    for (const Page& page : allPages(document)) {
        const QStringList chamber = r10::report::test::textsOf(page, QStringLiteral("ppDBText8"));
        for (const Element& element : page.elements) {
            const QString& object = r10::report::elementObject(element);
            if (object == QLatin1String("ppShape21")) {
                rows << QStringList(std::size(RowTexts) + 1);
                rows.last()[0] = chamber.value(0);
                continue;
            }
            const auto* text = std::get_if<TextElement>(&element);
            const auto column = std::find_if(std::begin(RowTexts), std::end(RowTexts),
                                             [&](const char* name) { return object == QLatin1String(name); });
            if (text && column != std::end(RowTexts) && !rows.isEmpty())
                rows.last()[int(column - std::begin(RowTexts)) + 1] = text->text;
        }
    }
    return rows;
}

// The table's rows with the chamber and the printed columns, formatted as the report prints them.
QList<QStringList> tableRows(const DataTable& table) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QList<QStringList> rows;
    for (const std::vector<QVariant>& values : table.rows) {
        QStringList row{values.at(1).toString()};
        for (size_t c = 3; c < table.columns.size(); ++c) {
            const QVariant& value = values.at(c);
            const DataTable::Column& column = table.columns.at(c);
            row << (value.isNull() || value.toString().isEmpty() ? QString()
                    : column.type == DataTable::Type::Decimal
                        ? brazil.toString(value.toDouble(), 'f', column.decimals)
                    : column.type == DataTable::Type::Integer ? QString::number(value.toLongLong())
                                                              : value.toString());
        }
        rows << row;
    }
    return rows;
}

// Two chambers on line 1: lot 12 (UE) and lot 13 (China); some halves rejected or with anomalies.
struct Day2Chambers {
    Fixture f;
    qint64 line = 0;

    Day2Chambers() {
        const qint64 co = f.company(1);
        line = f.line(co, QStringLiteral("Linha Bovinos"));
        const qint64 ue = f.qualification(QStringLiteral("UE"));
        const qint64 china = f.qualification(QStringLiteral("CHN"));
        const qint64 lotUe = f.lot(co, 12, ue, Day);
        const qint64 lotChina = f.lot(co, 13, china, Day);
        f.reason(3, QStringLiteral("Contusão"));
        qint64 sequence = 1;
        for (qint64 chamber : {101, 102}) {
            const qint64 opening =
                f.opening(f.chamber(chamber, QStringLiteral("Resfriamento"), chamber - 100), line, Day);
            for (int i = 0; i < 6; ++i) {
                const bool ofChina = i % 3 == 2;
                const qint64 animal = f.animal(ofChina ? lotChina : lotUe, sequence++,
                                               i == 1 ? QStringLiteral("NC") : QStringLiteral("EX"));
                f.conformsTo(animal, Fixture::HalfA, ofChina ? china : ue);
                f.half(opening, animal, 1, 5.6 + 0.05 * i);
                f.half(opening, animal, 2, i == 4 ? QVariant() : QVariant(6.1));
                if (i == 0)
                    f.anomaly(animal, Fixture::HalfB, 3);
            }
        }
    }
};

} // namespace

class tst_PhDataExport : public QObject {
    Q_OBJECT

private slots:
    void rowsAreThePrintedRows_data();
    void rowsAreThePrintedRows();
    void documentProperties();
};

void tst_PhDataExport::rowsAreThePrintedRows_data() {
    QTest::addColumn<ReportFilter>("filter");
    QTest::addColumn<int>("halves");
    ReportFilter all;
    all.situation = ReportFilter::Todas;
    QTest::newRow("whole day") << all << 24;
    ReportFilter conforme = all;
    conforme.situation = ReportFilter::Conforme;
    QTest::newRow("conforming only") << conforme << 20;
    ReportFilter qualification = all;
    qualification.qualifications = {QStringLiteral("CHN")};
    QTest::newRow("one qualification") << qualification << 8;
    ReportFilter chamber = all;
    chamber.chambers = {102};
    QTest::newRow("one chamber") << chamber << 12;
    ReportFilter lot = all;
    lot.lots = {12};
    lot.chambers = {101};
    QTest::newRow("lot and chamber") << lot << 8;
}

void tst_PhDataExport::rowsAreThePrintedRows() {
    QFETCH(ReportFilter, filter);
    QFETCH(int, halves);
    Day2Chambers day;
    filter.lineId = double(day.line);
    filter.slaughterDate = Day;
    PhRegisterReport report(day.f.connection());
    report.open(filter);
    const Document document = report.generate();

    const DataTable table = HalfCarcassTable::read(report.data());

    QCOMPARE(int(table.rows.size()), halves);
    QCOMPARE(tableRows(table), printedRows(document));
    // The opening's time is a date-time value (12.5 hours after the closing at 20:00), the
    // chamber's code a number.
    QCOMPARE(table.rows.front().at(2).toDateTime(), QDateTime(Day.addDays(1), QTime(8, 30)));
    QVERIFY(table.rows.front().at(0).toLongLong() >= 101);
}

void tst_PhDataExport::documentProperties() {
    ReportFilter filter;
    filter.slaughterDate = Day;
    filter.situation = ReportFilter::NaoConforme;
    filter.listaCamaraFiltro = QStringLiteral("101, 102");
    filter.listaLoteFiltro = QStringLiteral("<Todas>");
    filter.listaProcedenciaFiltro = QStringLiteral("UE");

    const r10::report::PdfMetadata metadata =
        PhRegisterMetadata::of(filter, QStringLiteral("Linha Bovinos  "), QStringLiteral("INSPETOR"));

    QCOMPARE(metadata.title, QStringLiteral("Registro de pH em Meias Carcaças – Linha Bovinos – 14/12/2026"));
    QCOMPARE(metadata.author, QStringLiteral("INSPETOR"));
    QVERIFY2(metadata.subject.contains(QStringLiteral(
                 "Situação: Não Conforme; câmaras: 101, 102; lotes: <Todas>; habilitações: UE.")),
             qPrintable(metadata.subject));

    // From an opened report: its line's description, its connection's user, its filter's lists.
    Day2Chambers day;
    ReportFilter opened;
    opened.lineId = double(day.line);
    opened.slaughterDate = Day;
    opened.chambers = {102};
    PhRegisterReport report(day.f.connection());
    report.open(opened);
    const r10::report::PdfMetadata ofReport = PhRegisterMetadata::of(report);
    QCOMPARE(ofReport.title, QStringLiteral("Registro de pH em Meias Carcaças – Linha Bovinos – 14/12/2026"));
    QCOMPARE(ofReport.author, Fixture::User);
    QVERIFY2(ofReport.subject.contains(QStringLiteral("câmaras: 102;")), qPrintable(ofReport.subject));
}

QTEST_MAIN(tst_PhDataExport)
#include "tst_ph_data_export.moc"
