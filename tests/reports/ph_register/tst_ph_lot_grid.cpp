// The lots of a chamber header on big days: four-digit lot numbers print whole, and an opening of
// 1,200 lots keeps its header to the room a header has, on the chamber header as on the header of
// a further opening, so no page runs over its footer or is all header.

#include "platform/report/ReportTestSupport.h"
#include "platform/report/fill/TextMeasurer.h"
#include "platform/report/page/Document.h"
#include "reports/ph_register/LotList.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"
#include "support/Fixture.h"

#include <QTest>

#include <optional>

using r10::ph::LotList;
using r10::ph::PhRegisterReport;
using r10::ph::ReportFilter;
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

const QDate Day(2026, 12, 14);
// Page height less the bottom margin and the page footer (ppFooterBand1, 22.49 mm).
constexpr qreal FooterTopMm = 210.0 - 6.35 - 22.49;
// A header's lots end at most six grid rows (4.763 mm) below the grid's top (16.404 mm).
constexpr qreal LotRoomBottomMm = 16.404 + LotList::MaxGridRows * 4.763;
constexpr qreal EpsilonMm = 0.001;

QList<qint64> numbers(qint64 first, qint64 count, qint64 step = 1) {
    QList<qint64> list;
    for (qint64 i = 0; i < count; ++i)
        list << first + i * step;
    return list;
}

} // namespace

class tst_PhLotGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rangesJoinRuns_data();
    void rangesJoinRuns();
    void noPageRunsOverItsFooterOrIsAllHeader();
    void wideLotNumbersPrintWhole();
    void manyLotsPrintAsRanges_data();
    void manyLotsPrintAsRanges();

private:
    // The pages of one chamber, by its description ("1 - …").
    std::vector<Page> chamberPages(const QString& chamber) const;

    std::optional<Fixture> m_fixture;
    std::optional<PhRegisterReport> m_report;
    Document m_document;
};

// Chamber 1: one opening of lots 1 to 1,200, one half each. Chamber 2: an opening of three lots,
// then one of 1,200 scattered lots (every other number from 2,001). Chamber 3: twelve lots of four
// digits; chamber 4: two of seven.
void tst_PhLotGrid::initTestCase() {
    m_fixture.emplace();
    Fixture& f = *m_fixture;
    const qint64 co = f.company(1);
    const qint64 line = f.line(co, QStringLiteral("Linha Bovinos"));
    const qint64 ue = f.qualification(QStringLiteral("UE"));
    qint64 sequence = 1;
    const auto halves = [&](qint64 opening, const QList<qint64>& lots) {
        for (const qint64 number : lots)
            f.half(opening, f.animal(f.lot(co, number, ue, Day), sequence++), 1, 5.7);
    };
    halves(f.opening(f.chamber(1, QStringLiteral("Contíguos")), line, Day), numbers(1, 1200));
    const qint64 scattered = f.chamber(2, QStringLiteral("Espalhados"));
    halves(f.opening(scattered, line, Day), numbers(1201, 3));
    const qint64 second = f.opening(scattered, line, Day);
    f.openingTimes(second, QDateTime(Day, QTime(21, 0)), QDateTime(Day.addDays(1), QTime(10, 0)));
    halves(second, numbers(2001, 1200, 2));
    halves(f.opening(f.chamber(3, QStringLiteral("Quatro dígitos")), line, Day), numbers(9988, 12));
    halves(f.opening(f.chamber(4, QStringLiteral("Sete dígitos")), line, Day), numbers(1234567, 2));

    ReportFilter filter;
    filter.lineId = double(line);
    filter.slaughterDate = Day;
    m_report.emplace(f.connection());
    m_report->open(filter);
    r10::report::ReportFiller::Options options;
    options.printTime = QDateTime(QDate(2026, 12, 15), QTime(7, 30));
    m_document = m_report->generate(options);
}

std::vector<Page> tst_PhLotGrid::chamberPages(const QString& chamber) const {
    std::vector<Page> pages;
    for (Page& page : allPages(m_document)) {
        if (textsOf(page, QStringLiteral("ppDBText8")).contains(chamber))
            pages.push_back(std::move(page));
    }
    return pages;
}

void tst_PhLotGrid::rangesJoinRuns_data() {
    QTest::addColumn<QList<qint64>>("lots");
    QTest::addColumn<QString>("ranges");
    QTest::newRow("runs and single lots")
        << numbers(1, 57) + QList<qint64>{60} + numbers(62, 57) << QString::fromUtf8("1–57, 60, 62–118");
    QTest::newRow("two in a row") << QList<qint64>{7, 8, 10} << QString::fromUtf8("7–8, 10");
    QTest::newRow("zeros print nothing") << QList<qint64>{0, 3} << QStringLiteral("3");
    QTest::newRow("none") << QList<qint64>{} << QString();
}

void tst_PhLotGrid::rangesJoinRuns() {
    QFETCH(QList<qint64>, lots);
    QFETCH(QString, ranges);
    QCOMPARE(LotList::ranges(lots), ranges);
}

void tst_PhLotGrid::noPageRunsOverItsFooterOrIsAllHeader() {
    const std::vector<Page> pages = allPages(m_document);
    // 2,415 rows; a page of this report holds over 40.
    QVERIFY2(pages.size() < 70, qPrintable(QString::number(pages.size())));
    int rows = 0;
    for (size_t index = 0; index < pages.size(); ++index) {
        const Page& page = pages[index];
        for (const Element& element : page.elements) {
            if (r10::report::elementBand(element) != QLatin1String("ppFooterBand1"))
                QVERIFY2(r10::report::elementRectMm(element).bottom() <= FooterTopMm + EpsilonMm,
                         qPrintable(QStringLiteral("página %1, %2")
                                        .arg(index + 1)
                                        .arg(r10::report::elementObject(element))));
        }
        const int pageRows = countOf(page, QStringLiteral("ppShape21"));
        rows += pageRows;
        // A chamber page prints half carcasses, or the chamber's totals after its last ones.
        if (countOf(page, QStringLiteral("ppDBText8")) > 0)
            QVERIFY2(pageRows > 0 || countOf(page, QStringLiteral("ppDBCalc1")) > 0,
                     qPrintable(QStringLiteral("página %1").arg(index + 1)));
    }
    QCOMPARE(rows, 1200 + 3 + 1200 + 12 + 2);
}

void tst_PhLotGrid::wideLotNumbersPrintWhole() {
    const std::vector<Page> pages = chamberPages(QStringLiteral("3 - Quatro dígitos"));
    QCOMPARE(pages.size(), size_t(1));
    QStringList expected;
    for (const qint64 lot : numbers(9988, 12))
        expected << QString::number(lot);
    QCOMPARE(textsOf(pages[0], QStringLiteral("ppDBText18")), expected);
    r10::report::TextMeasurer measurer;
    const auto cells = elementsOf<TextElement>(pages[0], QStringLiteral("ppDBText18"));
    for (const TextElement* cell : cells) {
        QVERIFY2(measurer.widthMm(cell->text, cell->style) <= cell->rectMm.width() + EpsilonMm,
                 qPrintable(cell->text));
        // Within its column of 5.588 mm, in a size that still reads.
        QVERIFY(cell->rectMm.width() < 5.588);
        QVERIFY(cell->style.sizePt >= 6.0);
    }
    for (size_t i = 1; i < 7; ++i)
        QVERIFY(cells[i]->rectMm.left() > cells[i - 1]->rectMm.right());
    QVERIFY(textsOf(pages[0], QStringLiteral("ppLblLotes")).isEmpty());

    // Numbers too long for a cell that still reads go to the range list, whole.
    const std::vector<Page> longer = chamberPages(QStringLiteral("4 - Sete dígitos"));
    QCOMPARE(longer.size(), size_t(1));
    QVERIFY(textsOf(longer[0], QStringLiteral("ppDBText18")).isEmpty());
    QCOMPARE(textsOf(longer[0], QStringLiteral("ppLblLotes")),
             QStringList{QString::fromUtf8("1234567–1234568")});
}

void tst_PhLotGrid::manyLotsPrintAsRanges_data() {
    QTest::addColumn<QString>("chamber");
    QTest::addColumn<int>("lots");   // of the opening with many
    QTest::addColumn<bool>("whole"); // the list holds every lot
    QTest::newRow("1,200 consecutive lots, chamber header") << "1 - Contíguos" << 1200 << true;
    QTest::newRow("1,200 scattered lots, opening header") << "2 - Espalhados" << 1200 << false;
}

void tst_PhLotGrid::manyLotsPrintAsRanges() {
    QFETCH(QString, chamber);
    QFETCH(int, lots);
    QFETCH(bool, whole);

    const std::vector<Page> pages = chamberPages(chamber);
    QVERIFY(pages.size() > 10);
    int headersWithRanges = 0;
    for (const Page& page : pages) {
        for (const TextElement* list : elementsOf<TextElement>(page, QStringLiteral("ppLblLotes"))) {
            ++headersWithRanges;
            // Each header is its frame (ppShape5) at its top; the list stays in the room.
            qreal headerTop = -1.0;
            for (const auto* frame : elementsOf<r10::report::BoxElement>(page, QStringLiteral("ppShape5"))) {
                if (frame->rectMm.top() <= list->rectMm.top())
                    headerTop = std::max(headerTop, frame->rectMm.top());
            }
            QVERIFY(headerTop >= 0.0);
            QVERIFY2(list->rectMm.bottom() - headerTop <= LotRoomBottomMm + EpsilonMm,
                     qPrintable(QString::number(list->rectMm.bottom() - headerTop)));
            const QString text = QString(list->text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (whole) {
                QCOMPARE(text, QString::fromUtf8("1–1200"));
                continue;
            }
            // "2001, 2003, …, … e mais N lotes": what it lists and what it counts make the opening.
            const QString tail = QString::fromUtf8("… e mais ");
            const qsizetype cut = text.lastIndexOf(tail);
            QVERIFY2(cut > 0, qPrintable(text));
            const QStringList listed = text.left(cut).split(QStringLiteral(", "), Qt::SkipEmptyParts);
            QCOMPARE(listed.first(), QStringLiteral("2001"));
            const int rest = text.mid(cut + tail.size()).section(QLatin1Char(' '), 0, 0).toInt();
            QCOMPARE(int(listed.size()) + rest, lots);
        }
    }
    // Every header of the opening shows its lots that way: on each of its pages, and the further
    // opening's own header where it starts (the first page's chamber header shows the first opening,
    // three lots in the grid).
    if (whole) {
        QCOMPARE(headersWithRanges, int(pages.size()));
        QVERIFY(textsOf(pages.front(), QStringLiteral("ppDBText18")).isEmpty());
    } else {
        QCOMPARE(headersWithRanges, int(pages.size()));
        QCOMPARE(textsOf(pages.front(), QStringLiteral("ppDBText18")),
                 (QStringList{QStringLiteral("1201"), QStringLiteral("1202"), QStringLiteral("1203")}));
    }
}

QTEST_MAIN(tst_PhLotGrid)
#include "tst_ph_lot_grid.moc"
