// Fills a large synthetic report shaped like the pH register (groups of chambers, each opening a
// two-column table of half carcasses) and prints where the time and memory go:
//   r10_bench_engine [rows] [groups]     defaults: 8000 rows in 20 groups
// The baseline is the bare renderer drawing the same page model into a PDF, so
// "fill + export" over "bare render" shows what the engine adds to plain drawing.

#include "platform/os/Process.h"
#include "platform/report/definition/Report.h"
#include "platform/report/definition/VectorPipeline.h"
#include "platform/report/export/PdfExporter.h"
#include "platform/report/fill/ReportFiller.h"
#include "platform/report/render/PageRenderer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

using namespace r10::report;

namespace {

// Converts bytes to KiB. The figure is the process's highest use so far, so it never falls and a
// later reading includes all earlier steps.
long peakMemoryKb() {
    return static_cast<long>(r10::os::peakMemoryBytes() / 1024);
}

TextStyle style(qreal sizePt, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft) {
    TextStyle result;
    result.sizePt = sizePt;
    result.bold = bold;
    result.alignment = alignment;
    return result;
}

// One row of the half-carcass table: a box and a text per column.
Band tableRow() {
    // Positions and widths are in millimetres. Each column starts about 0.265 before its neighbour
    // ends, so the boxes' borders overlap: LOTE ends at 6.879 and SEQUENCIAL starts at 6.615. The
    // last one ends at 121.978 + 19.574 = 141.552, the width of the column header's box.
    struct Column {
        const char* field = nullptr;
        qreal left = 0;
        qreal width = 0;
        Qt::Alignment alignment;
    };
    const Column columns[] = {{"LOTE", 0, 6.879, Qt::AlignRight},
                              {"SEQUENCIAL", 6.615, 8.2, Qt::AlignHCenter},
                              {"BANDA", 14.551, 8.73, Qt::AlignHCenter},
                              {"PROCEDENCIA", 23.016, 15.875, Qt::AlignHCenter},
                              {"NUMERO_DIA", 38.626, 19.844, Qt::AlignHCenter},
                              {"VALOR_PH", 58.206, 8.467, Qt::AlignRight},
                              {"STATUS", 66.408, 55.836, Qt::AlignHCenter},
                              {"ANOMALIAS", 121.978, 19.574, Qt::AlignHCenter}};
    std::vector<PrintObject> objects;
    for (const Column& column : columns) {
        const QString field = QLatin1String(column.field);
        objects.push_back(
            PrintObject::box(QStringLiteral("box") + field, QRectF(column.left, 0, column.width, 3.175)));
        // The text is inset by 0.5 on both sides of its box, so LOTE gets 5.879 of its 6.879. Its
        // bottom, 0.265 + 2.91, meets the box's at 3.175.
        PrintObject text = PrintObject::dataText(
            QStringLiteral("text") + field, field, QRectF(column.left + 0.5, 0.265, column.width - 1.0, 2.91),
            style(field == QStringLiteral("STATUS") ? 6 : 7, false, column.alignment));
        if (field == QStringLiteral("VALOR_PH"))
            text.displayFormat = QStringLiteral("#,0.00;-#,0.00");
        text.wordWrap = field == QStringLiteral("STATUS");
        objects.push_back(text);
    }
    return Band(QStringLiteral("ppDetailBand5"), 3.704, std::move(objects), true);
}

// The report keeps plain pointers to both pipelines, and its callback keeps one to the whole
// struct. A Bench must therefore stay at one address, neither copied nor moved once built, and
// outlive the fill.
struct Bench {
    VectorPipeline openings;
    VectorPipeline items;
    Report report;
    int rowsPerGroup = 0;
};

// Wires the report into the caller's Bench in place. Only the openings get their rows here; the
// table's rows are made during the fill, one opening at a time.
void build(Bench& bench, int rows, int groups) {
    const QStringList statuses{QStringLiteral("UE, China, Hong Kong"), QStringLiteral("Chile"),
                               QStringLiteral("UE, China, Hong Kong, Chile, Arábia Saudita, Rússia, Egito")};
    // Integer division: 8000 rows in 20 groups give 400 each, while 100 in 30 give 3 each, 90 in
    // all. The caller must ensure 0 < groups <= rows, or this divides by zero or leaves the tables
    // empty.
    bench.rowsPerGroup = rows / groups;
    std::vector<VectorPipeline::Row> openings;
    openings.reserve(groups);
    // Ids run from 0 and are all different, so grouping on ID_CAMARA yields one group per opening.
    // The printed names count from 1.
    for (int g = 0; g < groups; ++g)
        openings.push_back({g, QStringLiteral("Câmara %1").arg(g + 1)});
    bench.openings =
        VectorPipeline({QStringLiteral("ID_CAMARA"), QStringLiteral("DESCRICAO_CAMARA")}, openings);
    // Starts with no rows. The order of these names is a contract with the rows pushed in the
    // callback below, whose values are matched by position.
    bench.items =
        VectorPipeline({QStringLiteral("LOTE"), QStringLiteral("SEQUENCIAL"), QStringLiteral("BANDA"),
                        QStringLiteral("PROCEDENCIA"), QStringLiteral("NUMERO_DIA"),
                        QStringLiteral("VALOR_PH"), QStringLiteral("STATUS"), QStringLiteral("ANOMALIAS")},
                       {});

    Report child;
    child.name = QStringLiteral("ppChildReport3");
    child.pipeline = &bench.items;
    // Two tables fit the printable width exactly: 142.748 + 141.552 = 284.3, which is A4
    // landscape's 297 less two margins of 6.35.
    child.columns = ColumnLayout{2, 144.69, 142.748, ColumnOrder::DownThenAcross};
    child.columnHeader =
        Band(QStringLiteral("ppColumnHeaderBand2"), 7.144,
             {PrintObject::box(QStringLiteral("ppShape14"), QRectF(0, 0, 141.552, 7.144)),
              PrintObject::label(QStringLiteral("ppLabel38"), QStringLiteral("Conforme Para"),
                                 QRectF(66.4, 3.704, 55.8, 3.0), style(7, true, Qt::AlignHCenter))});
    child.detail = tableRow();

    Report& main = bench.report;
    main.pipeline = &bench.openings;
    main.pageSetup.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    main.maxDetailsPerPage = 30;
    main.pageHeader = Band(
        QStringLiteral("ppHeaderBand1"), 47.625,
        {PrintObject::label(QStringLiteral("ppLabel12"), QStringLiteral("Registro de pH em Meias Carcaças"),
                            QRectF(186.267, 11.113, 97.367, 5.821), style(14, true, Qt::AlignRight)),
         PrintObject::box(QStringLiteral("ppShape30"), QRectF(0, 17.727, 284.3, 29.898))});
    main.pageFooter = Band(QStringLiteral("ppFooterBand1"), 22.49,
                           {PrintObject::systemVariable(QStringLiteral("ppSystemVariable2"),
                                                        SystemVariableKind::PageNumberOfCount,
                                                        QRectF(260, 19.315, 20, 3.175), style(8))});
    Group group;
    group.field = QStringLiteral("ID_CAMARA");
    group.newPage = true;
    group.header =
        Band(QStringLiteral("ppGroupHeaderBand1"), 21.696,
             {PrintObject::box(QStringLiteral("ppShape5"), QRectF(0, 0, 284.3, 21.696)),
              PrintObject::dataText(QStringLiteral("ppDBText8"), QStringLiteral("DESCRICAO_CAMARA"),
                                    QRectF(17.463, 0.794, 79.375, 3.704), style(9, true))});
    main.groups.push_back(group);
    // The child is moved into the subreport, so its header, detail and columns must be complete by
    // now; later changes to the local variable would not reach the report.
    PrintObject subreport =
        PrintObject::subreport(QStringLiteral("ppSubReport3"), QRectF(0, 0, 197.38, 3.704), std::move(child));
    subreport.keepTogether = true;
    main.detail = Band(QStringLiteral("ppDetailBand1"), 3.704, {subreport}, true);
    Bench* self = &bench;
    // Runs inside fill(), after build() has returned, hence statuses is captured by value. The
    // pointer stays valid because the Bench belongs to the caller.
    main.detail->beforePrint = {
        QStringLiteral("ppDetailBand1BeforePrint"), [self, statuses] {
            // Relies on the filler having placed openings on the record being printed. The items
            // are then set for that chamber before its subreport reads them.
            const int chamber = self->openings.value(QStringLiteral("ID_CAMARA")).toInt();
            std::vector<VectorPipeline::Row> rows;
            rows.reserve(static_cast<size_t>(self->rowsPerGroup));
            // Values depend only on i and the chamber, so every run fills the same report. For
            // chamber 0, i = 0 gives lot 100, sequence 1, "E", pH 5.40 and an anomaly; i = 1 gives
            // "D", 5.41 and none. The pH repeats every 30 rows, up to 5.69, and every seventh row
            // has an anomaly.
            for (int i = 0; i < self->rowsPerGroup; ++i)
                rows.push_back({100 + chamber, i + 1, i % 2 ? QStringLiteral("D") : QStringLiteral("E"),
                                QStringLiteral("UE"), QStringLiteral("%1").arg(105000000 + i),
                                5.4 + (i % 30) / 100.0, statuses.at(i % statuses.size()),
                                i % 7 ? QString() : QStringLiteral("3,7")});
            self->items.setRows(std::move(rows));
        }};
}

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    // Created before the arguments are read: fonts need it, and Qt removes the options it
    // recognises from argc and argv.
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 8000;
    const int groups = argc > 2 ? std::atoi(argv[2]) : 20;
    // atoi gives 0 for text that is no number, so such an argument ends here too.
    if (rows <= 0 || groups <= 0 || groups > rows) {
        std::fprintf(stderr, "usage: r10_bench_engine [rows>0] [groups>0, <= rows]\n");
        return 2;
    }
    // Taken once Qt is up, so that its own start-up is left out of the growth reported per page.
    const long startKb = peakMemoryKb();

    Bench bench;
    build(bench, rows, groups);
    QElapsedTimer timer;
    timer.start();
    // The time includes making the table rows, since the callback runs in here, but not build().
    const Document document = ReportFiller().fill(bench.report);
    const double fill = seconds(timer);
    size_t elements = 0;
    for (int i = 0; i < document.pageCount(); ++i)
        elements += document.page(i).elements.size();
    // Read before the export and the baseline, which could raise the peak and blur what the fill
    // alone took.
    const long filledKb = peakMemoryKb();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    timer.restart();
    PdfExporter::write(document, path);
    const double exportPdf = seconds(timer);
    const qint64 pdfBytes = QFile(path).size();

    // Baseline: the bare renderer on the same model, into a PDF in memory.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    timer.restart();
    {
        // The block's end destroys the painter, which finishes the PDF, and then the writer. Only
        // after that is the timer read and the buffer's size complete.
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        // The resolution must equal the writer's: at 1200 dots per inch, 25.4 mm becomes 1200
        // device units.
        painter.setTransform(PageRenderer::mmToDevice(1200));
        PageRenderer renderer;
        for (int i = 0; i < document.pageCount(); ++i) {
            // The writer starts with its first page open, so 20 pages take 19 calls; one more
            // would leave a blank sheet.
            if (i > 0)
                writer.newPage();
            renderer.draw(document.page(i), painter);
        }
    }
    const double bare = seconds(timer);

    std::printf("rows %d, groups %d: %d pages, %zu elements\n", rows, groups, document.pageCount(), elements);
    std::printf("fill            %8.3f s\n", fill);
    std::printf("export to PDF   %8.3f s  (%lld bytes)\n", exportPdf, static_cast<long long>(pdfBytes));
    std::printf("bare render     %8.3f s  (%lld bytes)\n", bare, static_cast<long long>(buffer.size()));
    // With a fill of 1.0 s, an export of 0.5 s and a bare render of 0.5 s this prints 3.00.
    std::printf("fill + export over bare render: %.2f\n", (fill + exportPdf) / bare);
    // The first figure is read now and so covers the export and the in-memory baseline as well.
    // The divisor is at least 1, even for a document with no pages.
    std::printf("peak memory     %8ld KiB (start %ld KiB, after fill %ld KiB, %.1f KiB per page)\n",
                peakMemoryKb(), startKb, filledKb,
                static_cast<double>(filledKb - startKb) / std::max(1, document.pageCount()));
    return 0;
}
