// The check a reader of the pH register makes, on a day with what a production database has every
// week: a lot whose company has no parameters row, a half carcass with twelve anomaly codes, a
// registration without typification and a chamber opened twice with few animals. Each chamber's
// footer adds up to the rows it prints and the halves it notes as not printed, "Total Geral" to the
// chambers, the reasons for disqualification to the codes of the printed halves, and every opening
// shows its own times and lots.

#include "platform/report/ReportTestSupport.h"
#include "platform/report/page/Document.h"
#include "reports/ph_register/HalfCarcassTable.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"
#include "support/Fixture.h"

#include <QSet>
#include <QTest>

#include <map>
#include <optional>

using r10::ph::HalfCarcassTable;
using r10::ph::PhRegisterReport;
using r10::ph::ReportFilter;
using r10::report::BoxElement;
using r10::report::Document;
using r10::report::Element;
using r10::report::Page;
using r10::report::TextElement;
using r10::report::test::allPages;
using r10::report::test::elementsOf;
using r10::report::test::textsOf;
using r10::test::Fixture;

namespace {

const QDate Day(2026, 12, 14);

// A chamber's section as the pages print it, from its header to its footer.
struct Section {
    QString chamber;
    int rows = 0;              // half-carcass rows printed
    int noted = 0;             // halves noted as not printed
    int statusSum = 0;         // the footer's quantities
    int footerSum = -1;        // ppDBCalc1
    QSet<QString> lotsPrinted; // the Lote column
    QStringList lotGrid;       // every lot of every header (chamber and opening) of the section
};

int number(const QString& text) {
    return text.toInt();
}

// The sections in page order; a footer ends one.
QList<Section> sections(const Document& document) {
    QList<Section> result;
    Section current;
    for (const Page& page : allPages(document)) {
        for (const Element& element : page.elements) {
            const QString& object = r10::report::elementObject(element);
            const auto* text = std::get_if<TextElement>(&element);
            if (object == QLatin1String("ppShape21"))
                ++current.rows;
            if (!text)
                continue;
            if (object == QLatin1String("ppDBText8"))
                current.chamber = text->text;
            else if (object == QLatin1String("ppDBText27"))
                current.lotsPrinted.insert(text->text);
            else if (object == QLatin1String("ppDBText18"))
                current.lotGrid << text->text;
            else if (object == QLatin1String("ppLblMeiasNaoImpressas"))
                current.noted += number(text->text.section(QStringLiteral(": "), 1));
            else if (object == QLatin1String("ppDBText4"))
                current.statusSum += number(text->text);
            else if (object == QLatin1String("ppDBCalc1")) {
                current.footerSum = number(text->text);
                result << current;
                current = Section();
            }
        }
    }
    return result;
}

} // namespace

class tst_PhPrintedFigures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void footersAddUpToRowsAndNotedHalves();
    void grandTotalIsTheSumOfTheChambers();
    void reasonsAreTheCodesOfThePrintedHalves();
    void everyOpeningShowsItsOwnHeader();
    void lotGridListsTheLotsOfItsRows();

private:
    // Line 1 of company 1 (results kept per half). Chamber 101 opened twice, two animals each
    // (lots 1 and 2); chamber 102 with the half of twelve codes (lot 1); chamber 104 with lot 1,
    // lot 3 of company 2 (no parameters row) and, alone in lot 5, a registration without
    // typification.
    std::optional<Fixture> m_f;
    std::optional<PhRegisterReport> m_report;
    Document m_document;
    struct Opening {
        qint64 id;
        QDateTime closed, opened;
    };
    QList<Opening> m_openings;
};

void tst_PhPrintedFigures::initTestCase() {
    m_f.emplace();
    Fixture& f = *m_f;
    const qint64 co = f.company(1);
    f.parameters(co, 1);
    const qint64 other = f.company(2);
    f.removeParameters(other);
    const qint64 line = f.line(co, QStringLiteral("Linha Bovinos"));
    const qint64 ue = f.qualification(QStringLiteral("UE"));
    const qint64 lot1 = f.lot(co, 1, ue, Day);
    const qint64 lot2 = f.lot(co, 2, ue, Day);
    const qint64 lot3 = f.lot(other, 3, ue, Day);
    const qint64 lot5 = f.lot(co, 5, ue, Day);
    // A reason for every code recorded, code 1 too: a code the report makes up would show.
    f.reason(1, QStringLiteral("Motivo 1"));
    f.reason(12, QStringLiteral("Motivo 12"));
    for (int code = 101; code <= 110; ++code)
        f.reason(code, QStringLiteral("Motivo %1").arg(code));
    f.reason(7, QStringLiteral("Motivo 7"));

    qint64 sequence = 1;
    const auto animal = [&](qint64 opening, qint64 lot) {
        const qint64 animal = f.animal(lot, sequence++);
        f.conformsTo(animal, Fixture::HalfA, ue);
        f.conformsTo(animal, Fixture::HalfB, ue);
        f.half(opening, animal, 1, 5.7);
        f.half(opening, animal, 2, 5.8);
        return animal;
    };
    const auto opening = [&](qint64 chamber, const QDateTime& closed) {
        const qint64 id = f.opening(chamber, line, Day);
        const QDateTime opened =
            closed.addSecs(qint64{12} * 3600 + qint64{15} * 60 * (m_openings.size() + 1));
        f.openingTimes(id, closed, opened);
        m_openings << Opening{id, closed, opened};
        return id;
    };

    const qint64 c101 = f.chamber(101, QStringLiteral("Norte"), 1);
    const qint64 first = opening(c101, QDateTime(Day, QTime(14, 0)));
    animal(first, lot1);
    animal(first, lot1);
    const qint64 second = opening(c101, QDateTime(Day, QTime(19, 30)));
    animal(second, lot2);
    animal(second, lot2);

    const qint64 c102 = opening(f.chamber(102, QStringLiteral("Sul"), 2), QDateTime(Day, QTime(15, 0)));
    const qint64 many = animal(c102, lot1);
    f.anomaly(many, Fixture::HalfA, 12);
    for (int code = 101; code <= 110; ++code)
        f.anomaly(many, Fixture::HalfA, code);
    animal(c102, lot1);

    const qint64 c104 = opening(f.chamber(104, QStringLiteral("Leste"), 4), QDateTime(Day, QTime(16, 0)));
    for (int i = 0; i < 4; ++i)
        animal(c104, lot1);
    // Company 2 keeps no parameters: the results of the whole carcass, both halves with both codes.
    for (int i = 0; i < 3; ++i) {
        const qint64 unparametrised = animal(c104, lot3);
        f.anomaly(unparametrised, Fixture::HalfA, 103);
        f.anomaly(unparametrised, Fixture::HalfB, 104);
    }
    const qint64 untyped = animal(c104, lot5);
    f.animalTypification(untyped, 999);
    f.anomaly(untyped, Fixture::HalfA, 7);

    ReportFilter filter;
    filter.lineId = double(line);
    filter.slaughterDate = Day;
    m_report.emplace(f.connection());
    m_report->open(filter);
    r10::report::ReportFiller::Options options;
    options.printTime = QDateTime(QDate(2026, 12, 15), QTime(7, 30));
    m_document = m_report->generate(options);
}

void tst_PhPrintedFigures::footersAddUpToRowsAndNotedHalves() {
    const QList<Section> printed = sections(m_document);
    QCOMPARE(printed.size(), 3);
    const std::map<QString, std::pair<int, int>> expected{// rows, noted
                                                          {QStringLiteral("1 - Norte"), {8, 0}},
                                                          {QStringLiteral("2 - Sul"), {4, 0}},
                                                          {QStringLiteral("4 - Leste"), {14, 2}}};
    for (const Section& section : printed) {
        QVERIFY2(expected.count(section.chamber), qPrintable(section.chamber));
        const auto [rows, noted] = expected.at(section.chamber);
        QCOMPARE(section.rows, rows);
        QCOMPARE(section.noted, noted);
        QCOMPARE(section.statusSum, section.rows + section.noted);
        QCOMPARE(section.footerSum, section.rows + section.noted);
    }
    // The note stands above the chamber's totals, between the last row and the table's heading.
    const QStringList notes = textsOf(m_document, QStringLiteral("ppLblMeiasNaoImpressas"));
    QCOMPARE(notes, QStringList{QStringLiteral("Meias carcaças não impressas (sem tipificação): 2")});
    for (const Page& page : allPages(m_document)) {
        const auto note = elementsOf<TextElement>(page, QStringLiteral("ppLblMeiasNaoImpressas"));
        if (note.empty())
            continue;
        const auto heading = elementsOf<BoxElement>(page, QStringLiteral("ppShape3"));
        QCOMPARE(heading.size(), size_t(1));
        QVERIFY(note[0]->rectMm.bottom() < heading[0]->rectMm.top());
        QVERIFY(note[0]->rectMm.right() < heading[0]->rectMm.right());
        const auto rows = elementsOf<BoxElement>(page, QStringLiteral("ppShape21"));
        QVERIFY(rows.empty() || note[0]->rectMm.top() > rows.back()->rectMm.bottom());
    }
}

void tst_PhPrintedFigures::grandTotalIsTheSumOfTheChambers() {
    int chambers = 0;
    for (const Section& section : sections(m_document))
        chambers += section.footerSum;
    QCOMPARE(chambers, 8 + 4 + 16);
    int statuses = 0;
    for (const QString& quantity : textsOf(m_document, QStringLiteral("ppDBText31")))
        statuses += number(quantity);
    QCOMPARE(statuses, chambers);
    QCOMPARE(textsOf(m_document, QStringLiteral("ppLblTotalGeral")), QStringList{QString::number(chambers)});
}

void tst_PhPrintedFigures::reasonsAreTheCodesOfThePrintedHalves() {
    // The codes of the rows the report prints, as its data export holds them: whole.
    const r10::report::DataTable table = HalfCarcassTable::read(m_report->data());
    QCOMPARE(int(table.rows.size()), 26);
    std::map<int, int> codes;
    for (const std::vector<QVariant>& row : table.rows) {
        const QString anomalias = row.back().toString();
        for (const QString& code : anomalias.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ++codes[code.toInt()];
    }
    std::map<int, int> counted;
    const QStringList reasonCodes = textsOf(m_document, QStringLiteral("ppDBText30"));
    const QStringList quantities = textsOf(m_document, QStringLiteral("ppDBText28"));
    QCOMPARE(quantities.size(), reasonCodes.size());
    for (qsizetype i = 0; i < reasonCodes.size(); ++i)
        counted[number(reasonCodes.at(i))] = number(quantities.at(i));
    QCOMPARE(counted, codes);
    QCOMPARE(counted.count(110), size_t(1));
    QCOMPARE(counted.count(1), size_t(0)); // no half has code 1
    QCOMPARE(counted.count(7), size_t(0)); // the half not printed
    // Company 2 keeps results for the whole carcass: both halves of its three animals carry 103
    // and 104, besides the half of twelve codes.
    QCOMPARE(counted.at(103), 7);
    QCOMPARE(textsOf(m_document, QStringLiteral("ppDBCalc2")), QStringList{QStringLiteral("23")});

    // The printed cell of the twelve codes is cut to its box, and shows that it is.
    QStringList cells = textsOf(m_document, QStringLiteral("ppDBText11"));
    const auto longest = std::max_element(
        cells.begin(), cells.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    QVERIFY2(longest->startsWith(QStringLiteral("12,101,")) && longest->endsWith(QStringLiteral("…")),
             qPrintable(*longest));
}

void tst_PhPrintedFigures::everyOpeningShowsItsOwnHeader() {
    const QString format = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    const QStringList closings = textsOf(m_document, QStringLiteral("ppDBText2"));
    const QStringList openings = textsOf(m_document, QStringLiteral("ppDBText3"));
    const QStringList hours = textsOf(m_document, QStringLiteral("ppDBText7"));
    for (const Opening& opening : m_openings) {
        QVERIFY2(closings.contains(opening.closed.toString(format)),
                 qPrintable(opening.closed.toString(format)));
        QVERIFY2(openings.contains(opening.opened.toString(format)),
                 qPrintable(opening.opened.toString(format)));
        const qint64 minutes = opening.closed.secsTo(opening.opened) / 60;
        const QString total = QStringLiteral("%1:%2")
                                  .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                  .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        QVERIFY2(hours.contains(total), qPrintable(total));
    }

    // Chamber 101 fits on one page: its second opening's header stands where its rows begin,
    // the chamber header's objects at the chamber header's places, between the two tables.
    const Page page = m_document.page(0);
    QList<const Element*> chamber, further;
    for (const Element& element : page.elements) {
        if (r10::report::elementBand(element) == QLatin1String("ppGroupHeaderBand1"))
            chamber << &element;
        else if (r10::report::elementBand(element) == QLatin1String("ppTitleBandAbertura"))
            further << &element;
    }
    QCOMPARE(further.size(), chamber.size());
    const qreal shift = r10::report::elementRectMm(*further.first()).top() -
                        r10::report::elementRectMm(*chamber.first()).top();
    QVERIFY(shift > 21.696);
    for (qsizetype i = 0; i < chamber.size(); ++i) {
        QCOMPARE(r10::report::elementObject(*further[i]), r10::report::elementObject(*chamber[i]));
        const QRectF a = r10::report::elementRectMm(*chamber[i]);
        const QRectF b = r10::report::elementRectMm(*further[i]).translated(0, -shift);
        QCOMPARE(qRound(b.left() * 1000), qRound(a.left() * 1000));
        QCOMPARE(qRound(b.top() * 1000), qRound(a.top() * 1000));
        QCOMPARE(qRound(b.width() * 1000), qRound(a.width() * 1000));
        QCOMPARE(qRound(b.height() * 1000), qRound(a.height() * 1000));
    }
    // Below the first opening's rows, above the second opening's column headings.
    const auto frames = elementsOf<BoxElement>(page, QStringLiteral("ppShape5"));
    QCOMPARE(frames.size(), size_t(2));
    const auto rows = elementsOf<BoxElement>(page, QStringLiteral("ppShape21"));
    const auto headings = elementsOf<BoxElement>(page, QStringLiteral("ppShape17"));
    QCOMPARE(rows.size(), size_t(8));
    QCOMPARE(headings.size(), size_t(2));
    QVERIFY(frames[1]->rectMm.top() >= rows[3]->rectMm.bottom() - 0.001);
    QVERIFY(headings[1]->rectMm.top() >= frames[1]->rectMm.bottom() - 0.001);
    QVERIFY(rows[4]->rectMm.top() > frames[1]->rectMm.bottom());
}

void tst_PhPrintedFigures::lotGridListsTheLotsOfItsRows() {
    for (const Section& section : sections(m_document)) {
        QSet<QString> grid(section.lotGrid.begin(), section.lotGrid.end());
        QSet<QString> expected = section.lotsPrinted;
        if (section.chamber == QLatin1String("4 - Leste"))
            expected.insert(QStringLiteral("5")); // the noted halves' lot
        QCOMPARE(grid, expected);
    }
    // Each opening of chamber 101 lists its own lot.
    QCOMPARE(textsOf(m_document.page(0), QStringLiteral("ppDBText18")),
             (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

QTEST_MAIN(tst_PhPrintedFigures)
#include "tst_ph_printed_figures.moc"
