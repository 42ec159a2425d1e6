/*
 * Fills report definitions and checks the pages that come out. ChamberReport builds a definition
 * whose band handlers load the rows of some of its subreports from the current row of the main
 * pipeline, so what prints depends on the handlers running just before their bands. A definition
 * goes through fill(), or through its own ReportFiller where the event log or single steps matter.
 * Elements are looked up by object name and their text, page and position in millimetres compared
 * with the design measures. Definitions hold pointers to their pipelines, so fixture and pipelines
 * must outlive the fill.
 */
#include "ReportTestSupport.h"

#include "platform/core/Error.h"
#include "platform/report/definition/Report.h"
#include "platform/report/definition/VectorPipeline.h"
#include "platform/report/fill/ReportFiller.h"

#include <QSet>
#include <QTest>

using namespace r10::report;
using namespace r10::report::test;

namespace {

// The left page margin. Positions in a definition count from the printable area, so an expected x
// on the page is kLeft plus the design value.
constexpr qreal kLeft = 6.35;
constexpr qreal kHeader = 47.625;
// Page height less bottom margin and footer band: 181.16 mm. With the body starting at 6.35 +
// 47.625 = 53.975 mm, 127.185 mm are left for it, the figure the row counts in these tests are
// worked out from.
constexpr qreal kFooterTop = 210.0 - 6.35 - 22.49;
// Two micrometres: enough for rounding in sums of design measures, and far below the smallest gap
// the layout tests tell apart, such as the 0.529 mm under a row's cells.
constexpr qreal kEps = 0.002;

// Input for the fixture. Each entry of openingItems is one opening and its value the rows that
// opening prints, so {1, {3, 2}} is chamber 1 with openings of 3 and 2 rows. lots sets how many
// cells the grid in the group header gets.
struct Chamber {
    int id;
    std::vector<int> openingItems; // half carcasses of each opening
    int lots = 3;
};

using Chambers = std::vector<Chamber>;

// A report shaped like the pH register: chambers as page groups with a lot grid, openings as
// details holding a two-column newspaper subreport, a kept-together status table in the group
// footer, a closing summary whose second subreport follows the first one's actual end.
class ChamberReport {
public:
    explicit ChamberReport(std::vector<Chamber> chambers, int statusRows = 3, int grandRows = 3)
        : m_chambers(std::move(chambers))
        , m_statusRows(statusRows) {
        std::vector<VectorPipeline::Row> rows;
        int opening = 0;
        // One main row per opening, numbered across all chambers from 0: {1, {3, 2}} and {2, {4}}
        // give openings 0 and 1 for chamber 1 and 2 for chamber 2. chamberOf and itemsOf count the
        // same way, and the rows of a chamber must stay adjacent for the group on ID_CAMARA to
        // hold them together.
        for (const Chamber& chamber : m_chambers) {
            for (size_t i = 0; i < chamber.openingItems.size(); ++i)
                rows.push_back({chamber.id, QStringLiteral("Câmara %1").arg(chamber.id), opening++});
        }
        m_openings = VectorPipeline({QStringLiteral("ID_CAMARA"), QStringLiteral("DESCRICAO_CAMARA"),
                                     QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")},
                                    rows);
        // Only the field names are known now. reopenItems and reopenLots put the rows in during
        // the fill, so these three pipelines are empty until their handlers run.
        m_items =
            VectorPipeline({QStringLiteral("LOTE"), QStringLiteral("SEQUENCIAL"), QStringLiteral("VALOR_PH"),
                            QStringLiteral("STATUS"), QStringLiteral("ANOMALIAS")},
                           {});
        m_lots = VectorPipeline({QStringLiteral("LOTE")}, {});
        m_totals = VectorPipeline({QStringLiteral("STATUS"), QStringLiteral("QUANTIDADE")}, {});
        // The closing totals do not depend on a chamber, so their rows are set once here and no
        // handler reloads them.
        std::vector<VectorPipeline::Row> grand;
        grand.reserve(static_cast<size_t>(grandRows));
        for (int i = 0; i < grandRows; ++i)
            grand.push_back({QStringLiteral("Status %1").arg(i), 10 + i});
        m_grand = VectorPipeline({QStringLiteral("status"), QStringLiteral("quantidade")}, grand);
        m_reasons =
            VectorPipeline({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTDE")},
                           {{3.0, QStringLiteral("Hematoma"), 2.0}, {7.0, QStringLiteral("Contusão"), 1.0}});
        build();
    }
    // The handlers capture this and the definition points to the member pipelines, so a copied
    // fixture would go on reading and changing the original's rows.
    ChamberReport(const ChamberReport&) = delete;
    ChamberReport& operator=(const ChamberReport&) = delete;

    Report report;
    // Status text of an item; the anomaly text is "3,7" for every fifth item.
    std::function<QString(int item)> statusText = [](int) { return QStringLiteral("UE, China"); };

    // As the pH register heads each further opening of a chamber: the group header's frame and
    // opening text (ppDBText2, read from the main pipeline) as the title of the opening's items.
    // The group header shows its current opening too.
    void headFurtherOpenings() {
        // Builds a new object on each call, because one goes to the group header and another to
        // the title of the items. Both are named ppDBText2, so a check can tell them apart only by
        // their band.
        const auto openingText = [this] {
            PrintObject text = PrintObject::dataText(QStringLiteral("ppDBText2"),
                                                     QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"),
                                                     QRectF(27.252, 5.821, 40.481, 3.175), font(8));
            // Inside the items report the text would otherwise read that report's own pipeline,
            // which has no opening field; this ties it to the current row of the main one.
            text.dataPipeline = &m_openings;
            return text;
        };
        report.groups.front().header.objects.push_back(openingText());
        Report& items = report.childReport(QStringLiteral("ppChildReport3"));
        items.title =
            Band(QStringLiteral("ppTitleBandAbertura"), 21.696,
                 {PrintObject::box(QStringLiteral("ppShape5"), QRectF(0, 0, 284.3, 21.696)), openingText()});
        // At the top of a page the repeated group header already shows the opening, so the title
        // is left out there. Without this an opening that begins a page would be headed twice.
        items.title->omitAtPageTop = true;
        items.title->beforePrint = {
            QStringLiteral("ppTitleBandAberturaBeforePrint"), [this] {
                // Shows the title only if the previous opening belongs to the same chamber. With
                // chambers of 2 and 1 openings, opening 0 has none before it, 1 is shown and 2 is
                // hidden because opening 1 is of another chamber. The test for opening > 0 is
                // needed: chamberOf(-1) returns the first chamber, which would give opening 0 a
                // second heading.
                const int opening = m_openings.value(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).toInt();
                report.band(QStringLiteral("ppTitleBandAbertura")).visible =
                    opening > 0 && chamberOf(opening - 1).id == chamberOf(opening).id;
            }};
    }

private:
    // Keeps a running total of openings and returns the first chamber whose total exceeds the
    // index: with 2 and 1 openings the totals are 2 and 3, so index 1 gives the first chamber and
    // 2 the second. An index past the end gives the last chamber, which requires that there is at
    // least one.
    const Chamber& chamberOf(int openingIndex) const {
        int index = 0;
        for (const Chamber& chamber : m_chambers) {
            index += static_cast<int>(chamber.openingItems.size());
            if (openingIndex < index)
                return chamber;
        }
        return m_chambers.back();
    }
    // Counts through the openings of all chambers in the order of the main rows. The index is
    // compared before it is advanced, so the first opening is 0; an index past the end gives 0,
    // which leaves the opening without rows.
    int itemsOf(int openingIndex) const {
        int index = 0;
        for (const Chamber& chamber : m_chambers) {
            for (int items : chamber.openingItems) {
                if (index++ == openingIndex)
                    return items;
            }
        }
        return 0;
    }

    // Fills the lot grid for the chamber of the current main row. It has to run before the group
    // header lays out its subreport, hence its place in that band's beforePrint.
    void reopenLots() {
        const Chamber& chamber =
            chamberOf(m_openings.value(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).toInt());
        std::vector<VectorPipeline::Row> rows;
        rows.reserve(static_cast<size_t>(chamber.lots));
        for (int lot = 0; lot < chamber.lots; ++lot)
            rows.push_back({lot + 1});
        m_lots.setRows(rows);
    }

    // Loads the rows of the current opening. LOTE is 100 plus the opening number, so a printed row
    // tells which opening it came from: opening 1 prints 101. Item 5 gets pH 5.55 and, as every
    // fifth item, an anomaly text.
    void reopenItems() {
        const int opening = m_openings.value(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).toInt();
        std::vector<VectorPipeline::Row> rows;
        for (int item = 1; item <= itemsOf(opening); ++item)
            rows.push_back({100 + opening, item, 5.5 + item / 100.0, statusText(item),
                            item % 5 == 0 ? QStringLiteral("3,7") : QString()});
        m_items.setRows(rows);
        // The status totals are loaded again with each opening, though they print only in the
        // group footer, from the rows the chamber's last opening left. Each row counts 2.0, so a
        // footer of 60 rows sums to 120.
        std::vector<VectorPipeline::Row> totals;
        totals.reserve(static_cast<size_t>(m_statusRows));
        for (int i = 0; i < m_statusRows; ++i)
            totals.push_back({QStringLiteral("Status %1").arg(i), 2.0});
        m_totals.setRows(totals);
    }

    static Report childReport(const QString& name, DataPipeline& pipeline, Band title, Band detail) {
        Report child;
        child.name = name;
        // Only the address is kept: the pipeline must live as long as the report, which holds here
        // because the callers pass members of the fixture.
        child.pipeline = &pipeline;
        child.title = std::move(title);
        child.detail = std::move(detail);
        return child;
    }

    Report lotsReport() {
        Report lots;
        lots.name = QStringLiteral("ppChildReport2");
        lots.pipeline = &m_lots;
        lots.pageSetup.marginsMm = QMarginsF(3.81, 0, 3.81, 0);
        // Seven cells a row, filled from left to right before the next row begins. The last
        // measure is the step from one column's left edge to the next, and seven steps of 5.588 mm
        // with both margins take 46.736 mm of the 47.89 mm the subreport has.
        lots.columns = ColumnLayout{7, 5.588, 5.588, ColumnOrder::AcrossThenDown};
        PrintObject lot =
            PrintObject::dataText(QStringLiteral("ppDBText18"), QStringLiteral("LOTE"),
                                  QRectF(0.794, 0.529, 3.175, 3.429), font(7, false, Qt::AlignRight));
        lot.blankWhenZero = true;
        lots.detail = Band(QStringLiteral("ppDetailBand3"), 4.763, {lot});
        return lots;
    }

    Report itemsReport() {
        Report items;
        items.name = QStringLiteral("ppChildReport3");
        items.pipeline = &m_items;
        // Rows run down the first column before the second begins. The second column starts
        // 142.748 mm right of the first; where a test looks for it, that step is the distance, not
        // the width.
        items.columns = ColumnLayout{2, 144.69, 142.748, ColumnOrder::DownThenAcross};
        // The box starts at the band's corner, so its position on a page is the origin of its
        // column. Tests read column positions and heading heights from ppShape17 for that reason.
        items.columnHeader = Band(QStringLiteral("ppColumnHeaderBand2"), 7.144,
                                  {PrintObject::box(QStringLiteral("ppShape17"), QRectF(0, 0, 6.879, 7.144)),
                                   PrintObject::label(QStringLiteral("ppLabel35"), QStringLiteral("Lote"),
                                                      QRectF(0.529, 3.704, 5.556, 2.91), font(7, true))});
        PrintObject ph =
            PrintObject::dataText(QStringLiteral("ppDBText25"), QStringLiteral("VALOR_PH"),
                                  QRectF(59.397, 0, 6.085, 2.91), font(7, false, Qt::AlignRight));
        ph.displayFormat = QStringLiteral("#,0.00;-#,0.00");
        PrintObject status =
            PrintObject::dataText(QStringLiteral("ppDBText24"), QStringLiteral("STATUS"),
                                  QRectF(67.2, 0.265, 54.239, 2.91), font(6, false, Qt::AlignHCenter));
        // This is the text that makes a row taller: it breaks within 54.239 mm, and the cells
        // marked to stretch follow the band it grows.
        status.wordWrap = true;
        // Row cells grow with the row's tallest text.
        const auto cell = [](const QString& name, const QRectF& rect) {
            // A cell is 3.175 mm high in a band of 3.704 mm. Stretching keeps the gap below it, so
            // in a grown row the cell's bottom moves down with the band.
            PrintObject box = PrintObject::box(name, rect);
            box.stretchWithBand = true;
            return box;
        };
        // Bands that tests expect to outgrow their design height, this one included, pass true
        // last. The objects inside the region keep band coordinates: ppShape18 lies at 66.408 mm
        // from the band's edge, not from the region's.
        items.detail = Band(
            QStringLiteral("ppDetailBand5"), 3.704,
            {cell(QStringLiteral("ppShape21"), QRectF(0, 0, 6.879, 3.175)),
             PrintObject::dataText(QStringLiteral("ppDBText27"), QStringLiteral("LOTE"),
                                   QRectF(0.529, 0.265, 5.556, 2.91), font(7, false, Qt::AlignRight)),
             PrintObject::dataText(QStringLiteral("ppDBText9"), QStringLiteral("SEQUENCIAL"),
                                   QRectF(7.144, 0.265, 7.142, 2.91), font(7, false, Qt::AlignHCenter)),
             ph,
             PrintObject::region(
                 QStringLiteral("ppRegionConformePara"), QRectF(66.411, 0, 55.827, 3.702),
                 {cell(QStringLiteral("ppShape18"), QRectF(66.408, 0, 55.836, 3.175)), status}),
             PrintObject::dataText(QStringLiteral("ppDBText11"), QStringLiteral("ANOMALIAS"),
                                   QRectF(123.031, 0.265, 17.727, 2.646), font(6, false, Qt::AlignHCenter))},
            true);
        // Runs for each item before its row is laid out. Both colours are set in either case
        // because the definition keeps what the last row left: without the second choice item 6
        // would print white on red after item 5.
        items.detail->beforePrint = {
            QStringLiteral("ppDetailBand5BeforePrint"), [this] {
                const bool anomalous =
                    !m_items.value(QStringLiteral("ANOMALIAS")).toString().trimmed().isEmpty();
                // Looked up by name on the top report each time. The items report built here is
                // handed on into a subreport object, so a reference to this local one would not
                // reach the object that prints.
                report.object(QStringLiteral("ppShape18")).fill =
                    anomalous ? QColor(255, 0, 0) : QColor(Qt::white);
                report.object(QStringLiteral("ppDBText24")).style.color =
                    anomalous ? QColor(Qt::white) : QColor(Qt::black);
            }};
        items.columnFooter = Band(QStringLiteral("ppColumnFooterBand2"), 0.0, {});
        return items;
    }

    Report statusReport() {
        Report status;
        status.name = QStringLiteral("ppChildReport1");
        status.pipeline = &m_totals;
        status.title =
            Band(QStringLiteral("ppTitleBand1"), 17.992,
                 {PrintObject::label(QStringLiteral("ppLabel1"), QStringLiteral("Total de Meias Carcaças"),
                                     QRectF(1.852, 8.202, 36.83, 3.81), font(9, true))});
        PrintObject statusText = PrintObject::dataText(QStringLiteral("ppDBText1"), QStringLiteral("STATUS"),
                                                       QRectF(1.852, 0.265, 36.513, 2.91), font(7));
        // The empty handler changes nothing; its name enters the event log, where
        // eventsRunInLayoutOrder finds one entry for each status row. The other empty handlers in
        // the fixture serve the same check.
        statusText.onPrint = {QStringLiteral("ppDBText1Print"), [] {}};
        status.detail = Band(
            QStringLiteral("ppDetailBand2"), 3.44,
            {PrintObject::line(QStringLiteral("ppLine5"), LineOrientation::Vertical, QRectF(0, 0, 0, 3.44)),
             statusText,
             PrintObject::dataText(QStringLiteral("ppDBText4"), QStringLiteral("QUANTIDADE"),
                                   QRectF(46.302, 0.265, 12.171, 2.91), font(7, false, Qt::AlignRight))});
        // The summary closes the table with a sum over its rows, started afresh for each chamber.
        // Its design height of 17.992 mm counts when the table is tested for fitting: 3 rows take
        // 17.992 + 3 × 3.44 + 17.992 = 46.304 mm.
        status.summary =
            Band(QStringLiteral("ppSummaryBand2"), 17.992,
                 {PrintObject::box(QStringLiteral("ppShape10"), QRectF(0, 0, 63.236, 4.498)),
                  PrintObject::dataSum(QStringLiteral("ppDBCalc1"), QStringLiteral("QUANTIDADE"),
                                       QRectF(46.302, 0.529, 12.171, 2.91), font(7, false, Qt::AlignRight))},
                 true);
        status.summary->beforePrint = {QStringLiteral("ppSummaryBand2BeforePrint"), [] {}};
        return status;
    }

    // Title, one row per status and a summary take 19.315 + n × 3.969 + 12.171 mm, so the number
    // of rows decides where this table ends and with that where the reasons after it start.
    Report grandReport() {
        Report grand = childReport(
            QStringLiteral("ppChildReport6"), m_grand,
            Band(QStringLiteral("ppTitleBand4"), 19.315,
                 {PrintObject::label(QStringLiteral("ppLabel41"), QStringLiteral("Total Geral"),
                                     QRectF(109.802, 0.794, 16.14, 3.969), font(9, true, Qt::AlignHCenter))}),
            Band(QStringLiteral("ppDetailBand7"), 3.969,
                 {PrintObject::dataText(QStringLiteral("ppDBText32"), QStringLiteral("STATUS"),
                                        QRectF(1.852, 0.265, 36.513, 2.91), font(7))}));
        grand.title->beforePrint = {QStringLiteral("ppTitleBand4BeforePrint"), [] {}};
        grand.summary =
            Band(QStringLiteral("ppSummaryBand4"), 12.171,
                 {PrintObject::box(QStringLiteral("ppShape41"), QRectF(0, 0, 63.236, 4.498))}, true);
        grand.summary->beforePrint = {QStringLiteral("ppSummaryBand4BeforePrint"), [] {}};
        return grand;
    }

    // Always two rows, so 14.552 + 2 × 4.763 = 24.078 mm. That is the room the reasons need after
    // the totals if they are to stay on the same page.
    Report reasonsReport() {
        return childReport(
            QStringLiteral("ppChildReport5"), m_reasons,
            Band(QStringLiteral("ppTitleBand2"), 14.552,
                 {PrintObject::label(QStringLiteral("ppLabel33"), QStringLiteral("Motivo Desclassificações"),
                                     QRectF(0.529, 1.852, 38.65, 3.81), font(9, true))}),
            Band(QStringLiteral("ppDetailBand6"), 4.763,
                 {PrintObject::dataText(QStringLiteral("ppDBText29"), QStringLiteral("DESCRICAO"),
                                        QRectF(16.669, 0.529, 128.852, 3.44), font(8))}));
    }

    void build() {
        report.name = QStringLiteral("ppRelatorio");
        report.pipeline = &m_openings;
        // On a page 297 mm wide these margins leave 284.3 mm, the width used by the frame, the
        // footer line and the summary's subreports.
        report.pageSetup.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
        report.maxDetailsPerPage = 30;
        report.beforePrint = {QStringLiteral("ppRelatorioBeforePrint"), [] {}};

        report.pageHeader =
            Band(QStringLiteral("ppHeaderBand1"), kHeader,
                 {PrintObject::label(QStringLiteral("ppLabel12"),
                                     QStringLiteral("Registro de pH em Meias Carcaças"),
                                     QRectF(186.267, 11.113, 97.367, 5.821), font(14, true, Qt::AlignRight)),
                  PrintObject::label(QStringLiteral("ppLblCamara"), QStringLiteral("<Todas>"),
                                     QRectF(28.046, 34.396, 13.208, 3.302), font(8))});
        // back() is the ppLblCamara label, so it must stay the last object of the band. It takes
        // the width of whatever caption a handler gives it.
        report.pageHeader->objects.back().autoSize = true;
        report.pageHeader->beforePrint = {QStringLiteral("ppHeaderBand1BeforePrint"), [] {}};

        Group group;
        group.name = QStringLiteral("ppGroup1");
        group.field = QStringLiteral("ID_CAMARA");
        // A chamber starts on a page of its own even if the one before left room; tests take the
        // page of a chamber from this.
        group.newPage = true;
        PrintObject frame = PrintObject::box(QStringLiteral("ppShape5"), QRectF(0, 0, 284.3, 21.696));
        frame.stretchWithBand = true;
        // The grid starts 16.404 mm down and adds 4.763 mm for each row of seven lots. One row
        // ends at 21.167 mm, inside the header's 21.696; three rows end at 30.693 mm and make the
        // band and its frame grow.
        PrintObject lots = PrintObject::subreport(QStringLiteral("ppSubReport2"),
                                                  QRectF(231.511, 16.404, 47.89, 3.969), lotsReport());
        group.header =
            Band(QStringLiteral("ppGroupHeaderBand1"), 21.696,
                 {frame,
                  PrintObject::label(QStringLiteral("ppLabel3"), QStringLiteral("Câmara:"),
                                     QRectF(3.969, 0.794, 12.7, 3.704), font(9, true)),
                  PrintObject::dataText(QStringLiteral("ppDBText8"), QStringLiteral("DESCRICAO_CAMARA"),
                                        QRectF(17.463, 0.794, 79.375, 3.704), font(9, true)),
                  lots},
                 true);
        group.header.beforePrint = {QStringLiteral("ppGroupHeaderBand1BeforePrint"),
                                    [this] { reopenLots(); }};
        PrintObject status = PrintObject::subreport(QStringLiteral("ppSubReport1"),
                                                    QRectF(0, 0, 188.119, 3.969), statusReport());
        // The table moves whole to the next page if the rest of this one is too short. A table
        // that no page can hold has to be split all the same, which footerTallerThanSpaceLeftFlows
        // checks.
        status.keepTogether = true;
        group.footer = Band(QStringLiteral("ppGroupFooterBand1"), 3.969, {status}, true);
        report.groups.push_back(group);

        PrintObject items = PrintObject::subreport(QStringLiteral("ppSubReport3"),
                                                   QRectF(0, 0, 197.38, 3.704), itemsReport());
        // An opening that would fit on one page is not split; a longer one starts where it stands
        // and runs on.
        items.keepTogether = true;
        report.detail = Band(QStringLiteral("ppDetailBand1"), 3.704, {items}, true);
        // reopenItems has to run before the band is laid out, since the subreport in it reads
        // m_items from the first row on.
        report.detail->beforePrint = {QStringLiteral("ppDetailBand1BeforePrint"), [this] { reopenItems(); }};

        PrintObject grand =
            PrintObject::subreport(QStringLiteral("ppSubReport6"), QRectF(0, 0, 284.3, 5.292), grandReport());
        PrintObject reasons = PrintObject::subreport(QStringLiteral("ppSubReport5"),
                                                     QRectF(0, 6.085, 284.3, 5.292), reasonsReport());
        reasons.keepTogether = true;
        // The design position of 6.085 mm only holds if the totals keep their design height. Tied
        // to ppSubReport6, the reasons start where the totals really end, plus the designed gap:
        // 6.085 − 5.292 = 0.793 mm.
        reasons.shiftRelativeTo = QStringLiteral("ppSubReport6");
        reasons.shiftGapMm = 0.793;
        report.summary = Band(QStringLiteral("ppSummaryBand1"), 11.906, {grand, reasons}, true);
        // The closing totals begin a page even if the last chamber left room, so a document has
        // one page for them after its chambers, or more if they run over.
        report.summary->newPage = true;
        report.summary->beforePrint = {QStringLiteral("ppSummaryBand1BeforePrint"), [] {}};

        PrintObject pages = PrintObject::systemVariable(
            QStringLiteral("ppSystemVariable2"), SystemVariableKind::PageNumberOfCount,
            QRectF(284.3 - 11.113, 19.315, 11.113, 3.175), font(8, false, Qt::AlignRight));
        // With right alignment the object keeps its right edge and grows to the left, so the last
        // digit stays on the printable area's edge however many pages there are.
        pages.autoSize = true;
        report.pageFooter = Band(QStringLiteral("ppFooterBand1"), 22.49,
                                 {PrintObject::line(QStringLiteral("ppLine6"), LineOrientation::Horizontal,
                                                    QRectF(0, 19.05, 284.3, 0.794)),
                                  PrintObject::label(QStringLiteral("ppLabel7"), QStringLiteral("Emissão:"),
                                                     QRectF(221.986, 19.315, 11.642, 3.175), font(8)),
                                  pages});
    }

    std::vector<Chamber> m_chambers;
    // Rows of the status table in every chamber's footer; 3 fit anywhere on a page below the
    // header, while 60 are more than a page holds.
    int m_statusRows;
    VectorPipeline m_openings;
    VectorPipeline m_items;
    VectorPipeline m_lots;
    VectorPipeline m_totals;
    VectorPipeline m_grand;
    VectorPipeline m_reasons;
};

// The print time is fixed, so nothing printed depends on the clock. The filler is gone when this
// returns; a test that needs the event log or single steps makes its own.
Document fill(Report& report) {
    ReportFiller::Options options;
    options.printTime = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
    return ReportFiller(options).fill(report);
}

// Rows 0 to count - 1 in the field N.
VectorPipeline numbered(int count) {
    std::vector<VectorPipeline::Row> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back({i});
    return VectorPipeline({QStringLiteral("N")}, rows);
}

// Pages on which an object printed.
QList<int> pagesWith(const Document& document, const QString& object) {
    // Each page is listed once, however often the object printed on it, and in page order, so the
    // result can be compared with a plain list of numbers.
    QList<int> pages;
    for (const Page& page : allPages(document)) {
        if (countOf(page, object) > 0)
            pages << page.number;
    }
    return pages;
}

} // namespace

// The class has no data of its own: each slot builds its own definitions and pipelines, since
// handlers leave changed captions, colours and rows behind in them.
class tst_ReportFiller : public QObject {
    Q_OBJECT

private slots:
    void groupRunningOverPagesRepeatsHeaders();
    void groupsWithNewPageNeverSharePage();
    void summaryStartsOnNewPage();
    void subreportFollowsSiblingsActualEnd_data();
    void subreportFollowsSiblingsActualEnd();
    void lotsFillAcrossThenDownAndGrowTheBand();
    void wrappedTextGrowsItsRow();
    void textNeverDrawsPastItsBox_data();
    void textNeverDrawsPastItsBox();
    void newspaperColumnsAtPageEnd_data();
    void newspaperColumnsAtPageEnd();
    void footerTallerThanSpaceLeftFlows();
    void bodyNeverOverlapsPageFooter_data();
    void bodyNeverOverlapsPageFooter();
    void atMostNDetailsPerPage_data();
    void atMostNDetailsPerPage();
    void bandEndingAtPageBottomLeavesNoBlankPage_data();
    void bandEndingAtPageBottomLeavesNoBlankPage();
    void bandTallerThanPageRunsOn();
    void pageNumberOfCount_data();
    void pageNumberOfCount();
    void formatsInBands();
    void eventsRunInLayoutOrder();
    void handlersChangeCaptionVisibilityAndColour();
    void emptyMainPipelineGivesOnePage();
    void errorInHandlerEndsFill();
    void afterPrintEndsEveryFill_data();
    void afterPrintEndsEveryFill();
    void stepsHandOverPagesBeforeTheEnd();
    void longSubreportHandsOverPagesAsItGoes();
    void copiesOwnTheirSubreports();
    void furtherOpeningHeadedWhereItBegins_data();
    void furtherOpeningHeadedWhereItBegins();
};

// Below the group and column headings 127.185 − 21.696 − 7.144 = 98.345 mm are left, room for 26
// rows of 3.704 mm. Two columns make 52 rows a page, so 200 rows need four pages.
void tst_ReportFiller::groupRunningOverPagesRepeatsHeaders() {
    ChamberReport fixture(Chambers{{1, {200}}});
    const Document document = fill(fixture.report);

    // Two columns of (127.185 - 21.696 - 7.144) / 3.704 rows on the first page: not 200.
    QVERIFY(document.pageCount() >= 3);
    // The summary follows on its own page without a group header, so the checks for repeated
    // headers leave it out.
    const int summaryPage = document.pageCount();
    for (const Page& page : allPages(document)) {
        if (page.number == summaryPage)
            continue;
        QCOMPARE(textsOf(page, QStringLiteral("ppDBText8")), QStringList{QStringLiteral("Câmara 1")});
        if (countOf(page, QStringLiteral("ppDBText9")) == 0)
            continue; // the chamber's footer, moved whole to a page of its own
        QCOMPARE(countOf(page, QStringLiteral("ppLabel35")), 2); // one heading per column
        // The headings sit under the repeated group header, at the two column origins.
        const auto headings = elementsOf<BoxElement>(page, QStringLiteral("ppShape17"));
        QCOMPARE(headings.size(), size_t(2));
        QVERIFY(std::abs(headings[0]->rectMm.left() - kLeft) < kEps);
        QVERIFY(std::abs(headings[1]->rectMm.left() - (kLeft + 142.748)) < kEps);
        const qreal groupBottom = bandBottom(page, QStringLiteral("ppGroupHeaderBand1"));
        QVERIFY(std::abs(headings[0]->rectMm.top() - groupBottom) < kEps);
    }
    // Every half carcass printed once, in order, down the first column then the second.
    QStringList expected;
    for (int item = 1; item <= 200; ++item)
        expected << QString::number(item);
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText9")), expected);
    // The page is kept in a local because elementsOf gives pointers to its elements, which must
    // not outlive it.
    const Page first = document.page(0);
    const auto rows = elementsOf<TextElement>(first, QStringLiteral("ppDBText9"));
    QVERIFY(rows.size() > 2);
    QVERIFY(rows[1]->rectMm.top() > rows[0]->rectMm.top());
    // The second column lies 142.748 mm to the right, so a distance above 140 mm shows that the
    // last row is there and not further down the first.
    QVERIFY(rows.back()->rectMm.left() > rows.front()->rectMm.left() + 140);
}

void tst_ReportFiller::groupsWithNewPageNeverSharePage() {
    // Chamber 1 has two openings, to show that only a new group starts a page: its 3 + 2 rows have
    // to stand together on page 1.
    ChamberReport fixture(Chambers{{1, {3, 2}}, {2, {4}}, {3, {1}}});
    const Document document = fill(fixture.report);

    QCOMPARE(
        textsOf(document, QStringLiteral("ppDBText8")),
        (QStringList{QStringLiteral("Câmara 1"), QStringLiteral("Câmara 2"), QStringLiteral("Câmara 3")}));
    QCOMPARE(pagesWith(document, QStringLiteral("ppDBText8")), (QList<int>{1, 2, 3}));
    // Each chamber's footer closes it on its own page.
    QCOMPARE(pagesWith(document, QStringLiteral("ppLabel1")), (QList<int>{1, 2, 3}));
    QCOMPARE(textsOf(document.page(0), QStringLiteral("ppDBText9")).size(), 5);
}

void tst_ReportFiller::summaryStartsOnNewPage() {
    // Two rows and their footer leave about 44 mm of the body, enough for the title of the totals.
    // Only the new page asked for by the summary moves it to page 2.
    ChamberReport fixture(Chambers{{1, {2}}});
    const Document document = fill(fixture.report);

    QCOMPARE(document.pageCount(), 2);
    const Page last = document.page(document.pageCount() - 1);
    QCOMPARE(countOf(last, QStringLiteral("ppLabel41")), 1);
    QCOMPARE(countOf(last, QStringLiteral("ppDBText8")), 0);
    QCOMPARE(countOf(last, QStringLiteral("ppDBText9")), 0);
    // The summary opens the body, right under the page header.
    QVERIFY(std::abs(elementsOf<TextElement>(last, QStringLiteral("ppLabel41"))[0]->rectMm.top() -
                     (6.35 + kHeader + 0.794)) < kEps);
}

void tst_ReportFiller::subreportFollowsSiblingsActualEnd_data() {
    QTest::addColumn<int>("grandRows");
    QTest::addColumn<bool>("reasonsFit");
    // With 1 row the totals end at 35.455 mm and with 10 at 71.176 mm, and the 0.793 mm gap and
    // the 24.078 mm of reasons still fit in 127.185 mm. With 20 rows they end at 110.866 mm,
    // leaving 16.319 mm, so the reasons move whole to the next page.
    QTest::newRow("one row") << 1 << true;
    QTest::newRow("ten rows") << 10 << true;
    QTest::newRow("kept together on the next page") << 20 << false;
}

void tst_ReportFiller::subreportFollowsSiblingsActualEnd() {
    QFETCH(int, grandRows);
    QFETCH(bool, reasonsFit);
    ChamberReport fixture(Chambers{{1, {1}}}, 3, grandRows);
    const Document document = fill(fixture.report);

    // The only chamber takes the first page, so index 1 is the page the summary opens.
    const Page grandPage = document.page(1);
    QCOMPARE(textsOf(grandPage, QStringLiteral("ppDBText32")).size(), grandRows);
    const auto totalEnd = elementsOf<BoxElement>(grandPage, QStringLiteral("ppShape41"));
    QCOMPARE(totalEnd.size(), size_t(1));
    // ppShape41 sits at the top of the summary band, which is 12.171 mm high, while the box itself
    // is only 4.498 mm. The band's end is what the reasons follow, not the box's.
    const qreal grandEnd = totalEnd[0]->rectMm.top() + 12.171;
    QCOMPARE(document.pageCount(), reasonsFit ? 2 : 3);
    const Page lastPage = document.page(document.pageCount() - 1);
    const auto reasons = elementsOf<TextElement>(lastPage, QStringLiteral("ppLabel33"));
    QCOMPARE(reasons.size(), size_t(1));
    // The label lies 1.852 mm inside its title band; taking that off gives the top of the
    // subreport.
    const qreal reasonsTop = reasons[0]->rectMm.top() - 1.852;
    const qreal expectedTop = reasonsFit ? grandEnd + 0.793 : 6.35 + kHeader;
    QVERIFY2(std::abs(reasonsTop - expectedTop) < kEps,
             qPrintable(QStringLiteral("%1 vs %2").arg(reasonsTop).arg(expectedTop)));
}

void tst_ReportFiller::lotsFillAcrossThenDownAndGrowTheBand() {
    ChamberReport fixture(Chambers{{1, {1}, 17}});
    const Document document = fill(fixture.report);

    const Page page = document.page(0);
    const auto lots = elementsOf<TextElement>(page, QStringLiteral("ppDBText18"));
    QCOMPARE(lots.size(), size_t(17));
    // Margin of the page, position of the subreport in the header, margin of the subreport and
    // offset of the text in its cell. A missing one of the four shows as a constant shift of all
    // lots.
    const qreal left = kLeft + 231.511 + 3.81 + 0.794;
    const qreal top = 6.35 + kHeader + 16.404 + 0.529;
    for (size_t i = 0; i < lots.size(); ++i) {
        QCOMPARE(lots[i]->text, QString::number(i + 1));
        // Lot 8 has index 7: row 7 / 7 = 1, column 7 % 7 = 0, so it opens the second row.
        const int row = i / 7; // seven lots a row
        QVERIFY(std::abs(lots[i]->rectMm.left() - (left + (i % 7) * 5.588)) < kEps);
        QVERIFY(std::abs(lots[i]->rectMm.top() - (top + row * 4.763)) < kEps);
    }
    // Three rows of lots take the header past its design height, and its frame with it.
    const qreal bandHeight = 16.404 + 3 * 4.763;
    const auto frame = elementsOf<BoxElement>(page, QStringLiteral("ppShape5"));
    QVERIFY(std::abs(frame[0]->rectMm.height() - bandHeight) < kEps);
    const auto headings = elementsOf<BoxElement>(page, QStringLiteral("ppShape17"));
    // The items start below the grown header. If only the frame had stretched and not the band,
    // the headings would lie on top of the last lots.
    QVERIFY(std::abs(headings[0]->rectMm.top() - (6.35 + kHeader + bandHeight)) < kEps);
}

void tst_ReportFiller::wrappedTextGrowsItsRow() {
    ChamberReport fixture(Chambers{{1, {3}}});
    // The handler calls statusText during the fill, so replacing it after the fixture was built
    // still takes effect. Only the first of the three items gets a text too long for its cell.
    fixture.statusText = [](int item) {
        return item == 1
                   ? QStringLiteral("UE, China, Hong Kong, Chile, Arábia Saudita, Rússia, Egito, Irã, Israel")
                   : QStringLiteral("UE");
    };
    const Document document = fill(fixture.report);

    const Page page = document.page(0);
    const auto status = elementsOf<TextElement>(page, QStringLiteral("ppDBText24"));
    QVERIFY(status[0]->lines.size() >= 2);
    QCOMPARE(status[1]->lines.size(), size_t(1));
    // Lines stay inside the box they were broken for.
    TextMeasurer measurer;
    for (const TextLine& line : status[0]->lines)
        QVERIFY(measurer.widthMm(line.text, status[0]->style) <= 54.239 + kEps);
    // The cells of the wrapped row grow with its text, keeping their gap to the band's bottom; the
    // other rows keep their design height. The next row starts below the grown text.
    const auto rows = elementsOf<BoxElement>(page, QStringLiteral("ppShape21"));
    const auto cells = elementsOf<BoxElement>(page, QStringLiteral("ppShape18"));
    QCOMPARE(cells.size(), size_t(3));
    // ppShape21 stands in the band itself and ppShape18 inside a region, so both ways for a cell
    // to stretch are checked.
    for (const auto& row : {rows, cells}) {
        QVERIFY(std::abs(row[0]->rectMm.bottom() - status[0]->rectMm.bottom()) < kEps);
        QVERIFY(std::abs(row[1]->rectMm.height() - 3.175) < kEps);
        QVERIFY(std::abs(row[2]->rectMm.height() - 3.175) < kEps);
    }
    const qreal grownRow = rows[1]->rectMm.top() - rows[0]->rectMm.top();
    QVERIFY(grownRow > 3.704 + 1.0);
    // The row's height is the distance to the grown text's bottom plus what remains under a cell
    // in its region, 3.702 − 3.175 = 0.527 mm.
    QVERIFY(std::abs(grownRow - (status[0]->rectMm.bottom() - rows[0]->rectMm.top() + 0.527)) < kEps);
    QVERIFY(std::abs(rows[2]->rectMm.top() - rows[1]->rectMm.top() - 3.704) < kEps);
}

void tst_ReportFiller::footerTallerThanSpaceLeftFlows() {
    // The status table of the footer is taller than the body of a page.
    ChamberReport fixture(Chambers{{1, {1}}, {2, {1}}}, 60);
    // Sixty rows make a table of 17.992 + 60 × 3.44 + 17.992 = 242.384 mm, against 105.489 mm
    // below a group header. Keeping it together is impossible, so it has to run over several
    // pages.
    const Document document = fill(fixture.report);

    QStringList statuses = textsOf(document, QStringLiteral("ppDBText1"));
    QCOMPARE(statuses.size(), 120);
    // Each chamber's table sums 60 rows of 2.0. A sum that were not started afresh would show 240
    // for the second chamber.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBCalc1")),
             (QStringList{QStringLiteral("120"), QStringLiteral("120")}));
    // The second chamber still starts on a page of its own.
    const QList<int> chamberPages = pagesWith(document, QStringLiteral("ppDBText9"));
    QCOMPARE(chamberPages.size(), 2);
    // More than one page further: the footer of the first chamber alone fills at least one page in
    // between.
    QVERIFY(chamberPages[1] > chamberPages[0] + 1);
}

void tst_ReportFiller::bodyNeverOverlapsPageFooter_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("statusRows");
    // A status table of 45 rows is 190.784 mm and one of 31 rows 142.624 mm, both taller than the
    // space under a group header, while 3 rows fit. So the overflow comes once from the items,
    // once from the footer and once from both.
    QTest::newRow("long opening") << 150 << 3;
    QTest::newRow("long footer") << 20 << 45;
    QTest::newRow("both") << 97 << 31;
}

void tst_ReportFiller::bodyNeverOverlapsPageFooter() {
    QFETCH(int, items);
    QFETCH(int, statusRows);
    ChamberReport fixture(Chambers{{1, {items, 7}}, {2, {items}}}, statusRows);
    const Document document = fill(fixture.report);

    for (const Page& page : allPages(document)) {
        // Every element outside the page footer is tested, whichever report or band it came from.
        // The group footer counts as body, since only ppFooterBand1 is left out.
        for (const Element& element : page.elements) {
            if (elementBand(element) == QStringLiteral("ppFooterBand1"))
                continue;
            QVERIFY2(
                elementRectMm(element).bottom() <= kFooterTop + kEps,
                qPrintable(QStringLiteral("%1 on page %2").arg(elementObject(element)).arg(page.number)));
        }
        QCOMPARE(countOf(page, QStringLiteral("ppLine6")), 1);
    }
    // Counts over the whole document show that no row was lost or printed twice at a page break:
    // the openings have items, 7 and items rows, and each of the two chambers prints one status
    // table.
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText9")).size(), 2 * items + 7);
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText1")).size(), 2 * statusRows);
}

void tst_ReportFiller::atMostNDetailsPerPage_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("perPage");
    QTest::newRow("under the limit") << 29 << QList<int>{29};
    QTest::newRow("at the limit") << 30 << QList<int>{30};
    QTest::newRow("over the limit") << 45 << QList<int>{30, 15};
}

void tst_ReportFiller::atMostNDetailsPerPage() {
    QFETCH(int, rows);
    QFETCH(QList<int>, perPage);
    // At 1 mm a row even 45 rows would fit on one page, so only the limit of 30 can split them.
    VectorPipeline pipeline = numbered(rows);
    Report report;
    report.pipeline = &pipeline;
    report.maxDetailsPerPage = 30;
    report.detail =
        Band(QStringLiteral("ppDetailBand1"), 1.0,
             {PrintObject::dataText(QStringLiteral("n"), QStringLiteral("N"), QRectF(0, 0, 10, 1))});
    const Document document = fill(report);

    QList<int> counts;
    // A page without rows would add a 0 to the list, so an empty page after the thirtieth row
    // makes the comparison fail too.
    for (const Page& page : allPages(document))
        counts << countOf(page, QStringLiteral("n"));
    QCOMPARE(counts, perPage);
}

void tst_ReportFiller::bandEndingAtPageBottomLeavesNoBlankPage_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("exactly one page") << 7 << 1;
    QTest::newRow("one row more") << 8 << 2;
    QTest::newRow("exactly two pages") << 14 << 2;
}

void tst_ReportFiller::bandEndingAtPageBottomLeavesNoBlankPage() {
    QFETCH(int, rows);
    QFETCH(int, pages);
    VectorPipeline pipeline = numbered(rows);
    Report report;
    report.pipeline = &pipeline;
    // The same margins, header and footer as in the chamber report, which leave a body of 127.185
    // mm for the seven rows.
    report.pageSetup.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    report.pageHeader = Band(QStringLiteral("header"), 47.625, {});
    report.pageFooter = Band(QStringLiteral("footer"), 22.49, {});
    // Seven rows of a seventh of the body each fill it to the micrometre.
    report.detail = Band(QStringLiteral("detail"), 127.185 / 7,
                         {PrintObject::box(QStringLiteral("row"), QRectF(0, 0, 10, 127.185 / 7))});
    // A summary without height needs no room. It must end on the full page and not open another
    // one for nothing.
    report.summary = Band(QStringLiteral("summary"), 0.0, {});
    const Document document = fill(report);

    QCOMPARE(document.pageCount(), pages);
}

void tst_ReportFiller::bandTallerThanPageRunsOn() {
    QStringList words;
    for (int i = 1; i <= 400; ++i)
        words << QStringLiteral("palavra%1").arg(i);
    // The first row is one text of 400 words and far taller than the body; the short second row
    // shows where the fill goes on after it.
    VectorPipeline pipeline({QStringLiteral("TEXT")},
                            {{words.join(QLatin1Char(' '))}, {QStringLiteral("seguinte")}});
    Report report;
    report.pipeline = &pipeline;
    report.pageSetup.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    report.pageHeader = Band(QStringLiteral("header"), kHeader, {});
    report.pageFooter = Band(QStringLiteral("footer"), 22.49, {});
    PrintObject text =
        PrintObject::dataText(QStringLiteral("text"), QStringLiteral("TEXT"), QRectF(0, 1, 40, 3), font(8));
    text.wordWrap = true;
    // The cell does not stretch, so it prints once, on the page where the band begins, and is not
    // repeated on the pages the text runs on to.
    report.detail = Band(QStringLiteral("detail"), 5,
                         {PrintObject::box(QStringLiteral("cell"), QRectF(0, 0, 50, 5)), text}, true);
    const Document document = fill(report);

    QVERIFY(document.pageCount() >= 3);
    QStringList lines;
    for (const Page& page : allPages(document)) {
        // Each page holds its own part of the text as a separate element. The rectangle and also
        // each baseline must lie above the footer, since a line could be drawn lower than its
        // rectangle says.
        for (const TextElement* part : elementsOf<TextElement>(page, QStringLiteral("text"))) {
            QVERIFY2(part->rectMm.bottom() <= kFooterTop + kEps, qPrintable(QString::number(page.number)));
            for (const TextLine& line : part->lines)
                QVERIFY(line.baselineMm.y() < kFooterTop);
            // The text of a part holds the lines as they were broken. Wrapping takes the blank at
            // a break away, so joining the lines with blanks has to give back the words in order.
            lines << part->text.split(QLatin1Char('\n'));
        }
    }
    // Every word once, in order; the next row follows the tall one on its last page.
    QCOMPARE(lines.join(QLatin1Char(' ')).split(QLatin1Char(' ')),
             words + QStringList{QStringLiteral("seguinte")});
    QCOMPARE(countOf(document.page(0), QStringLiteral("cell")), 1);
    QCOMPARE(textsOf(document.page(document.pageCount() - 1), QStringLiteral("text")).last(),
             QStringLiteral("seguinte"));
}

void tst_ReportFiller::pageNumberOfCount_data() {
    QTest::addColumn<int>("chambers");
    // Two chambers give 3 pages and ten give 11, so the second row mixes page numbers of one and
    // two digits with a count of two.
    QTest::newRow("one digit") << 2;
    QTest::newRow("two digits") << 10;
}

void tst_ReportFiller::pageNumberOfCount() {
    QFETCH(int, chambers);
    Chambers list;
    for (int id = 1; id <= chambers; ++id)
        list.push_back({id, {1}});
    ChamberReport fixture(list);
    const Document document = fill(fixture.report);

    // A chamber with a single item and its status table fits on one page, and the summary adds the
    // last.
    const int pages = chambers + 1;
    QCOMPARE(document.pageCount(), pages);
    QStringList expected;
    for (int page = 1; page <= pages; ++page)
        expected << QStringLiteral("Página %1 de %2").arg(page).arg(pages);
    QCOMPARE(textsOf(document, QStringLiteral("ppSystemVariable2")), expected);
    // Right-aligned and sized to its digits: it ends at the printable area's right edge.
    TextMeasurer measurer;
    for (const Page& page : allPages(document)) {
        for (const TextElement* number : elementsOf<TextElement>(page, QStringLiteral("ppSystemVariable2"))) {
            QVERIFY(std::abs(number->rectMm.right() - (297.0 - 6.35)) < kEps);
            const TextLine& line = number->lines.at(0);
            // The rectangle could end in the right place while the text in it is still placed for
            // another width, so the end of the drawn text is worked out from its baseline and
            // measured width.
            QVERIFY(std::abs(line.baselineMm.x() + measurer.widthMm(line.text, number->style) -
                             (297.0 - 6.35)) < kEps);
        }
    }
}

void tst_ReportFiller::formatsInBands() {
    // The values are picked for rounding and sign: 6.125 has to become 6,13 and 1.005 has to
    // become 1,01 although its nearest double lies slightly below, so rounding goes by the decimal
    // value and halves go up. The last column adds to zero, 1234.5 − 1234.5.
    std::vector<VectorPipeline::Row> rows{{0.0, -0.254, 6.125, 1234.5}, {7.0, 0.0, 1.005, -1234.5}};
    VectorPipeline pipeline(
        {QStringLiteral("LOTE"), QStringLiteral("PH"), QStringLiteral("V"), QStringLiteral("Q")}, rows);
    Report report;
    report.pipeline = &pipeline;
    PrintObject lot =
        PrintObject::dataText(QStringLiteral("lot"), QStringLiteral("LOTE"), QRectF(0, 0, 10, 3));
    lot.blankWhenZero = true;
    PrintObject ph = PrintObject::dataText(QStringLiteral("ph"), QStringLiteral("PH"), QRectF(10, 0, 10, 3));
    ph.displayFormat = QStringLiteral("#,0.00;-#,0.00");
    PrintObject value = PrintObject::dataText(QStringLiteral("v"), QStringLiteral("V"), QRectF(20, 0, 10, 3));
    value.displayFormat = QStringLiteral("0.00");
    PrintObject sum = PrintObject::dataSum(QStringLiteral("sum"), QStringLiteral("Q"), QRectF(0, 0, 10, 3));
    report.detail = Band(QStringLiteral("detail"), 3, {lot, ph, value});
    report.summary = Band(QStringLiteral("summary"), 3, {sum});
    const Document document = fill(report);

    // Only one text is found for two rows: a zero with blankWhenZero leaves no text to list. The
    // sum of zero further down has no such setting and prints 0.
    QCOMPARE(textsOf(document, QStringLiteral("lot")), QStringList{QStringLiteral("7")});
    QCOMPARE(textsOf(document, QStringLiteral("ph")),
             (QStringList{QStringLiteral("-0,25"), QStringLiteral("0,00")}));
    QCOMPARE(textsOf(document, QStringLiteral("v")),
             (QStringList{QStringLiteral("6,13"), QStringLiteral("1,01")}));
    QCOMPARE(textsOf(document, QStringLiteral("sum")), QStringList{QStringLiteral("0")});
}

void tst_ReportFiller::eventsRunInLayoutOrder() {
    ChamberReport fixture(Chambers{{1, {2, 1}}, {2, {1}}}, 2, 1);
    // A filler of its own, because the log is read from it after the fill and fill() keeps none.
    ReportFiller filler;
    filler.fill(fixture.report);

    const QString header = QStringLiteral("ppHeaderBand1BeforePrint");
    const QString group = QStringLiteral("ppGroupHeaderBand1BeforePrint");
    const QString detail = QStringLiteral("ppDetailBand1BeforePrint");
    const QString item = QStringLiteral("ppDetailBand5BeforePrint");
    const QString status = QStringLiteral("ppDBText1Print");
    // Despite its name this is the summary of the status table, which closes each chamber; the
    // page footer has no handler and so no entry.
    const QString footer = QStringLiteral("ppSummaryBand2BeforePrint");
    // The page header comes first on each page, then the group, then each opening followed by its
    // items. Chamber 1 logs two openings with 2 and 1 items and two status rows before its total,
    // chamber 2 one of each opening and item; a third header opens the page of the summary.
    const QStringList expected{QStringLiteral("ppRelatorioBeforePrint"),
                               header,
                               group,
                               detail,
                               item,
                               item,
                               detail,
                               item,
                               status,
                               status,
                               footer,
                               header,
                               group,
                               detail,
                               item,
                               status,
                               status,
                               footer,
                               header,
                               QStringLiteral("ppSummaryBand1BeforePrint"),
                               QStringLiteral("ppTitleBand4BeforePrint"),
                               QStringLiteral("ppSummaryBand4BeforePrint")};
    QCOMPARE(filler.eventLog(), expected);
    // A second generation runs every event again from the first.
    filler.fill(fixture.report);
    QCOMPARE(filler.eventLog(), expected);
}

void tst_ReportFiller::handlersChangeCaptionVisibilityAndColour() {
    ChamberReport fixture(Chambers{{1, {5}}});
    Report& report = fixture.report;
    // Only the callbacks are replaced; the names stay. This one runs before the first page is laid
    // out, early enough for a label in the page header.
    report.beforePrint.callback = [&report] {
        report.object(QStringLiteral("ppLblCamara")).caption = QStringLiteral("12, 14, 15, 21, 22");
    };
    // The page header's handler hides an object of the page footer. That works because the footer
    // of a page is laid out after this handler has run.
    report.pageHeader->beforePrint.callback = [&report] {
        report.object(QStringLiteral("ppLabel7")).visible = false;
    };
    const Document document = fill(report);

    const Page page = document.page(0);
    const auto caption = elementsOf<TextElement>(page, QStringLiteral("ppLblCamara"));
    QCOMPARE(caption[0]->text, QStringLiteral("12, 14, 15, 21, 22"));
    // The label sizes itself to its new caption, its left edge in place.
    QVERIFY(caption[0]->rectMm.width() > 13.208);
    QVERIFY(std::abs(caption[0]->rectMm.left() - (kLeft + 28.046)) < kEps);
    QCOMPARE(countOf(page, QStringLiteral("ppLabel7")), 0);
    // Item 5 has anomalies: white on red; the others black on white.
    const auto cells = elementsOf<BoxElement>(page, QStringLiteral("ppShape18"));
    const auto texts = elementsOf<TextElement>(page, QStringLiteral("ppDBText24"));
    QCOMPARE(cells.size(), size_t(5));
    // The colours are compared for all five rows: the four plain ones show that the handler sets
    // them for each row, the last that index 4, item 5, is marked in both the cell and the text.
    for (size_t i = 0; i < cells.size(); ++i) {
        const bool anomalous = i == 4;
        QCOMPARE(*cells[i]->fill, anomalous ? QColor(255, 0, 0) : QColor(Qt::white));
        QCOMPARE(texts[i]->style.color, anomalous ? QColor(Qt::white) : QColor(Qt::black));
    }
}

void tst_ReportFiller::emptyMainPipelineGivesOnePage() {
    ChamberReport fixture(Chambers{});
    // The summary asks for a new page, which would add a second one, so it is taken out to see the
    // effect of having no rows alone.
    fixture.report.summary.reset();
    const Document document = fill(fixture.report);

    QCOMPARE(document.pageCount(), 1);
    // Without a single row the page still has its header and footer, as a report of an empty
    // selection should show.
    QCOMPARE(countOf(document.page(0), QStringLiteral("ppLabel12")), 1);
    QCOMPARE(countOf(document.page(0), QStringLiteral("ppLine6")), 1);
}

void tst_ReportFiller::errorInHandlerEndsFill() {
    ChamberReport fixture(Chambers{{1, {2}}});
    // Replaces reopenItems, so no item is ever loaded; the error is thrown at the first opening.
    fixture.report.detail->beforePrint.callback = [] { throw r10::Error(QStringLiteral("falha ao abrir")); };
    ReportFiller filler;
    QVERIFY_THROWS_EXCEPTION(r10::Error, filler.fill(fixture.report));
    // The name is logged before the handler runs, so the log ends with the handler that threw and
    // shows where a fill failed.
    QCOMPARE(filler.eventLog().last(), QStringLiteral("ppDetailBand1BeforePrint"));
}

// However a fill ends, the report hears of it once, last: a report that keeps a statement open
// while its rows are read closes it there.
void tst_ReportFiller::afterPrintEndsEveryFill_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("finished") << QStringLiteral("finished");
    QTest::newRow("error in a handler") << QStringLiteral("error");
    QTest::newRow("abandoned inside a subreport") << QStringLiteral("abandoned");
    QTest::newRow("abandoned before it started") << QStringLiteral("never started");
}

void tst_ReportFiller::afterPrintEndsEveryFill() {
    QFETCH(QString, ending);
    // One opening of 3000 items is a single main row of more than fifty pages, so a run left after
    // two pages is certain to be inside the subreport.
    ChamberReport fixture(Chambers{{1, {3000}}});
    int ended = 0;
    fixture.report.afterPrint = {QStringLiteral("ppRelatorioAfterPrint"), [&ended] { ++ended; }};
    if (ending == QLatin1String("error"))
        fixture.report.detail->beforePrint.callback = [] {
            throw r10::Error(QStringLiteral("falha ao abrir"));
        };
    ReportFiller filler;
    {
        // The inner block ends the life of the run before the final checks, since for an abandoned
        // fill its destruction is what has to call afterPrint.
        FillRun run = filler.start(fixture.report);
        if (ending == QLatin1String("abandoned")) {
            while (run.completedPages() < 2)
                QVERIFY(run.step());
        } else if (ending == QLatin1String("finished")) {
            while (run.step()) {
            }
        } else if (ending == QLatin1String("error")) {
            // The macro takes one expression, so the loop is wrapped in a lambda called on the
            // spot. Steps before the failing one may succeed, hence the loop.
            QVERIFY_THROWS_EXCEPTION(r10::Error, [&run] {
                while (run.step()) {
                }
            }());
        }
        // While the run is still alive, a fill that finished or failed has already reported its
        // end; an abandoned one has not.
        QCOMPARE(ended, ending == QLatin1String("finished") || ending == QLatin1String("error") ? 1 : 0);
    }
    // A run that was never stepped did not call beforePrint either, so it has nothing to end. For
    // the others the count must stay 1 after destruction, which shows that the end is not reported
    // twice.
    const int expected = ending == QLatin1String("never started") ? 0 : 1;
    QCOMPARE(ended, expected);
    if (expected)
        QCOMPARE(filler.eventLog().last(), QStringLiteral("ppRelatorioAfterPrint"));
}

void tst_ReportFiller::textNeverDrawsPastItsBox_data() {
    // Three ways to deal with a text that is too long: it is cut, wrapped, or its box grows. cut
    // tells which rows have to end in an ellipsis; in the others the whole text has to be there.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<bool>("cut");

    const QString longText = QStringLiteral("CONDENADO - GRAXARIA (TUBERCULOSE)");
    QTest::newRow("fits") << QStringLiteral("UE") << int(Qt::AlignLeft) << false << false << false;
    QTest::newRow("cut, left") << longText << int(Qt::AlignLeft) << false << false << true;
    QTest::newRow("cut, right") << longText << int(Qt::AlignRight) << false << false << true;
    QTest::newRow("cut, centred") << longText << int(Qt::AlignHCenter) << false << false << true;
    // Only the second line is too long, so the lines have to be cut one by one and the short first
    // line kept as it is.
    QTest::newRow("cut, each line") << QStringLiteral("UE\n") + longText << int(Qt::AlignLeft) << false
                                    << false << true;
    QTest::newRow("wrapped, not cut") << longText << int(Qt::AlignLeft) << true << false << false;
    QTest::newRow("auto size, not cut") << longText << int(Qt::AlignLeft) << false << true << false;
}

void tst_ReportFiller::textNeverDrawsPastItsBox() {
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(bool, wordWrap);
    QFETCH(bool, autoSize);
    QFETCH(bool, cut);
    VectorPipeline pipeline({QStringLiteral("STATUS")}, {{text}});
    Report report;
    report.pipeline = &pipeline;
    PrintObject status =
        PrintObject::dataText(QStringLiteral("status"), QStringLiteral("STATUS"),
                              QRectF(1.852, 0.265, 20.0, 2.91), font(7, false, Qt::Alignment(alignment)));
    status.wordWrap = wordWrap;
    status.autoSize = autoSize;
    report.detail = Band(QStringLiteral("detail"), 3.44, {status}, true);
    const Document document = fill(report);

    const Page page = document.page(0);
    const auto texts = elementsOf<TextElement>(page, QStringLiteral("status"));
    QCOMPARE(texts.size(), size_t(1));
    const TextElement& element = *texts[0];
    TextMeasurer measurer;
    QStringList lines;
    // Checked for each line from its start to its measured end. Centred or right-aligned text that
    // is not cut would start left of its box, so both edges are tested.
    for (const TextLine& line : element.lines) {
        lines << line.text;
        QVERIFY2(line.baselineMm.x() >= element.rectMm.left() - kEps, qPrintable(line.text));
        QVERIFY2(line.baselineMm.x() + measurer.widthMm(line.text, element.style) <=
                     element.rectMm.right() + kEps,
                 qPrintable(line.text));
    }
    // The page model holds what is printed.
    QCOMPARE(element.text, lines.join(QLatin1Char('\n')));
    if (cut) {
        QVERIFY2(element.text.endsWith(QStringLiteral("…")), qPrintable(element.text));
        // chopped(1) takes off the ellipsis; what is left must be the beginning of the original
        // last line.
        QVERIFY(text.split(QLatin1Char('\n')).last().startsWith(lines.last().chopped(1)));
        QCOMPARE(element.rectMm.width(), 20.0);
    } else {
        // Whole: wrapping breaks at blanks, and inside a word wider than the box.
        QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    }
}

void tst_ReportFiller::newspaperColumnsAtPageEnd_data() {
    QTest::addColumn<int>("roomRows");  // rows that fit under a column heading on the first page
    QTest::addColumn<qreal>("slackMm"); // further room, less than a row
    QTest::addColumn<int>("items");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::newRow("rows end exactly at the page end") << 5 << 0.0 << 10 << QList<int>{10};
    QTest::newRow("rows end one row before the page end") << 5 << 0.0 << 9 << QList<int>{9};
    QTest::newRow("rows end one row after the page end") << 5 << 0.0 << 11 << QList<int>{10, 1};
    // Under the heading 3.0 mm are left, less than a row of 3.704 mm. The heading must then move
    // on together with the rows, and the first page shows neither.
    QTest::newRow("no room for the first row") << 0 << 3.0 << 3 << QList<int>{0, 3};
}

// A column heading and a row of 3.704 mm under a band that leaves exactly roomRows rows (and
// slackMm) of the first page's body: the rows go down the first column, then the second, then on.
void tst_ReportFiller::newspaperColumnsAtPageEnd() {
    QFETCH(int, roomRows);
    QFETCH(qreal, slackMm);
    QFETCH(int, items);
    QFETCH(QList<int>, rowsPerPage);
    constexpr qreal kHeading = 7.144;
    constexpr qreal kRow = 3.704;
    // The title band uses up the first page's body but for the heading, the wanted rows and the
    // slack. For 5 rows it is 127.185 − 7.144 − 18.52 = 101.521 mm high. It prints only once, so
    // later pages have their whole body for rows.
    const qreal lead = kFooterTop - (6.35 + kHeader) - kHeading - roomRows * kRow - slackMm;

    // A single main row, so the subreport runs once and all its rows belong to one set of columns.
    VectorPipeline openings({QStringLiteral("ID")}, {{1}});
    VectorPipeline halves = numbered(items);
    Report child;
    child.name = QStringLiteral("halves");
    child.pipeline = &halves;
    child.columns = ColumnLayout{2, 144.69, 142.748, ColumnOrder::DownThenAcross};
    child.columnHeader = Band(QStringLiteral("heading"), kHeading,
                              {PrintObject::box(QStringLiteral("headingCell"), QRectF(0, 0, 10, kHeading))});
    child.detail = Band(QStringLiteral("row"), kRow,
                        {PrintObject::box(QStringLiteral("rowCell"), QRectF(0, 0, 10, kRow))});
    Report report;
    report.pipeline = &openings;
    report.pageSetup.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    report.pageHeader = Band(QStringLiteral("header"), kHeader, {});
    report.pageFooter = Band(QStringLiteral("footer"), 22.49, {});
    report.title = Band(QStringLiteral("lead"), lead,
                        {PrintObject::box(QStringLiteral("leadBox"), QRectF(0, 0, 10, lead))});
    report.detail = Band(
        QStringLiteral("detail"), 0.0,
        {PrintObject::subreport(QStringLiteral("sub"), QRectF(0, 0, 197.38, 0.0), std::move(child))}, true);
    const Document document = fill(report);

    QList<int> rows;
    for (const Page& page : allPages(document)) {
        rows << countOf(page, QStringLiteral("rowCell"));
        // Exact comparison of the positions is possible because heading and row boxes both start
        // at 0 in their band, so in one column their left edges come from the same sum.
        QSet<qreal> rowColumns;
        for (const BoxElement* row : elementsOf<BoxElement>(page, QStringLiteral("rowCell"))) {
            QVERIFY2(row->rectMm.bottom() <= kFooterTop + kEps, qPrintable(QString::number(page.number)));
            rowColumns.insert(row->rectMm.left());
        }
        // A heading over every column that has rows, and over no other.
        QSet<qreal> headed;
        for (const BoxElement* heading : elementsOf<BoxElement>(page, QStringLiteral("headingCell"))) {
            QVERIFY(heading->rectMm.bottom() <= kFooterTop + kEps);
            headed.insert(heading->rectMm.left());
        }
        QCOMPARE(headed, rowColumns);
    }
    // Comparing the list also fixes the number of pages: a blank page would add a zero at the end.
    QCOMPARE(rows, rowsPerPage);
}

// Run step by step, the fill hands over pages before it ends; they are the pages of the whole fill
// except for their "of M", which reads "…" until the count is known.
void tst_ReportFiller::stepsHandOverPagesBeforeTheEnd() {
    Chambers list;
    for (int id = 1; id <= 6; ++id)
        list.push_back({id, {40, 3}});
    ReportFiller::Options options;
    options.printTime = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
    ChamberReport whole(list);
    ReportFiller wholeFiller(options);
    const Document expected = wholeFiller.fill(whole.report);
    QVERIFY(expected.pageCount() > 6);

    // A second fixture with the same content, because the first one's pipelines and objects keep
    // what the whole fill left in them.
    ChamberReport stepped(list);
    ReportFiller filler(options);
    FillRun run = filler.start(stepped.report);
    // A handle taken at the start shares the pages as they come.
    const Document shown = run.pages();
    std::vector<Page> early;
    QList<int> completed;
    // step() returns false with the step that finishes the fill, so the body runs only while pages
    // are still to come.
    while (run.step()) {
        QVERIFY(!run.finished());
        completed << run.completedPages();
        QCOMPARE(shown.pageCount(), run.completedPages());
        // early.size() is the index of the first page not yet copied. The copies are taken as soon
        // as a page is complete, so they keep the text they had before the count was known.
        for (int index = static_cast<int>(early.size()); index < run.completedPages(); ++index)
            early.push_back(run.pages().page(index));
    }
    QVERIFY(run.finished());
    // Another step after the end has to be harmless and again report that nothing is left.
    QVERIFY(!run.step());
    // Pages arrive a few at a time, never taken back.
    QVERIFY(std::is_sorted(completed.begin(), completed.end()));
    QVERIFY(completed.front() < completed.back());
    // The last pages are completed by the step that ends the run, after which the loop does not
    // record any more; so the highest count seen in it is below the total.
    QVERIFY(completed.back() < expected.pageCount());
    QCOMPARE(run.completedPages(), expected.pageCount());

    const QString pageNumber = QStringLiteral("ppSystemVariable2");
    for (const Page& page : early) {
        // Page numbers start at 1 and indexes at 0.
        const Page final = expected.page(page.number - 1);
        QCOMPARE(textsOf(page, pageNumber), QStringList{QStringLiteral("Página %1 de …").arg(page.number)});
        QCOMPARE(page.elements.size(), final.elements.size());
        for (size_t i = 0; i < page.elements.size(); ++i) {
            // The page number is the one element that differs in text, and with it in width, since
            // it sizes itself; it was compared on its own above.
            if (elementObject(page.elements[i]) == pageNumber)
                continue;
            // get_if gives null for boxes, lines and pictures. Comparing the two null tests makes
            // sure both elements are of the text kind or neither is.
            const auto* text = std::get_if<TextElement>(&page.elements[i]);
            const auto* finalText = std::get_if<TextElement>(&final.elements[i]);
            QCOMPARE(text != nullptr, finalText != nullptr);
            QCOMPARE(elementRectMm(page.elements[i]), elementRectMm(final.elements[i]));
            if (text)
                QCOMPARE(text->text, finalText->text);
        }
    }
    const Document document = run.takeDocument();
    // The handle taken before the first step has to show the final count as well, so the numbers
    // are replaced in the shared pages and not only in the document handed over.
    QCOMPARE(textsOf(shown, pageNumber), textsOf(expected, pageNumber));
    QCOMPARE(document.pageCount(), expected.pageCount());
    QCOMPARE(textsOf(document, pageNumber), textsOf(expected, pageNumber));
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText8")), textsOf(expected, QStringLiteral("ppDBText8")));
    QCOMPARE(filler.eventLog(), wholeFiller.eventLog());
}

// One chamber opening of thousands of half carcasses is one row of the main report: its pages are
// handed over as they are done, after only the rows they show were read, and a run left in the
// middle of it is unwound without harm to the next one.
void tst_ReportFiller::longSubreportHandsOverPagesAsItGoes() {
    // At 52 rows a page this makes 58 pages from one row of the main report.
    const int items = 3000;
    ReportFiller::Options options;
    options.printTime = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
    ChamberReport whole(Chambers{{1, {items}}});
    ReportFiller wholeFiller(options);
    const Document expected = wholeFiller.fill(whole.report);
    QVERIFY(expected.pageCount() > 20);

    const QString rowEvent = QStringLiteral("ppDetailBand5BeforePrint");
    ChamberReport stepped(Chambers{{1, {items}}});
    ReportFiller filler(options);
    Document kept;
    {
        FillRun abandoned = filler.start(stepped.report);
        while (abandoned.completedPages() == 0)
            QVERIFY(abandoned.step());
        // The log has one entry for each item row laid out. A full page shows 52, so a limit of
        // 300 leaves room for reading ahead but fails if the opening is laid out whole before the
        // first page is handed over.
        const int rowsRead = static_cast<int>(filler.eventLog().count(rowEvent));
        QVERIFY2(rowsRead < items / 10, qPrintable(QString::number(rowsRead)));
        kept = abandoned.pages();
    }
    // The pages built stay with whoever holds them once the run is gone.
    QCOMPARE(kept.pageCount(), 1);
    QCOMPARE(kept.page(0).elements.size(), expected.page(0).elements.size());
    // The same filler and report as the abandoned run: a position, row or page left over from it
    // would show as a difference from the whole fill below. The log too has to start again.
    FillRun run = filler.start(stepped.report);
    int steps = 0;
    while (run.step())
        ++steps;
    // At least as many steps as pages, so on average no step does the work of more than one page
    // and a caller can stay responsive between them.
    QVERIFY(steps >= expected.pageCount());
    const Document document = run.takeDocument();
    QCOMPARE(document.pageCount(), expected.pageCount());
    QCOMPARE(textsOf(document, QStringLiteral("ppDBText24")),
             textsOf(expected, QStringLiteral("ppDBText24")));
    QCOMPARE(filler.eventLog(), wholeFiller.eventLog());
}

// A copied definition is a value: its subreports are copies too, whether copied, assigned or
// assigned to itself; a move leaves the source without one.
void tst_ReportFiller::copiesOwnTheirSubreports() {
    Report child;
    child.name = QStringLiteral("ppChildReport1");
    child.detail =
        Band(QStringLiteral("ppDetailBand2"), 5,
             {PrintObject::label(QStringLiteral("ppLabel1"), QStringLiteral("A"), QRectF(0, 0, 20, 5))});
    const PrintObject original =
        PrintObject::subreport(QStringLiteral("ppSubReport1"), QRectF(0, 0, 50, 5), child);

    PrintObject copy = original;
    // If the copy shared the child report, this would change the caption of the original too; the
    // three different captions are compared once all changes are made.
    copy.childReport->object(QStringLiteral("ppLabel1")).caption = QStringLiteral("B");
    PrintObject assigned;
    assigned = original;
    // Through the reference this is still an assignment to itself. An assignment that dropped its
    // own subreport before copying the source's would lose it here.
    const PrintObject& same = assigned;
    assigned = same;
    assigned.childReport->object(QStringLiteral("ppLabel1")).caption = QStringLiteral("C");

    QCOMPARE(original.childReport->object(QStringLiteral("ppLabel1")).caption, QStringLiteral("A"));
    QCOMPARE(copy.childReport->object(QStringLiteral("ppLabel1")).caption, QStringLiteral("B"));
    QCOMPARE(assigned.childReport->object(QStringLiteral("ppLabel1")).caption, QStringLiteral("C"));
    // Equal captions could also come from other causes, so the two child reports are compared by
    // address as well.
    QVERIFY(copy.childReport.get() != original.childReport.get());

    PrintObject moved = std::move(copy);
    QVERIFY(!copy.childReport); // NOLINT(bugprone-use-after-move): the moved-from state is the point
    QCOMPARE(moved.childReport->object(QStringLiteral("ppLabel1")).caption, QStringLiteral("B"));
}

void tst_ReportFiller::furtherOpeningHeadedWhereItBegins_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // 26 rows fill a column below the group header; a heading, the column heading and a row take
    // 21.696 + 7.144 + 3.704 mm.
    QTest::newRow("both short") << 4 << 4;
    // 16 rows and their heading take 66.408 mm of the 105.489 below the group header and leave
    // 39.081. The second opening needs 36.248 mm with both its rows in one column, so it fits.
    QTest::newRow("heading and the second below the first") << 16 << 2;
    // One row more leaves 35.377 mm: enough for headings and one row, 32.544 mm, but not for two.
    // The second row goes to the other column.
    QTest::newRow("heading and the second, a row in each column") << 17 << 2;
    // The 39.081 mm left hold two rows in each column, 4 of the 10. Ten rows fit on a page of
    // their own, so the opening moves there whole.
    QTest::newRow("second kept together on the next page") << 16 << 10;
    // 120 rows are more than the 104 of two full pages, so keeping them together is no option and
    // the opening starts in the room that is left.
    QTest::newRow("long second starts under its heading") << 17 << 120;
    // 18 rows leave 31.673 mm, just under the 32.544 needed for both headings and a row. Nothing
    // of the second opening may print here, not even its heading.
    QTest::newRow("no room for the heading and a row") << 18 << 120;
    QTest::newRow("first fills its column") << 26 << 120;
    QTest::newRow("first in both columns") << 30 << 30;
    QTest::newRow("first fills the page") << 52 << 4;
}

// Each opening's rows stand under the heading of that opening: the group header repeated at the
// top of a page, or the heading printed where a further opening begins. That heading never starts
// a page (the repeated group header shows the opening there) and never stands without a row.
void tst_ReportFiller::furtherOpeningHeadedWhereItBegins() {
    QFETCH(int, first);
    QFETCH(int, second);
    ChamberReport fixture(Chambers{{1, {first, second}}, {2, {3}}});
    // Must come before the fill: it changes the definition the filler works through.
    fixture.headFurtherOpenings();
    const Document document = fill(fixture.report);

    // Where the body continues below a repeated group header, 75.671 mm. A further opening's
    // heading at this height would be the first thing on the page, which is not allowed.
    const qreal bodyTop = 6.35 + kHeader + 21.696;
    int rows = 0;
    for (const Page& page : allPages(document)) {
        // Forgotten at each page, so a page whose rows come before any heading of their own fails
        // even if the heading stood on the page before.
        QString heading;
        bool furtherHeading = false; // the last heading is a further opening's, without a row yet
        // The walk depends on the elements being in the order they were printed: heading first,
        // then its rows.
        for (const Element& element : page.elements) {
            const QString& object = elementObject(element);
            // The frame of the group header has the same name, so the band has to be checked as
            // well.
            if (object == QLatin1String("ppShape5") &&
                elementBand(element) == QLatin1String("ppTitleBandAbertura"))
                QVERIFY2(elementRectMm(element).top() > bodyTop + kEps,
                         qPrintable(QString::number(page.number)));
            const auto* text = std::get_if<TextElement>(&element);
            if (!text)
                continue;
            if (object == QLatin1String("ppDBText2")) {
                // Two headings with no row between them would mean that the first was left
                // standing alone.
                QVERIFY(!furtherHeading);
                heading = text->text;
                furtherHeading = elementBand(element) == QLatin1String("ppTitleBandAbertura");
            } else if (object == QLatin1String("ppDBText27")) {
                // LOTE was loaded as 100 plus the opening number, so taking 100 off gives the
                // number the heading above must show.
                QCOMPARE(QString::number(text->text.toInt() - 100), heading);
                furtherHeading = false;
                ++rows;
            }
        }
        // A heading still without a row when the page ends was printed at the bottom with its rows
        // on the next page.
        QVERIFY2(!furtherHeading, qPrintable(QString::number(page.number)));
    }
    QCOMPARE(rows, first + second + 3);
    // Chamber 2 has one opening: no heading besides its group header.
    QCOMPARE(countOf(document.page(document.pageCount() - 2), QStringLiteral("ppDBText2")), 1);
}

// Starts an application with GUI support, which Qt needs for the font metrics that text is
// measured and broken with.
QTEST_MAIN(tst_ReportFiller)
#include "tst_ReportFiller.moc"
