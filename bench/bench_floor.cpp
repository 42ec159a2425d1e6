// The bare floor for the report benchmark: what plain QPainter calls into a QPdfWriter cost for a
// given number of pages, with none of the project's code. Each A4-landscape page holds a table of
// 60 rows of 6 boxed text cells (720 boxes and texts, about the elements of a page of the pH
// register) in a 7 pt sans-serif font, each text different and drawn at its baseline.
//   r10_bench_floor PAGES FILE
// Prints one line, "<seconds> <CPU seconds> <peak KiB>": the time from the writer's creation to the
// closed file, the processor time the process spent in it, and the process's peak resident memory.

#include "platform/os/Process.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

namespace {

double cpuSeconds() {
    return r10::os::processorSeconds();
}

constexpr int RowsPerPage = 60;
constexpr int CellsPerRow = 6;

void drawPages(int pages, const QString& path) {
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    writer.setResolution(1200);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(7);
    painter.setFont(font);
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    const qreal margin = page.width() * 0.02;
    const qreal rowHeight = (page.height() - 2 * margin) / RowsPerPage;
    const qreal cellWidth = (page.width() - 2 * margin) / CellsPerRow;
    const qreal padding = cellWidth * 0.05;
    const qreal ascent = painter.fontMetrics().ascent();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            writer.newPage();
        for (int row = 0; row < RowsPerPage; ++row) {
            for (int cell = 0; cell < CellsPerRow; ++cell) {
                const QRectF box(margin + cell * cellWidth, margin + row * rowHeight, cellWidth, rowHeight);
                painter.drawRect(box);
                // At its baseline, as a report engine places a text it has laid out already.
                painter.drawText(box.topLeft() + QPointF(padding, ascent),
                                 QStringLiteral("%1,%2").arg(row + 1).arg(cell * 37 + p % 50));
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bool ok = argc == 3;
    const int pages = ok ? QString::fromLocal8Bit(argv[1]).toInt(&ok) : 0;
    if (!ok || pages < 1) {
        std::fprintf(stderr, "usage: r10_bench_floor PAGES FILE\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    drawPages(pages, QString::fromLocal8Bit(argv[2]));
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("%.3f %.3f %ld\n", seconds, cpuSeconds() - cpu,
                static_cast<long>(r10::os::peakMemoryBytes() / 1024));
    return 0;
}
