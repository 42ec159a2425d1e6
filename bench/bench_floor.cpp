// The fair floor for the report benchmark: the report's own pages drawn with a bare QPdfWriter and
// QPainter, none of the project's drawing code. It reads the pages a fill produced from a report
// archive and draws every element they hold: each text line at its baseline in its face, size
// and colour, each box filled and outlined as the page says (0.75 pt outlines), each line and the
// logo. Pen and brush are set only when they change and each distinct text is shaped once, as a
// careful hand-written program would; everything is placed in device units, with no transform.
//   r10_bench_floor ARCHIVE FILE
// Prints one line, "<seconds> <CPU seconds> <peak KiB> <pages>": the time from the writer's
// creation to the closed file, the processor time spent in it, and the process's peak resident
// memory. Reading a page back from the archive is not counted: the time is the drawing's alone.

#include "platform/os/Process.h"
#include "platform/report/archive/ReportArchive.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <cstdio>
#include <exception>
#include <map>
#include <tuple>

namespace {

using namespace r10::report;

constexpr int Resolution = 1200;
constexpr qreal DevicePerMm = Resolution / 25.4;

QPointF device(const QPointF& mm) {
    return mm * DevicePerMm;
}

QRectF device(const QRectF& mm) {
    return {device(mm.topLeft()), mm.size() * DevicePerMm};
}

// The glyphs of each distinct text of one face and size, from the baseline's start.
struct Face {
    QFont font;
    QHash<QString, QList<QGlyphRun>> texts;
};

class Floor {
public:
    explicit Floor(QPdfWriter& writer)
        : m_painter(&writer) {}

    void draw(const Page& page) {
        for (const Element& element : page.elements) {
            if (const auto* text = std::get_if<TextElement>(&element))
                drawText(*text);
            else if (const auto* box = std::get_if<BoxElement>(&element))
                drawBox(*box);
            else if (const auto* line = std::get_if<LineElement>(&element))
                drawLine(*line);
            else if (const auto* image = std::get_if<ImageElement>(&element))
                m_painter.drawImage(device(image->rectMm), image->image);
        }
    }

    void end() { m_painter.end(); }

private:
    void setPen(const QPen& pen) {
        if (m_painter.pen() != pen)
            m_painter.setPen(pen);
    }

    void setBrush(const QBrush& brush) {
        if (m_painter.brush() != brush)
            m_painter.setBrush(brush);
    }

    Face& face(const TextStyle& style) {
        const auto key = std::make_tuple(style.family, style.sizePt, style.bold, style.italic);
        auto found = m_faces.find(key);
        if (found == m_faces.end()) {
            QFont font(style.family);
            font.setPointSizeF(style.sizePt);
            font.setBold(style.bold);
            font.setItalic(style.italic);
            found = m_faces.emplace(key, Face{font, {}}).first;
        }
        return found->second;
    }

    const QList<QGlyphRun>& glyphs(Face& face, const QString& text) {
        auto found = face.texts.constFind(text);
        if (found != face.texts.constEnd())
            return *found;
        QTextLayout layout(text, face.font, m_painter.device());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        QList<QGlyphRun> runs = line.isValid() ? line.glyphRuns() : QList<QGlyphRun>();
        const QPointF baseline = line.isValid() ? QPointF(line.x(), line.y() + line.ascent()) : QPointF();
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& position : positions)
                position -= baseline;
            run.setPositions(positions);
        }
        return *face.texts.insert(text, runs);
    }

    void drawText(const TextElement& text) {
        if (m_painter.pen().style() == Qt::NoPen || m_painter.pen().color() != text.style.color)
            m_painter.setPen(text.style.color);
        Face& font = face(text.style);
        for (const TextLine& line : text.lines) {
            for (const QGlyphRun& run : glyphs(font, line.text))
                m_painter.drawGlyphRun(device(line.baselineMm), run);
        }
    }

    void drawBox(const BoxElement& box) {
        if (!box.fill && !box.stroke)
            return;
        setBrush(box.fill ? QBrush(*box.fill) : QBrush(Qt::NoBrush));
        setPen(box.stroke ? QPen(*box.stroke, box.strokeWidthMm * DevicePerMm, Qt::SolidLine, Qt::SquareCap,
                                 Qt::MiterJoin)
                          : QPen(Qt::NoPen));
        m_painter.drawRect(device(box.rectMm));
    }

    void drawLine(const LineElement& line) {
        setPen(QPen(line.color, line.widthMm * DevicePerMm, Qt::SolidLine, Qt::FlatCap));
        m_painter.drawLine(QLineF(device(line.lineMm.p1()), device(line.lineMm.p2())));
    }

    QPainter m_painter;
    std::map<std::tuple<QString, qreal, bool, bool>, Face> m_faces;
};

QPageLayout layoutOf(const QSizeF& sizeMm) {
    const bool landscape = sizeMm.width() > sizeMm.height();
    return QPageLayout(QPageSize(landscape ? sizeMm.transposed() : sizeMm, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Elapsed and processor seconds of the drawing, the reading of pages left out.
struct Clock {
    QElapsedTimer elapsed;
    qint64 nanoseconds = 0;
    double cpu = 0.0;
    double cpuAtStart = 0.0;
    void start() {
        elapsed.start();
        cpuAtStart = r10::os::processorSeconds();
    }
    void stop() {
        nanoseconds += elapsed.nsecsElapsed();
        cpu += r10::os::processorSeconds() - cpuAtStart;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: r10_bench_floor ARCHIVE FILE\n");
        return 2;
    }
    try {
        const Document pages = ReportArchive::read(QString::fromLocal8Bit(argv[1])).document;
        if (pages.pageCount() < 1)
            throw std::runtime_error("the archive holds no page");
        Page page = pages.page(0);
        Clock clock;
        clock.start();
        {
            QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
            writer.setResolution(Resolution);
            writer.setPageLayout(layoutOf(page.sizeMm));
            Floor floor(writer);
            for (int index = 0;;) {
                floor.draw(page);
                if (++index == pages.pageCount())
                    break;
                clock.stop();
                page = pages.page(index);
                clock.start();
                writer.setPageLayout(layoutOf(page.sizeMm));
                writer.newPage();
            }
            floor.end();
        }
        clock.stop();
        std::printf("%.3f %.3f %ld %d\n", static_cast<double>(clock.nanoseconds) / 1e9, clock.cpu,
                    static_cast<long>(r10::os::peakMemoryBytes() / 1024), pages.pageCount());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "r10_bench_floor: %s\n", error.what());
        return 1;
    }
    return 0;
}
