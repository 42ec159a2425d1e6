// The pH register report on a real embedded host database: its pages as the page model holds them
// (pinned locale pt_BR, time zone and print time), the band computations, and the statements one
// generation costs.

#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/report/export/JsonExporter.h"
#include "platform/report/page/Document.h"
#include "reports/ph_register/AnomaliasText.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"
#include "support/Fixture.h"

#include <QSet>
#include <QTest>

#include <optional>

using r10::db::ClientDataSet;
using r10::ph::AnomaliasText;
using r10::ph::PhRegisterReport;
using r10::ph::ReportFilter;
using r10::report::BoxElement;
using r10::report::Document;
using r10::report::Element;
using r10::report::Page;
using r10::report::TextElement;
using r10::report::test::allPages;
using r10::report::test::countOf;
using r10::report::test::elementsOf;
using r10::report::test::textsOf;
using r10::test::Fixture;

namespace {

// The slaughter date shared by the plant's lots and openings. Tests that need a day without
// chambers ask for Day.addDays(1), for which the plant holds no opening.
const QDate Day(2026, 12, 14);
// Handed to the filler through its options instead of the clock, so the emission date always
// prints as 15/12/2026 and two generations can be compared byte for byte. It lies one day after
// Day, so an emission date cannot be mistaken for the slaughter date.
const QDateTime PrintTime(QDate(2026, 12, 15), QTime(7, 30));

// Reading the page model -----------------------------------------------------------------------------

// Numbers of the pages (1-based) on which an object prints.
QList<int> pagesOf(const Document& document, const QString& object) {
    QList<int> pages;
    for (const Page& page : allPages(document)) {
        for (const Element& element : page.elements) {
            if (r10::report::elementObject(element) == object) {
                // One match is enough: the break below keeps a page from being listed once per
                // instance when the object prints several times on it.
                pages << page.number;
                break;
            }
        }
    }
    return pages;
}

// Top edges, in millimetres, of every instance of the object on the page, in the order of the
// page's elements. The list is empty when the object did not print, so callers check the size or
// rely on its presence before taking first() or last().
QList<qreal> tops(const Page& page, const QString& object) {
    QList<qreal> result;
    for (const Element& element : page.elements) {
        if (r10::report::elementObject(element) == object)
            result << r10::report::elementRectMm(element).top();
    }
    return result;
}

// The scenario ---------------------------------------------------------------------------------------

// Company 1 (the session's) with one slaughter line and the qualification UE; chambers, lots and
// animals are added per test. Every half conforms to UE unless the test says otherwise.
struct Plant {
    // The members are initialised in declaration order and each uses earlier ones: the line needs
    // co, and the lot needs co and ue. Moving lot above ue would read an id that is not yet set.
    Fixture f;
    qint64 co = f.company(1);
    qint64 line = f.line(co, QStringLiteral("Linha Bovinos"));
    qint64 ue = f.qualification(QStringLiteral("UE"));
    qint64 lot = f.lot(co, 12, ue, Day);
    // Shared by all lots, not counted per lot, so animals put into different lots of one plant
    // still get distinct sequence numbers.
    qint64 nextSequence = 1;
    // Created by the first open() and then kept, so later openings and generations run on the same
    // report object, which is what the tests for leftover state depend on. Declared after f, it is
    // destroyed before the fixture whose connection it was given.
    std::optional<PhRegisterReport> report;

    // Every call creates a new chamber. A test that wants two openings in one chamber creates the
    // chamber once and calls f.opening itself. With the UE qualification, maturacao 1 prints the
    // range 5,50 to 6,00 and 0 prints 5,50 to 5,80.
    qint64 opening(qint64 code, const QString& name, int maturacao = 0) {
        return f.opening(f.chamber(code, name), line, Day, maturacao);
    }

    // An animal of the lot with both halves in the opening.
    qint64 animal(qint64 opening, double ph = 5.8, qint64 ofLot = 0) {
        // ofLot 0 stands for the plant's own lot 12. The sequence number is consumed here, so a
        // test that adds an animal by hand must take it from nextSequence as well, or pick one
        // that is clearly out of the way.
        const qint64 animal = f.animal(ofLot ? ofLot : lot, nextSequence++);
        // Both halves conform to UE even when ofLot belongs to another qualification, so an
        // animal's status and the qualification of its lot can differ.
        f.conformsTo(animal, Fixture::HalfA, ue);
        f.conformsTo(animal, Fixture::HalfB, ue);
        // The two halves hang in the same opening with the same pH. The id is returned so that the
        // caller can attach anomalies or a typification to the animal afterwards.
        f.half(opening, animal, 1, ph);
        f.half(opening, animal, 2, ph);
        return animal;
    }

    // Adds two half carcasses per animal: a count of 5 makes the report print 10.
    void animals(qint64 opening, int count) {
        for (int i = 0; i < count; ++i)
            animal(opening);
    }

    // Opens the report of the plant's line and day.
    void open(bool imprimiDataEmissao = false) {
        ReportFilter filter;
        filter.lineId = static_cast<double>(line);
        filter.slaughterDate = Day;
        filter.imprimiDataEmissao = imprimiDataEmissao;
        // Only the first call constructs the report. Later calls reopen the existing object with
        // the new filter, so anything it failed to reset would show up in the next document.
        if (!report)
            report.emplace(f.connection());
        report->open(filter);
    }

    // Opens and then fills. Calling report->generate directly prints again without reopening,
    // which is how the tests tell a print from a preview.
    Document generate(bool imprimiDataEmissao = false) {
        open(imprimiDataEmissao);
        return report->generate(options());
    }

    static r10::report::ReportFiller::Options options() {
        r10::report::ReportFiller::Options options;
        options.printTime = PrintTime;
        return options;
    }
};

// Reads one field of all records from the first on, and leaves the table positioned at its end.
QStringList column(ClientDataSet& table, const QString& field) {
    QStringList values;
    for (table.first(); !table.eof(); table.next())
        values << table.text(field);
    return values;
}

} // namespace

class tst_PhReport : public QObject {
    Q_OBJECT

private slots:
    // Computations.
    void splitAnomalias_data();
    void splitAnomalias();
    void overlongSelectionText();
    void grandTotalsOverChambers();
    void generalLegend();
    void generalLegendFirstPhTextWins();
    void disqualificationReasons();
    void noReasonsHidesTheirTable();
    void conformeParaCell();
    void emissionDate_data();
    void emissionDate();
    void secondGenerationSameFigures();
    void statementsDoNotGrowWithHalves();
    void statementsDoNotGrowWithPages();
    void chamberWithTwoOpenings();
    void emptyReportSaysSo_data();
    void emptyReportSaysSo();

    // Pages.
    void openingStatementEndsAfterItsFirstPage();
    void handlerOrder();
    void filterEcho();
    void numberFormats_data();
    void numberFormats();
    void chamberRunsOverPages();
    void chambersNeverSharePage();
    void reasonsFollowGrandTotals();
    void lotGridGrowsHeader();
    void wrappedStatusGrowsItsRow();
    void statusCutsThatReadAlikeWrap();
};

// Computations ---------------------------------------------------------------------------------------

void tst_PhReport::splitAnomalias_data() {
    // The rows pin down the splitting rules: a comma or a blank ends an unquoted item, blanks
    // around items vanish, and an item between or before commas counts even when empty. Quotes
    // protect both commas and blanks.
    QTest::addColumn<QString>("anomalias");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("two codes") << QStringLiteral("3,7")
                               << QStringList{QStringLiteral("3"), QStringLiteral("7")};
    QTest::newRow("blank after comma")
        << QStringLiteral("3, 7") << QStringList{QStringLiteral("3"), QStringLiteral("7")};
    QTest::newRow("blanks around items")
        << QStringLiteral("  3 ,\t7  ") << QStringList{QStringLiteral("3"), QStringLiteral("7")};
    // QString() compares equal to an empty string, so this row demands that the middle item
    // exists, not that it is null rather than empty.
    QTest::newRow("two commas: empty item")
        << QStringLiteral("3,,7") << QStringList{QStringLiteral("3"), QString(), QStringLiteral("7")};
    QTest::newRow("comma at the end") << QStringLiteral("3,") << QStringList{QStringLiteral("3"), QString()};
    // Differs from the row above by a single blank: "3," yields a second, empty item, while "3, "
    // yields just the 3. A change that trims the text before splitting would merge the two cases.
    QTest::newRow("comma then blanks at the end")
        << QStringLiteral("3, ") << QStringList{QStringLiteral("3")};
    QTest::newRow("comma at the start")
        << QStringLiteral(",3") << QStringList{QString(), QStringLiteral("3")};
    QTest::newRow("blank inside ends the item")
        << QStringLiteral("3 7,9")
        << QStringList{QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("9")};
    QTest::newRow("quoted item") << QStringLiteral("\"3 7\",9")
                                 << QStringList{QStringLiteral("3 7"), QStringLiteral("9")};
    // Without the C++ escapes the input reads "a,""b""" with its outer quotes. The comma stays in
    // the item and each doubled quote becomes one, giving a,"b" as a single item.
    QTest::newRow("quoted with comma and doubled quote")
        << QStringLiteral("\"a,\"\"b\"\"\"") << QStringList{QStringLiteral("a,\"b\"")};
    QTest::newRow("unclosed quote runs to the end")
        << QStringLiteral("\"3,7") << QStringList{QStringLiteral("3,7")};
    QTest::newRow("only blanks") << QStringLiteral(" \t ") << QStringList{};
    QTest::newRow("empty") << QString() << QStringList{};
}

void tst_PhReport::splitAnomalias() {
    QFETCH(QString, anomalias);
    QFETCH(QStringList, items);
    QCOMPARE(AnomaliasText::split(anomalias), items);
}

void tst_PhReport::overlongSelectionText() {
    Plant p;
    PhRegisterReport report(p.f.connection());
    // The longest text that is still accepted, exactly CaracterWidth characters. The test tries
    // one character more first and then this one, so the limit is checked from both sides.
    const QString widest(PhRegisterReport::CaracterWidth, QLatin1Char('9'));
    bool refused = false;
    try {
        // Must throw r10::Error. An exception of another type is not caught here and fails the
        // test.
        report.AddClausulaInQtde(6, widest + QLatin1Char('9'), 1);
    } catch (const r10::Error&) {
        refused = true;
    }
    QVERIFY(refused);
    // At the limit nothing may be thrown. The call also shows that the report still takes a status
    // after having refused one.
    report.AddClausulaInQtde(6, widest, 1);
}

void tst_PhReport::grandTotalsOverChambers() {
    Plant p;
    // The same status in three chambers with 10, 4 and 6 half carcasses.
    p.animals(p.opening(1, QStringLiteral("Câmara A")), 5);
    p.animals(p.opening(2, QStringLiteral("Câmara B")), 2);
    p.animals(p.opening(3, QStringLiteral("Câmara C")), 3);

    const Document document = p.generate();

    // One count per chamber, in chamber order: 5, 2 and 3 animals with two halves each.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText4")),
             (QStringList{QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("6")}));
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText32")), QStringList{QStringLiteral("UE")});
    // All three chambers share the status UE, so the grand totals hold a single row: 10 + 4 + 6 =
    // 20. Rows kept per chamber would give three texts here.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText31")), QStringList{QStringLiteral("20")});
    QCOMPARE(textsOf(document, QStringLiteral("ppLblTotalGeral")), QStringList{QStringLiteral("20")});
    // The figure held by the report object has to agree with the one printed in the label.
    QCOMPARE(p.report->totalGeral(), 20.0);
}

void tst_PhReport::generalLegend() {
    Plant p;
    // Chambers A and C both have maturation and B has none, so three openings lead to two rows in
    // the general legend, A and C sharing one.
    p.animals(p.opening(1, QStringLiteral("Câmara A"), 1), 1);
    p.animals(p.opening(2, QStringLiteral("Câmara B"), 0), 1);
    p.animals(p.opening(3, QStringLiteral("Câmara C"), 1), 1);

    const Document document = p.generate();

    // One row per description and maturation, in description order, whatever the chamber order.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText34")),
             (QStringList{QStringLiteral("UE - Habilitação UE com Maturação"),
                          QStringLiteral("UE - Habilitação UE sem Maturação")}));
    // Same order as the descriptions: the row with maturation comes first and carries the wider
    // range, up to 6,00 instead of 5,80.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText35")),
             (QStringList{QStringLiteral(">= 5,50 E <= 6,00"), QStringLiteral(">= 5,50 E <= 5,80")}));
    // Each chamber legend heads its pH column with its own DESCRICAO_PH.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText16")),
             (QStringList{QStringLiteral("pH Aceito Maturacao"), QStringLiteral("pH Aceito"),
                          QStringLiteral("pH Aceito Maturacao")}));
}

void tst_PhReport::generalLegendFirstPhTextWins() {
    Plant p;
    // Two qualifications with the same acronym and description but different ranges: the same key.
    const qint64 other = p.f.qualification(QStringLiteral("UE"));
    // The first pair of limits is the one that prints for an opening without maturation, here 5,60
    // to 5,90. Without a different range the two chambers would show the same text and the test
    // could not tell which one was kept.
    p.f.qualificationLimits(other, 5.6, 5.9, 5.6, 6.1);
    const qint64 otherLot = p.f.lot(p.co, 13, other, Day);
    p.animal(p.opening(1, QStringLiteral("Câmara A")));
    const qint64 second = p.opening(2, QStringLiteral("Câmara B"));
    // Added by hand with a single half and sequence 99, far from the numbers nextSequence hands
    // out.
    p.f.half(second, p.f.animal(otherLot, 99), 1, 5.7);

    const Document document = p.generate();

    // Each chamber legend keeps the range of its own lot's qualification; merging happens only in
    // the general legend.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText14")),
             (QStringList{QStringLiteral(">= 5,50 E <= 5,80"), QStringLiteral(">= 5,60 E <= 5,90")}));
    // One row for the shared key, holding the text met first, that of Câmara A. The range 5,60 to
    // 5,90 of Câmara B does not appear.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText35")),
             QStringList{QStringLiteral(">= 5,50 E <= 5,80")});
}

void tst_PhReport::disqualificationReasons() {
    Plant p;
    p.f.reason(3, QStringLiteral("Contusão"));
    p.f.reason(7, QStringLiteral("pH fora da faixa"));
    const qint64 a = p.opening(1, QStringLiteral("Câmara A"));
    const qint64 b = p.opening(2, QStringLiteral("Câmara B"));
    const qint64 first = p.animal(a);
    // Both codes are recorded on half A alone, yet each will count for the two halves of this
    // animal.
    p.f.anomaly(first, Fixture::HalfA, 3);
    p.f.anomaly(first, Fixture::HalfA, 7);
    p.f.anomaly(p.animal(b), Fixture::HalfB, 7);
    p.f.anomaly(p.animal(b), Fixture::HalfA, 99); // no such reason: counted nowhere

    const Document document = p.generate();

    // Results kept for the whole carcass: both halves of an animal carry its codes.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText30")),
             (QStringList{QStringLiteral("3"), QStringLiteral("7")}));
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText29")),
             (QStringList{QStringLiteral("Contusão"), QStringLiteral("pH fora da faixa")}));
    // Code 3 comes from one animal, so 1 x 2 halves = 2. Code 7 comes from one animal in each
    // chamber, so 2 x 2 = 4.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText28")),
             (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    // The sum of the rows above, 2 + 4. Had the unknown code 99 been counted with its two halves,
    // this would read 8.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBCalc2")), QStringList{QStringLiteral("6")});
}

void tst_PhReport::noReasonsHidesTheirTable() {
    Plant p;
    p.f.reason(3, QStringLiteral("Contusão"));
    const qint64 a = p.opening(1, QStringLiteral("Câmara A"));
    p.f.anomaly(p.animal(a), Fixture::HalfA, 3);
    // Proves that the reasons table does print while there is a reason to show; without this check
    // its absence further down would mean nothing.
    QVERIFY(!textsOf(p.generate(), QStringLiteral("ppLabel33")).isEmpty());

    // The same window, a day without chambers: the reasons of the earlier report must not show.
    ReportFilter filter;
    filter.lineId = static_cast<double>(p.line);
    filter.slaughterDate = Day.addDays(1);
    p.report->open(filter);
    const Document empty = p.report->generate(Plant::options());

    // An empty report still produces a page, which carries the message instead of the tables.
    QCOMPARE(empty.pageCount(), 1);
    QVERIFY(textsOf(empty, QStringLiteral("ppLabel33")).isEmpty());
    QVERIFY(textsOf(empty, QStringLiteral("ppDBText30")).isEmpty());
    QCOMPARE(textsOf(empty, QStringLiteral("ppLblNenhumaMeiaCarcaca")).size(), 1);
}

void tst_PhReport::conformeParaCell() {
    Plant p;
    const qint64 op = p.opening(1, QStringLiteral("Câmara A"));
    p.animal(op, 5.8);
    // Only half A gets the code, but both halves of this animal are expected in red below.
    p.f.anomaly(p.animal(op, 6.4), Fixture::HalfA, 3);

    const Document document = p.generate();
    const Page page = document.page(0);

    // Elements come in print order, so indexes 0 and 1 are the halves of the first animal, 2 and 3
    // those of the second.
    const auto cells = elementsOf<BoxElement>(page, QStringLiteral("ppShape18"));
    const auto statuses = elementsOf<TextElement>(page, QStringLiteral("ppDBText24"));
    // The sizes are checked before any indexing: QCOMPARE leaves the test on a mismatch, so
    // cells[3] is never read from a shorter list.
    QCOMPARE(cells.size(), size_t(4));
    QCOMPARE(statuses.size(), size_t(4));
    const QList<QColor> fills{cells[0]->fill.value(), cells[1]->fill.value(), cells[2]->fill.value(),
                              cells[3]->fill.value()};
    QCOMPARE(fills, (QList<QColor>{Qt::white, Qt::white, Qt::red, Qt::red}));
    // The text colour has to switch together with the fill: black on white for a conforming half,
    // white on red for the others.
    const QList<QColor> colours{statuses[0]->style.color, statuses[1]->style.color, statuses[2]->style.color,
                                statuses[3]->style.color};
    QCOMPARE(colours, (QList<QColor>{Qt::black, Qt::black, Qt::white, Qt::white}));
    // Four rows print but only the second animal's two show a code. No reason 3 is registered in
    // this plant, so the row prints the recorded code itself and does not depend on the table of
    // reasons.
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText11")),
             (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
}

void tst_PhReport::emissionDate_data() {
    QTest::addColumn<bool>("imprimir");
    QTest::newRow("printed") << true;
    QTest::newRow("hidden") << false;
}

void tst_PhReport::emissionDate() {
    QFETCH(bool, imprimir);
    Plant p;
    p.animals(p.opening(1, QStringLiteral("Câmara A")), 1);

    const Document document = p.generate(imprimir);

    // One page for the chamber and one for the summary, which is why the date and the page number
    // are expected twice.
    QCOMPARE(document.pageCount(), 2);
    const QStringList expectedDates =
        imprimir ? QStringList{QStringLiteral("15/12/2026"), QStringLiteral("15/12/2026")} : QStringList{};
    QCOMPARE(textsOf(document, QStringLiteral("ppSystemVariable1")), expectedDates);
    // The caption goes with the date: hiding the date alone would leave a label with nothing after
    // it.
    QCOMPARE(textsOf(document, QStringLiteral("ppLabel7")).size(), imprimir ? 2 : 0);
    QCOMPARE(textsOf(document, QStringLiteral("ppSystemVariable2")),
             (QStringList{QStringLiteral("Página 1 de 2"), QStringLiteral("Página 2 de 2")}));
}

void tst_PhReport::secondGenerationSameFigures() {
    Plant p;
    p.f.reason(3, QStringLiteral("Contusão"));
    p.f.anomaly(p.animal(p.opening(1, QStringLiteral("Câmara A"))), Fixture::HalfA, 3);
    p.animals(p.opening(2, QStringLiteral("Câmara B"), 1), 3);

    const quint64 start = p.f.connection().statementsExecuted();
    const QByteArray preview = r10::report::JsonExporter::toJson(p.generate());
    const quint64 afterPreview = p.f.connection().statementsExecuted();
    const qsizetype measured = p.report->filler().measurer().measuredWidths();
    const QByteArray print = r10::report::JsonExporter::toJson(p.report->generate(Plant::options()));
    const quint64 afterPrint = p.f.connection().statementsExecuted();

    QCOMPARE(print, preview);
    // The print measures no text: the preview's widths are still known.
    QVERIFY(measured > 0);
    QCOMPARE(p.report->filler().measurer().measuredWidths(), measured);
    // The same statements, but for the logo, which is read once in the life of the report object.
    // (The preview also ran the report command: three empty lists cleared, cds_Relatorio, and the
    // list of lines, read once, whose description titles the pages.)
    QCOMPARE((afterPreview - start) - (afterPrint - afterPreview), quint64(1 + 3 + 1 + 1));
    QCOMPARE(p.report->totalGeral(), 8.0);
    QCOMPARE(column(p.report->CDS_TotalGeral(), QStringLiteral("quantidade")),
             QStringList{QStringLiteral("8")});
}

void tst_PhReport::statementsDoNotGrowWithHalves() {
    // The same chambers and openings, with few or many half carcasses and anomaly codes.
    const auto run = [](int animalsPerOpening, quint64& statements, int& pages, int& codes) {
        // A fresh database for every run, so both counts start from the same state and only the
        // number of animals differs.
        Plant p;
        p.f.reason(3, QStringLiteral("Contusão"));
        p.f.reason(7, QStringLiteral("pH fora da faixa"));
        const qint64 a = p.opening(1, QStringLiteral("Câmara A"));
        const qint64 b = p.opening(2, QStringLiteral("Câmara B"));
        for (qint64 op : {a, b}) {
            for (int i = 0; i < animalsPerOpening; ++i) {
                const qint64 animal = p.animal(op);
                p.f.anomaly(animal, Fixture::HalfA, 3);
                p.f.anomaly(animal, Fixture::HalfB, 7);
            }
        }
        // Constructed and opened by hand instead of through p.generate(), so that the count below
        // begins after open() and covers generate() alone.
        p.report.emplace(p.f.connection());
        ReportFilter filter;
        filter.lineId = static_cast<double>(p.line);
        filter.slaughterDate = Day;
        p.report->open(filter);
        const quint64 before = p.f.connection().statementsExecuted();
        const Document document = p.report->generate(Plant::options());
        statements = p.f.connection().statementsExecuted() - before;
        pages = document.pageCount();
        const QStringList counts = textsOf(document, QStringLiteral("ppDBCalc2"));
        // Zero when no total is printed, which then fails the comparison of codes instead of
        // reading from an empty list.
        codes = counts.isEmpty() ? 0 : counts.first().toInt();
    };
    quint64 few = 0, many = 0;
    int fewPages = 0, manyPages = 0, fewCodes = 0, manyCodes = 0;
    // Two openings with 1 or 6 animals each: 4 half carcasses against 24.
    run(1, few, fewPages, fewCodes);
    run(6, many, manyPages, manyCodes);

    // Page counts are held equal so that a difference in statements could come only from the
    // halves and their codes. Growth with pages has a test of its own.
    QCOMPARE(manyPages, fewPages);
    QCOMPARE(many, few);
    // Every code of every half still counts: 2 codes x 2 halves per animal.
    QCOMPARE(fewCodes, 2 * 2 * 2);
    // The factors are animals, openings, halves and codes: 6 x 2 x 2 x 2 = 48 codes, against 8 in
    // the small run. Equal statement counts are worth something only if all codes were really
    // read.
    QCOMPARE(manyCodes, 6 * 2 * 2 * 2);
}

// A demo day of 20 chambers, small and four times as large: the chamber headers repeated on the
// many more pages show the lots read at the chamber's first page, and the opening and the
// headers each page repeats cost no statement.
void tst_PhReport::statementsDoNotGrowWithPages() {
    const auto run = [](int animalsPerDay, quint64& statements, int& pages, int& openings, int& lotGrids) {
        Fixture f;
        r10::hostdb::DemoOptions day;
        day.days = 1;
        day.animalsPerDay = animalsPerDay;
        // Fixed in both runs. The number of openings must not change, since only the growth in
        // pages is being measured.
        day.chambers = 20;
        f.demo(day);
        PhRegisterReport report(f.connection());
        ReportFilter filter;
        filter.lineId = 1;
        filter.slaughterDate = day.start;
        // Taken before open(), so unlike the test with halves this count covers opening and
        // filling together.
        const quint64 before = f.connection().statementsExecuted();
        report.open(filter);
        const Document document = report.generate(Plant::options());
        statements = f.connection().statementsExecuted() - before;
        pages = document.pageCount();
        openings = report.data().cds_Relatorio().recordCount();
        // The label prints once for every lot grid, so its count tells on how many pages a chamber
        // header appeared.
        lotGrids = int(textsOf(document, QStringLiteral("ppLabel19")).size());
    };
    quint64 small = 0, large = 0;
    int smallPages = 0, largePages = 0, smallOpenings = 0, largeOpenings = 0, smallGrids = 0, largeGrids = 0;
    run(1000, small, smallPages, smallOpenings, smallGrids);
    run(4000, large, largePages, largeOpenings, largeGrids);

    // Checked first: with more openings in the large run, additional statements would be
    // legitimate and the last comparison would lose its meaning.
    QCOMPARE(largeOpenings, smallOpenings);
    // Each chamber starts a page: the pages grow less than the animals, but by many.
    QVERIFY2(largePages > smallPages + 40,
             qPrintable(QStringLiteral("%1 and %2 pages").arg(smallPages).arg(largePages)));
    // A lot grid on each page a chamber header starts or is repeated on.
    QVERIFY(largeGrids > smallGrids + 40);
    QCOMPARE(large, small);
}

void tst_PhReport::chamberWithTwoOpenings() {
    Plant p;
    // One opening with maturation holding lot 12 (UE); one without holding lot 13 (BR), where one
    // animal also conforms to BR.
    const qint64 br = p.f.qualification(QStringLiteral("BR"));
    const qint64 lotBr = p.f.lot(p.co, 13, br, Day);
    const qint64 chamber = p.f.chamber(1, QStringLiteral("Câmara A"));
    p.animals(p.f.opening(chamber, p.line, Day, 1), 1);
    const qint64 plain = p.f.opening(chamber, p.line, Day, 0);
    p.f.openingTimes(plain, QDateTime(Day, QTime(22, 0)), QDateTime(Day.addDays(1), QTime(10, 15)));
    p.animal(plain, 5.8, lotBr);
    p.animal(plain, 5.8, lotBr);
    const qint64 both = p.f.animal(lotBr, p.nextSequence++);
    p.f.conformsTo(both, Fixture::HalfA, br);
    p.f.conformsTo(both, Fixture::HalfB, br);
    p.f.half(plain, both, 1, 5.7);
    p.f.half(plain, both, 2, 5.7);

    const Document document = p.generate();

    // Each opening under its own header: the chamber header, then the second opening's where its
    // half carcasses begin, with its own times and lots (and on the footer's page, the chamber
    // header repeated with the last opening's). One footer counts and explains both.
    QCOMPARE(document.pageCount(), 3);
    const Page first = document.page(0);
    QCOMPARE(textsOf(first, QStringLiteral("ppDBText8")),
             (QStringList{QStringLiteral("1 - Câmara A"), QStringLiteral("1 - Câmara A")}));
    QCOMPARE(textsOf(first, QStringLiteral("ppDBText2")),
             (QStringList{QStringLiteral("14/12/2026 20:00:00"), QStringLiteral("14/12/2026 22:00:00")}));
    QCOMPARE(textsOf(first, QStringLiteral("ppDBText3")),
             (QStringList{QStringLiteral("15/12/2026 08:30:00"), QStringLiteral("15/12/2026 10:15:00")}));
    QCOMPARE(textsOf(first, QStringLiteral("ppDBText7")),
             (QStringList{QStringLiteral("12:30"), QStringLiteral("12:15")}));
    QCOMPARE(textsOf(first, QStringLiteral("ppDBText5")),
             (QStringList{QStringLiteral("MATURAÇÃO"), QStringLiteral("SEM MATURAÇÃO")}));
    QCOMPARE(textsOf(first, QStringLiteral("ppDBText18")),
             (QStringList{QStringLiteral("12"), QStringLiteral("13")}));
    QCOMPARE(textsOf(document.page(1), QStringLiteral("ppDBText2")),
             QStringList{QStringLiteral("14/12/2026 22:00:00")});
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText9")).size(), 8);
    // The carcasses in the chamber, over both openings, on every header.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText17")), QStringList(3, QStringLiteral("4")));
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText1")),
             (QStringList{QStringLiteral("UE"), QStringLiteral("BR")}));
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText4")),
             (QStringList{QStringLiteral("6"), QStringLiteral("2")}));
    QCOMPARE(textsOf(document, QStringLiteral("ppDBCalc1")), QStringList{QStringLiteral("8")});
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText13")),
             (QStringList{QStringLiteral("UE - Habilitação UE"), QStringLiteral("BR - Habilitação BR")}));
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText14")),
             (QStringList{QStringLiteral(">= 5,50 E <= 6,00"), QStringLiteral(">= 5,50 E <= 5,80")}));
    // The grand totals and the general legend follow the footer.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText32")),
             (QStringList{QStringLiteral("UE"), QStringLiteral("BR")}));
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText31")),
             (QStringList{QStringLiteral("6"), QStringLiteral("2")}));
    QCOMPARE(textsOf(document, QStringLiteral("ppLblTotalGeral")), QStringList{QStringLiteral("8")});
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText34")),
             (QStringList{QStringLiteral("BR - Habilitação BR sem Maturação"),
                          QStringLiteral("UE - Habilitação UE com Maturação")}));
    // Generating again, the first chamber being the last one printed, starts its section afresh.
    QCOMPARE(r10::report::JsonExporter::toJson(p.report->generate(Plant::options())),
             r10::report::JsonExporter::toJson(document));
}

void tst_PhReport::emptyReportSaysSo_data() {
    QTest::addColumn<int>("situation");
    QTest::addColumn<QString>("situationText");
    QTest::newRow("conforme") << int(ReportFilter::Conforme) << QStringLiteral("Conforme");
    QTest::newRow("não conforme") << int(ReportFilter::NaoConforme) << QStringLiteral("Não Conforme");
    QTest::newRow("todas") << int(ReportFilter::Todas) << QStringLiteral("Todas");
}

void tst_PhReport::emptyReportSaysSo() {
    QFETCH(int, situation);
    QFETCH(QString, situationText);
    Plant p;
    // This chamber exists on Day only. The filter asks for the day after, so the emptiness comes
    // from the date and not from an empty database.
    p.animals(p.opening(1, QStringLiteral("Câmara A")), 1);
    ReportFilter filter;
    filter.lineId = static_cast<double>(p.line);
    filter.slaughterDate = Day.addDays(1);
    filter.situation = situation;
    p.report.emplace(p.f.connection());
    p.report->open(filter);
    // Known right after open(), before any page is produced.
    QVERIFY(p.report->isEmpty());

    const Document document = p.report->generate(Plant::options());

    QCOMPARE(document.pageCount(), 1);
    const Page page = document.page(0);
    // The heading reads the filter itself.
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText6")), QStringList{QStringLiteral("Linha Bovinos")});
    // The filter's date, Day plus one. No record was found that could have supplied it.
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText10")), QStringList{QStringLiteral("15/12/2026")});
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText15")), QStringList{situationText});
    QCOMPARE(textsOf(page, QStringLiteral("ppLblCamara")), QStringList{QStringLiteral("<Todas>")});
    // One line in the body, and no tables of nothing.
    QCOMPARE(textsOf(page, QStringLiteral("ppLblNenhumaMeiaCarcaca")),
             QStringList{QStringLiteral("Nenhuma meia carcaça encontrada para o filtro informado.")});
    // None of the summary's headings may print: neither the grand totals, nor the general total,
    // nor the reasons.
    QCOMPARE(countOf(page, QStringLiteral("ppLabel41")), 0);
    QCOMPARE(countOf(page, QStringLiteral("ppLblTotalGeral")), 0);
    QCOMPARE(countOf(page, QStringLiteral("ppLabel33")), 0);

    // The same report object on a day with chambers prints its tables again.
    filter.slaughterDate = Day;
    // Set to Todas for every data row, so that the expected total of 2 halves does not depend on
    // the situation being tested.
    filter.situation = ReportFilter::Todas;
    p.report->open(filter);
    const Document found = p.report->generate(Plant::options());
    QVERIFY(textsOf(found, QStringLiteral("ppLblNenhumaMeiaCarcaca")).isEmpty());
    QCOMPARE(textsOf(found, QStringLiteral("ppLblTotalGeral")), QStringList{QStringLiteral("2")});
}

// Pages ----------------------------------------------------------------------------------------------

// An opening of many half carcasses shows its first page before its last half is read; once that
// page is out the rest is read, so that no statement is left open on the database while a preview
// goes on between turns of its event loop.
void tst_PhReport::openingStatementEndsAfterItsFirstPage() {
    Plant p;
    // Makes 300 half carcasses, enough for the run to be still inside the chamber's pages after
    // the first has been completed.
    p.animals(p.opening(1, QStringLiteral("Câmara A")), 150);
    p.open();
    r10::report::FillRun run = p.report->start(Plant::options());
    // Advances the fill step by step and stops with pages still to come. The check on step() ends
    // the test if the run runs out early, instead of looping for ever.
    while (run.completedPages() < 3)
        QVERIFY(run.step());
    // A finished run would have nothing open anyway, so the write below proves something only
    // while the run is alive.
    QVERIFY(!run.finished());
    QVERIFY(p.f.anotherProgramCanWrite());
}

void tst_PhReport::handlerOrder() {
    Plant p;
    p.animals(p.opening(1, QStringLiteral("Câmara A")), 1);

    p.generate();

    QCOMPARE(p.report->eventLog(),
             (QStringList{
                 QStringLiteral("ppRelatorioBeforePrint"), QStringLiteral("ppHeaderBand1BeforePrint"),
                 QStringLiteral("ppGroupHeaderBand1BeforePrint"), QStringLiteral("ppDetailBand1BeforePrint"),
                 QStringLiteral("ppTitleBandAberturaBeforePrint"), QStringLiteral("ppDetailBand5BeforePrint"),
                 QStringLiteral("ppDetailBand5BeforePrint"), QStringLiteral("ppChildReport1BeforePrint"),
                 QStringLiteral("ppDBText1Print"), QStringLiteral("ppSummaryBand2BeforePrint"),
                 QStringLiteral("ppDBText13Print"), QStringLiteral("ppHeaderBand1BeforePrint"),
                 QStringLiteral("ppSummaryBand1BeforePrint"), QStringLiteral("ppTitleBand4BeforePrint"),
                 QStringLiteral("ppDBText32Print"), QStringLiteral("ppSummaryBand4BeforePrint"),
                 QStringLiteral("ppTitleBand5BeforePrint"), QStringLiteral("ppRelatorioAfterPrint")}));
}

void tst_PhReport::filterEcho() {
    Plant p;
    p.animals(p.opening(5, QStringLiteral("Câmara A")), 1);
    ReportFilter filter;
    filter.lineId = static_cast<double>(p.line);
    filter.slaughterDate = Day;
    filter.situation = ReportFilter::Conforme;
    // Chamber 6 does not exist in the plant but must still be echoed: the heading repeats what was
    // asked for, not what was found.
    filter.chambers = {5, 6};
    // The lot's number, not the database id held in p.lot.
    filter.lots = {12};
    p.report.emplace(p.f.connection());
    p.report->open(filter);

    const Document document = p.report->generate(Plant::options());
    const Page page = document.page(0);

    QCOMPARE(textsOf(page, QStringLiteral("ppLblCamara")), QStringList{QStringLiteral("5, 6")});
    QCOMPARE(textsOf(page, QStringLiteral("ppLblLote")), QStringList{QStringLiteral("12")});
    // No origin was set in the filter, and an empty selection prints as <Todas>.
    QCOMPARE(textsOf(page, QStringLiteral("ppLblProcedencia")), QStringList{QStringLiteral("<Todas>")});
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText15")), QStringList{QStringLiteral("Conforme")});
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText10")), QStringList{QStringLiteral("14/12/2026")});
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText2")), QStringList{QStringLiteral("14/12/2026 20:00:00")});
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText3")), QStringList{QStringLiteral("15/12/2026 08:30:00")});
    // The time between the two moments above: from 20:00 on the 14th to 08:30 on the 15th is 12
    // hours and 30 minutes.
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText7")), QStringList{QStringLiteral("12:30")});
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText12")), QStringList{QStringLiteral("TESTE")});
    QCOMPARE(textsOf(page, QStringLiteral("ppLabel17")), QStringList{QStringLiteral("R10 - Qualidade")});
    // The SIF text keeps its right edge whatever its length.
    const auto sif = elementsOf<TextElement>(page, QStringLiteral("ppDBText21"));
    QCOMPARE(sif.size(), size_t(1));
    QCOMPARE(sif[0]->text, QStringLiteral("Serviço de Inspeção Federal - 4321 - Unidade Teste"));
    // The right edge has to lie at 6.35 + 271.463 = 277.813 mm. Both sides are rounded to
    // thousandths of a millimetre so that floating-point noise does not fail the comparison.
    QCOMPARE(qRound(sif[0]->rectMm.right() * 1000), qRound((6.35 + 271.463) * 1000));
}

void tst_PhReport::numberFormats_data() {
    QTest::addColumn<double>("ph");
    QTest::addColumn<QString>("printed");
    QTest::newRow("two decimals") << 5.8 << QStringLiteral("5,80");
    QTest::newRow("negative") << -5.8 << QStringLiteral("-5,80");
    // 6.125 has an exact binary form, so this is a true tie: rounding half to even would give
    // 6,12. A value such as 6.135 is not stored exactly and would not test the rule.
    QTest::newRow("half away from zero") << 6.125 << QStringLiteral("6,13");
    // Wider than its cell: cut at the cell's edge, and marked as cut.
    QTest::newRow("thousands") << 1234.5 << QStringLiteral("1.2…");
}

void tst_PhReport::numberFormats() {
    QFETCH(double, ph);
    QFETCH(QString, printed);
    Plant p;
    // A lot whose number is 0, which the grid and the table print differently.
    const qint64 zeroLot = p.f.lot(p.co, 0, p.ue, Day);
    p.animal(p.opening(1, QStringLiteral("Câmara A")), ph, zeroLot);

    const Document document = p.generate();
    const Page page = document.page(0);

    // The text appears twice because both halves carry the same pH.
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText25")), (QStringList{printed, printed}));
    // Lot 0 is blank in the lot grid, plain in the table.
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText18")), QStringList{});
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText27")),
             (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    // The animal is counted even though its lot number is left blank in the grid.
    QCOMPARE(textsOf(page, QStringLiteral("ppDBText17")), QStringList{QStringLiteral("1")});
}

void tst_PhReport::chamberRunsOverPages() {
    Plant p;
    // 150 animals: 300 half carcasses, far more than the two columns of a page hold.
    p.animals(p.opening(1, QStringLiteral("Câmara A")), 150);

    const Document document = p.generate();

    // At least three pages of table rows plus the summary.
    QVERIFY(document.pageCount() >= 4);
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText9")).size(), 300);
    // The last page holds the summary, so the loop below covers the chamber's pages only.
    const int chamberPages = document.pageCount() - 1;
    int tablePages = 0;
    for (int i = 0; i < chamberPages; ++i) {
        const Page page = document.page(i);
        // The chamber header on every page of the chamber.
        QCOMPARE(textsOf(page, QStringLiteral("ppDBText8")), QStringList{QStringLiteral("1 - Câmara A")});
        // The distinct left edges of the rows tell how many columns the page uses. The values are
        // compared exactly, which works because rows of one column share the same edge.
        QSet<qreal> columns;
        for (const BoxElement* row : elementsOf<BoxElement>(page, QStringLiteral("ppShape21"))) {
            columns.insert(row->rectMm.left());
            // No row may run below 181.16 mm from the top of the page; the 0.001 absorbs rounding.
            QVERIFY(row->rectMm.bottom() <= 210.0 - 6.35 - 22.49 + 0.001);
        }
        // A chamber page can carry the header and no rows, for instance when only the footer moved
        // on to it. There are no column headings to expect there.
        if (columns.isEmpty())
            continue;
        ++tablePages;
        // Column headings at the top of each column used, below the chamber header.
        QSet<qreal> headed;
        for (const BoxElement* heading : elementsOf<BoxElement>(page, QStringLiteral("ppShape17"))) {
            headed.insert(heading->rectMm.left());
            QVERIFY(heading->rectMm.top() > tops(page, QStringLiteral("ppShape5")).first());
        }
        // Equality works both ways: no column of rows without headings, and no headings over an
        // unused column.
        QCOMPARE(headed, columns);
    }
    // Guards the loop itself: if the rows were not found, every page would be skipped and nothing
    // would have been checked.
    QVERIFY(tablePages >= 3);
    // Prints on the chamber's last page only, so the footer is not repeated with the header.
    QCOMPARE(pagesOf(document, QStringLiteral("ppLabel1")), QList<int>{chamberPages});
}

void tst_PhReport::chambersNeverSharePage() {
    Plant p;
    p.animals(p.opening(1, QStringLiteral("Câmara A")), 1);
    p.animals(p.opening(2, QStringLiteral("Câmara B")), 1);

    const Document document = p.generate();

    // Each chamber has just two rows and would fit on a page with the other, so the three pages
    // come from the break between chambers and the one before the summary.
    QCOMPARE(document.pageCount(), 3);
    QCOMPARE(textsOf(document.page(0), QStringLiteral("ppDBText8")),
             QStringList{QStringLiteral("1 - Câmara A")});
    QCOMPARE(textsOf(document.page(1), QStringLiteral("ppDBText8")),
             QStringList{QStringLiteral("2 - Câmara B")});
    // The summary starts on a page of its own, under the page header.
    QCOMPARE(pagesOf(document, QStringLiteral("ppLabel41")), QList<int>{3});
    // The frame of the chamber header must not be repeated on the summary page.
    QCOMPARE(pagesOf(document, QStringLiteral("ppShape5")), (QList<int>{1, 2}));
    // The page header ends at 6.35 + 47.625 = 53.975 mm, and the first frame of the summary starts
    // 0.265 mm below, at 54.24.
    QCOMPARE(tops(document.page(2), QStringLiteral("ppShape37")), QList<qreal>{6.35 + 47.625 + 0.265});
}

void tst_PhReport::reasonsFollowGrandTotals() {
    Plant p;
    p.f.reason(3, QStringLiteral("Contusão"));
    const qint64 other = p.f.qualification(QStringLiteral("BR"));
    const qint64 otherLot = p.f.lot(p.co, 13, other, Day);
    // The three chambers are chosen to give three legend rows: UE without maturation, BR with it
    // and BR without it.
    p.f.anomaly(p.animal(p.opening(1, QStringLiteral("Câmara A"))), Fixture::HalfA, 3);
    p.animal(p.opening(2, QStringLiteral("Câmara B"), 1), 5.8, otherLot);
    p.animal(p.opening(3, QStringLiteral("Câmara C"), 0), 5.8, otherLot);

    const Document document = p.generate();
    const Page summary = document.page(document.pageCount() - 1);

    // The general legend (three rows) ends the grand totals.
    const QList<qreal> legendRows = tops(summary, QStringLiteral("ppShape45"));
    QCOMPARE(legendRows.size(), 3);
    // The top of the last legend row plus the row's height is where the grand totals end.
    const qreal totalsEnd = legendRows.last() + 4.233;
    const QList<qreal> reasonsTitle = tops(summary, QStringLiteral("ppShape28"));
    QCOMPARE(reasonsTitle.size(), 1);
    // Both sides are brought back to the start of the reasons section. Put together, the title's
    // frame lies 4.233 + 0.793 + 7.144 = 12.17 mm below the top of the last legend row, so a
    // longer legend moves it down.
    QCOMPARE(qRound((reasonsTitle.first() - 7.144) * 1000), qRound((totalsEnd + 0.793) * 1000));
}

void tst_PhReport::lotGridGrowsHeader() {
    Plant p;
    const qint64 op = p.opening(1, QStringLiteral("Câmara A"));
    // Nine lots, numbered 21 to 29, with one animal each: two more than a grid row holds, which
    // forces a second row.
    for (int sequencia = 1; sequencia <= 9; ++sequencia)
        p.animal(op, 5.8, p.f.lot(p.co, 20 + sequencia, p.ue, Day));

    const Document document = p.generate();
    const Page page = document.page(0);

    const auto lots = elementsOf<TextElement>(page, QStringLiteral("ppDBText18"));
    QCOMPARE(lots.size(), size_t(9));
    // The grid's origin on the page: 241.671 mm from the left and, on the next line, 70.379 mm
    // from the top.
    const qreal gridLeft = 6.35 + 231.511 + 3.81;
    const qreal gridTop = 6.35 + 47.625 + 16.404;
    for (size_t i = 0; i < lots.size(); ++i) {
        // The lots print in ascending number, so index 0 is lot 21 and index 8 is lot 29. Index 7
        // returns to the first cell, with its right edge at 245.64 mm again, and its top moves
        // down one row to 75.671 mm.
        QCOMPARE(lots[i]->text, QString::number(21 + i));
        // Right-aligned in its cell: the right edge is fixed, seven cells to a row.
        QCOMPARE(qRound(lots[i]->rectMm.right() * 1000),
                 qRound((gridLeft + (i % 7) * 5.588 + 0.794 + 3.175) * 1000));
        const int row = i / 7; // seven lots a row
        QCOMPARE(qRound(lots[i]->rectMm.top() * 1000), qRound((gridTop + row * 4.763 + 0.529) * 1000));
    }
    const auto frame = elementsOf<BoxElement>(page, QStringLiteral("ppShape5"));
    QCOMPARE(frame.size(), size_t(1));
    // Nine lots need two rows of 4.763 mm, so the frame grows from 16.404 to 25.93 mm. The table
    // headings then start at 70.379 + 9.526 = 79.905 mm.
    QCOMPARE(qRound(frame[0]->rectMm.height() * 1000), qRound((16.404 + 2 * 4.763) * 1000));
    // The table starts below the grown header.
    QCOMPARE(qRound(tops(page, QStringLiteral("ppShape17")).first() * 1000),
             qRound((gridTop + 2 * 4.763) * 1000));
}

void tst_PhReport::wrappedStatusGrowsItsRow() {
    Plant p;
    const QString reason =
        QStringLiteral("Carcaça destinada à graxaria por contusão extensa no quarto traseiro "
                       "e no dianteiro");
    const qint64 op = p.opening(1, QStringLiteral("Câmara A"));
    // The typification's long text becomes the status of both halves of the first animal, in place
    // of the short UE. The second animal, added next, keeps the short status and serves as the
    // reference for unwrapped rows.
    p.f.animalTypification(p.animal(op), p.f.typification(1, reason));
    p.animal(op);

    const Document document = p.generate();
    const Page page = document.page(0);

    const auto statuses = elementsOf<TextElement>(page, QStringLiteral("ppDBText24"));
    QCOMPARE(statuses.size(), size_t(4));
    QVERIFY(statuses[0]->lines.size() >= 2);
    // 2.91 mm is the height of a status that does not wrap, and the value the growth is measured
    // from below.
    QVERIFY(statuses[0]->rectMm.height() > 2.91);
    // Every cell of the wrapped rows ends with the status text (so a red cell holds all of its
    // white text); the other rows keep the design height.
    const int wrappedBottom = qRound(statuses[0]->rectMm.bottom() * 1000);
    // All the frames that make up a table row have to stretch together; one left out would end
    // above the wrapped text beside it.
    for (const QString& cell :
         {QStringLiteral("ppShape21"), QStringLiteral("ppShape4"), QStringLiteral("ppShape27"),
          QStringLiteral("ppShape25"), QStringLiteral("ppShape20"), QStringLiteral("ppShape19"),
          QStringLiteral("ppShape18"), QStringLiteral("ppShape6")}) {
        const auto cells = elementsOf<BoxElement>(page, cell);
        QCOMPARE(cells.size(), size_t(4));
        QCOMPARE(qRound(cells[0]->rectMm.bottom() * 1000), wrappedBottom);
        // The fourth row belongs to the second animal and keeps the unstretched 3.175 mm, so a
        // wrapped row does not pass its height on to later ones.
        QCOMPARE(qRound(cells[3]->rectMm.height() * 1000), 3175);
    }
    // The wrapped row pushes the next one down by its grown height.
    const QList<qreal> rows = tops(page, QStringLiteral("ppShape21"));
    QCOMPARE(rows.size(), 4);
    // The normal distance between rows plus what the status gained. Were the status 5.82 mm high,
    // it would have gained 2.91 and the next row would start 6.614 mm further down.
    QCOMPARE(qRound((rows[1] - rows[0]) * 1000),
             qRound((3.704 + statuses[0]->rectMm.height() - 2.91) * 1000));
    // Both rows are unwrapped, so they keep the plain distance of 3.704 mm: 3.175 of cell and
    // 0.529 of gap.
    QCOMPARE(qRound((rows[3] - rows[2]) * 1000), 3704);
}

// Two statuses that the footer's cell would cut to the same text wrap instead, and their rows grow
// with their lines; a status cut to a text of its own stays cut, marked by "…". The grand totals
// print them the same way.
void tst_PhReport::statusCutsThatReadAlikeWrap() {
    Plant p;
    QList<qint64> common;
    for (const char* sigla : {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE"})
        common << p.f.qualification(QLatin1String(sigla));
    const qint64 x = p.f.qualification(QStringLiteral("XXXXX"));
    const qint64 y = p.f.qualification(QStringLiteral("YYYYY"));
    const qint64 op = p.opening(1, QStringLiteral("Câmara A"));
    const auto conformingTo = [&](const QList<qint64>& qualifications) {
        const qint64 animal = p.f.animal(p.lot, p.nextSequence++);
        for (qint64 qualification : qualifications) {
            p.f.conformsTo(animal, Fixture::HalfA, qualification);
            p.f.conformsTo(animal, Fixture::HalfB, qualification);
        }
        p.f.half(op, animal, 1, 5.7);
        p.f.half(op, animal, 2, 5.7);
    };
    conformingTo(common + QList<qint64>{x});
    conformingTo(common + QList<qint64>{y});
    conformingTo(QList<qint64>{p.ue} + common); // UE comes first
    p.animal(op);                               // UE, which fits its cell

    const Document document = p.generate();

    const QString first = QStringLiteral("AAAAA, BBBBB, CCCCC, DDDDD, EEEEE, XXXXX");
    const QString second = QStringLiteral("AAAAA, BBBBB, CCCCC, DDDDD, EEEEE, YYYYY");
    for (const QString& cell : {QStringLiteral("ppDBText1"), QStringLiteral("ppDBText32")}) {
        const QStringList printed = textsOf(document, cell);
        QCOMPARE(printed.size(), 4);
        // Wrapped: every word is there, on more than one line. The pages outlive the pointers
        // into them.
        const std::vector<Page> pages = allPages(document);
        QList<const TextElement*> wrapped;
        for (const Page& page : pages) {
            for (const TextElement* text : elementsOf<TextElement>(page, cell)) {
                if (text->lines.size() > 1)
                    wrapped << text;
            }
        }
        QCOMPARE(wrapped.size(), 2);
        QStringList whole;
        for (const TextElement* text : wrapped)
            whole << QString(text->text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        whole.sort();
        QCOMPARE(whole, (QStringList{first, second}));
        // Cut to a text no other status reads as: marked as cut.
        const auto cut = std::find_if(printed.begin(), printed.end(), [](const QString& text) {
            return text.startsWith(QStringLiteral("UE, AAAAA"));
        });
        QVERIFY(cut != printed.end());
        QVERIFY2(cut->endsWith(QStringLiteral("…")), qPrintable(*cut));
        QVERIFY(printed.contains(QStringLiteral("UE")));
    }
    // The chamber's rows: each wrapped row is as tall as its text, its column lines run down it.
    const Page footer = document.page(0);
    const auto statuses = elementsOf<TextElement>(footer, QStringLiteral("ppDBText1"));
    const auto lines = elementsOf<r10::report::LineElement>(footer, QStringLiteral("ppLine1"));
    QCOMPARE(statuses.size(), size_t(4));
    QCOMPARE(lines.size(), size_t(4));
    for (size_t row = 0; row < statuses.size(); ++row) {
        const qreal rowTop = lines[row]->lineMm.y1();
        const qreal rowBottom = lines[row]->lineMm.y2();
        QVERIFY(statuses[row]->rectMm.bottom() <= rowBottom + 0.001);
        if (row + 1 < statuses.size())
            QCOMPARE(qRound(lines[row + 1]->lineMm.y1() * 1000), qRound(rowBottom * 1000));
        const qreal height =
            statuses[row]->lines.size() > 1 ? 3.44 + statuses[row]->rectMm.height() - 2.91 : 3.44;
        QCOMPARE(qRound((rowBottom - rowTop) * 1000), qRound(height * 1000));
    }
}

// The include below brings in the meta-object code for the Q_OBJECT class declared in this .cpp;
// without it the test program does not link.
QTEST_MAIN(tst_PhReport)
#include "tst_ph_report.moc"
