// The pH register over the demo generator's week, for every line, day and situation: the printed
// figures agree with each other and with what was printed, and no printed text leaves its box or
// the printable area of the page.

#include "platform/report/ReportTestSupport.h"
#include "platform/report/fill/TextMeasurer.h"
#include "platform/report/page/Document.h"
#include "reports/ph_register/HalfCarcassTable.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"
#include "support/Fixture.h"

#include <QTest>

#include <optional>

using r10::ph::HalfCarcassTable;
using r10::ph::PhRegisterReport;
using r10::ph::ReportFilter;
using r10::report::Document;
using r10::report::Page;
using r10::report::TextElement;
using r10::report::TextLine;
using r10::report::test::allPages;
using r10::report::test::textsOf;
using r10::test::Fixture;

namespace {

const r10::hostdb::DemoOptions Week; // what `r10ph db demo` generates
const QRectF PrintableArea(6.35, 6.35, 297.0 - 2 * 6.35, 210.0 - 2 * 6.35);
constexpr qreal Eps = 0.001;

int sumOf(const Document& document, const QString& object) {
    int sum = 0;
    for (const QString& text : textsOf(document, object))
        sum += text.toInt();
    return sum;
}

int countOf(const Document& document, const QString& object) {
    int count = 0;
    for (const Page& page : allPages(document))
        count += r10::report::test::countOf(page, object);
    return count;
}

// Where the printed lines of a text element leave its box or the printable area; empty when they
// do not. A line takes its advance width and the font's line height from its baseline's ascent.
QString outside(const TextElement& text, r10::report::TextMeasurer& measurer) {
    const QRectF box = text.rectMm.adjusted(-Eps, -Eps, Eps, Eps);
    const QRectF printable = PrintableArea.adjusted(-Eps, -Eps, Eps, Eps);
    const qreal ascent = measurer.ascentMm(text.style);
    const qreal height = measurer.lineHeightMm(text.style);
    for (const TextLine& line : text.lines) {
        const QRectF printed(line.baselineMm.x(), line.baselineMm.y() - ascent,
                             measurer.widthMm(line.text, text.style), height);
        if (!box.contains(printed))
            return QStringLiteral("\"%1\" outside its box").arg(line.text);
        if (!printable.contains(printed))
            return QStringLiteral("\"%1\" outside the printable area").arg(line.text);
    }
    return {};
}

} // namespace

class tst_PhDemoWeek : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reportOfTheDay_data();
    void reportOfTheDay();
    void cleanupTestCase();

private:
    std::optional<Fixture> m_fixture;
    // One report object for every day, as one filter window serves many reports.
    std::optional<PhRegisterReport> m_report;
    r10::report::TextMeasurer m_measurer;
};

void tst_PhDemoWeek::initTestCase() {
    m_fixture.emplace();
    m_fixture->demo(Week);
    m_report.emplace(m_fixture->connection());
}

void tst_PhDemoWeek::cleanupTestCase() {
    m_report.reset();
    m_fixture.reset();
}

void tst_PhDemoWeek::reportOfTheDay_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("situation");
    for (int line : {1, 2}) {
        for (int day = 0; day < Week.days; ++day) {
            const QDate date = Week.start.addDays(day);
            for (int situation : {ReportFilter::Conforme, ReportFilter::NaoConforme, ReportFilter::Todas}) {
                QTest::addRow("linha %d, %s, %s", line,
                              qPrintable(date.toString(QStringLiteral("dd/MM/yyyy"))),
                              qPrintable(ReportFilter::situationText(situation)))
                    << line << date << situation;
            }
        }
    }
}

void tst_PhDemoWeek::reportOfTheDay() {
    QFETCH(int, line);
    QFETCH(QDate, day);
    QFETCH(int, situation);
    ReportFilter filter;
    filter.lineId = line;
    filter.slaughterDate = day;
    filter.situation = situation;
    m_report->open(filter);
    r10::report::ReportFiller::Options options;
    options.printTime = QDateTime(QDate(2026, 12, 15), QTime(7, 30));
    const Document document = m_report->generate(options);

    // Sum of the chamber footers = grand totals = ppLblTotalGeral = half carcasses printed, and
    // those the footers note as not printed (a registration without typification).
    const int printed = countOf(document, QStringLiteral("ppShape21"));
    QVERIFY(printed > 0);
    int noted = 0;
    for (const QString& note : textsOf(document, QStringLiteral("ppLblMeiasNaoImpressas")))
        noted += note.section(QStringLiteral(": "), 1).toInt();
    QCOMPARE(sumOf(document, QStringLiteral("ppDBCalc1")), printed + noted);
    QCOMPARE(sumOf(document, QStringLiteral("ppDBText31")), printed + noted);
    QCOMPARE(textsOf(document, QStringLiteral("ppLblTotalGeral")),
             QStringList{QString::number(printed + noted)});
    // Every half-carcass row stands under its own opening's header: the last one placed before it
    // on its page shows the opening time of the row's opening (the rows as the data export has
    // them, in the order they print).
    const r10::report::DataTable rows = HalfCarcassTable::read(m_report->data());
    size_t row = 0;
    for (const Page& page : allPages(document)) {
        QString heading;
        for (const r10::report::Element& element : page.elements) {
            const QString& object = r10::report::elementObject(element);
            if (object == QLatin1String("ppDBText3")) {
                heading = std::get<TextElement>(element).text;
            } else if (object == QLatin1String("ppShape21")) {
                QVERIFY(row < rows.rows.size());
                QCOMPARE(heading, rows.rows.at(row).at(2).toDateTime().toString(
                                      QStringLiteral("dd/MM/yyyy hh:mm:ss")));
                ++row;
            }
        }
    }
    QCOMPARE(row, rows.rows.size());

    for (const Page& page : allPages(document)) {
        for (const r10::report::Element& element : page.elements) {
            const auto* text = std::get_if<TextElement>(&element);
            if (!text)
                continue;
            const QString where = outside(*text, m_measurer);
            QVERIFY2(where.isEmpty(),
                     qPrintable(QStringLiteral("page %1, %2: %3").arg(page.number).arg(text->object, where)));
        }
    }
}

QTEST_MAIN(tst_PhDemoWeek)
#include "tst_ph_demo_week.moc"
