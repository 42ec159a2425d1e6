// The page renderer draws what plain QPainter calls draw, one element at a time: the same pixels on
// an image, and in a PDF the same words at the same places as poppler reads them. A renderer kept
// across pages shapes a recurring line once, and forgets what it kept beyond its bound.

#include "ReportTestSupport.h"

#include "platform/report/export/PdfExporter.h"
#include "platform/report/fill/TextMeasurer.h"
#include "platform/report/page/ReportFont.h"
#include "platform/report/render/PageRenderer.h"
#include "support/Program.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <tuple>

// Registers Page as a metatype, so that it can be a column of the test data and come back out
// through QFETCH. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(r10::report::Page)

using namespace r10::report;
using namespace r10::report::test;

namespace {

using r10::test::runProgram;

// Resolution of the raster comparison alone; the PDF written for comparison uses 1200 dpi.
constexpr qreal kDpi = 300;

// Starts from the shared font() helper, so whatever is not set here keeps that helper's values.
TextStyle style(qreal sizePt, bool bold, bool italic, const QColor& color, Qt::Alignment alignment) {
    TextStyle result = font(sizePt, bold, alignment);
    result.italic = italic;
    result.color = color;
    return result;
}

// A small page; texts are placed by the layout, as the filler places them.
class PageMaker {
public:
    PageMaker() { m_page.sizeMm = QSizeF(120, 60); }
    // Lays the text out at once, so the page holds finished lines with their baselines and both
    // ways of drawing start from the same positions. Elements are kept in call order, which is
    // also the order they are painted in: a later one covers an earlier one.
    PageMaker& text(const QString& text, const TextStyle& style, const QRectF& rectMm, bool wrap = false) {
        m_page.elements.emplace_back(m_measurer.layout(text, style, rectMm, wrap, false));
        return *this;
    }
    // A std::nullopt for fill or stroke leaves that part of the box undrawn; the width matters
    // only when there is a stroke.
    PageMaker& box(const QRectF& rectMm, std::optional<QColor> fill, std::optional<QColor> stroke,
                   qreal widthMm = kThinLineMm) {
        BoxElement box;
        box.rectMm = rectMm;
        box.fill = fill;
        box.stroke = stroke;
        box.strokeWidthMm = widthMm;
        m_page.elements.emplace_back(box);
        return *this;
    }
    PageMaker& line(const QLineF& lineMm, const QColor& color, qreal widthMm) {
        LineElement line;
        line.lineMm = lineMm;
        line.color = color;
        line.widthMm = widthMm;
        m_page.elements.emplace_back(line);
        return *this;
    }
    // Hands out a copy, so the maker can go on adding elements without changing a page already
    // taken.
    Page page() const { return m_page; }

private:
    TextMeasurer m_measurer;
    Page m_page;
};

// The page drawn the plain way: each element on its own, each line of text shaped where it is
// drawn under a transform of its own, each box filled and then outlined.
void drawPlainly(const Page& page, QPainter& painter) {
    // A new QPainter on an image does not antialias shapes by default. The raster comparison
    // tolerates no differing pixel, so these hints are part of the expected result.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Element& element : page.elements) {
        // Texts, boxes and lines are what PageMaker can produce; an element of another kind
        // matches none of the branches and draws nothing.
        if (const auto* text = std::get_if<TextElement>(&element)) {
            painter.setFont(ReportFont::font(text->style));
            painter.setPen(text->style.color);
            for (const TextLine& line : text->lines) {
                // Without save and restore the translation and scale would pile up, and the second
                // line would be placed inside the scaled coordinates of the first.
                painter.save();
                painter.translate(line.baselineMm);
                // The painter works in millimetres, the font in its own units. The translation has
                // already brought the origin to the start of the baseline, so the text is drawn at
                // (0, 0) and its position is not scaled.
                painter.scale(ReportFont::kMmPerUnit, ReportFont::kMmPerUnit);
                painter.drawText(QPointF(0, 0), line.text);
                painter.restore();
            }
        } else if (const auto* box = std::get_if<BoxElement>(&element)) {
            // The fill has to come first: a stroke is centred on the edge, so half its width lies
            // inside the box. With a 0.5 mm stroke, a fill painted later would cover the inner
            // 0.25 mm.
            if (box->fill)
                painter.fillRect(box->rectMm, *box->fill);
            if (box->stroke) {
                // The width is in millimetres, because the pen is scaled by the painter's
                // transform. The mitre join keeps the corners square.
                painter.setPen(
                    QPen(*box->stroke, box->strokeWidthMm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                // drawRect also fills with the current brush; without one, a box that is only
                // outlined lets what lies beneath show through.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box->rectMm);
            }
        } else if (const auto* line = std::get_if<LineElement>(&element)) {
            // A flat cap ends the line exactly at its end points; a square cap would lengthen a
            // 0.4 mm line by 0.2 mm at both ends.
            painter.setPen(QPen(line->color, line->widthMm, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(line->lineMm);
        }
    }
}

QImage blankImage(const Page& page) {
    // Millimetres to inches to pixels, rounded to whole ones: 120 × 60 mm gives 1417.3 × 708.7, so
    // 1417 × 709 pixels.
    QImage image((page.sizeMm / 25.4 * kDpi).toSize(), QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill, two images of the same page could
    // differ where nothing was drawn.
    image.fill(Qt::white);
    return image;
}

// The renderer comes from the caller, who thereby decides whether lines kept from an earlier page
// are there to be used again.
QImage rendered(const Page& page, PageRenderer& renderer) {
    QImage image = blankImage(page);
    QPainter painter(&image);
    painter.setTransform(PageRenderer::mmToDevice(kDpi));
    renderer.draw(page, painter);
    return image;
}

// Uses the same surface and the same transform as rendered(), so a difference between the two
// images can come only from the drawing calls.
QImage drawnPlainly(const Page& page) {
    QImage image = blankImage(page);
    QPainter painter(&image);
    painter.setTransform(PageRenderer::mmToDevice(kDpi));
    drawPlainly(page, painter);
    return image;
}

// How many pixels differ between two images of one size, and by how much at most (0–255, in any
// colour channel).
struct Difference {
    int pixels = 0;
    int most = 0;
};

// The loops take their bounds from the first image, so the second must not be smaller.
Difference difference(const QImage& a, const QImage& b) {
    Difference result;
    // The scan lines are read as QRgb below, which needs 32 bits per pixel; an image loaded from a
    // PNG may have another format.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            const int most =
                std::max({std::abs(qRed(l[x]) - qRed(r[x])), std::abs(qGreen(l[x]) - qGreen(r[x])),
                          std::abs(qBlue(l[x]) - qBlue(r[x]))});
            // The comparison adds 1 per differing pixel, however many channels differ. For (200,
            // 0, 0) against (190, 5, 0) the channels differ by 10, 5 and 0: one more pixel, and a
            // largest difference of at least 10.
            result.pixels += most > 0;
            result.most = std::max(result.most, most);
        }
    }
    return result;
}

// The words poppler reads in a PDF, each with its box in points, by text and then by place (its
// reading order may change with a shift far below what shows).
struct Word {
    QString text;
    QRectF box;
};

std::vector<Word> wordsOf(const QString& pdf) {
    // With -bbox pdftotext writes a word element with its corners for each word, and the last
    // argument "-" sends that to standard output instead of a file.
    const r10::test::ProgramRun run =
        runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Groups 1 to 4 are the corners, group 5 the text. The text is kept as it stands in the
    // markup, entities included, so it serves to compare two PDFs rather than to be read against
    // the source strings.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (const QRegularExpressionMatch& match : word.globalMatch(run.out)) {
        words.push_back(
            {match.captured(5), QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                       QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
    }
    // Sorting both lists by the same key lets the caller pair words by index. A word that recurs,
    // such as "5,62" on five rows, is ordered from the top down, and from left to right when the
    // tops are equal.
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::tuple(a.text, a.box.top(), a.box.left()) < std::tuple(b.text, b.box.top(), b.box.left());
    });
    return words;
}

// Rasterises one page at 100 dpi. The output name is derived from the PDF's own path, so the
// images of two PDFs do not overwrite each other.
QImage pdfPage(const QString& pdf) {
    const QString prefix = pdf + QStringLiteral("-page");
    runProgram(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, prefix});
    // pdftoppm adds the extension itself, and with -singlefile no page number, so this is the
    // exact name it wrote. The image is null if that file cannot be loaded.
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace

// Checks the renderer in two ways: its output against drawPlainly(), on an image and through
// PdfExporter, and its reuse of lines through shapedLines(), which grows when a line is shaped and
// not when a kept one is drawn.
class tst_PageRenderer : public QObject {
    Q_OBJECT

private slots:
    void drawsWhatPlainCallsDraw_data();
    void drawsWhatPlainCallsDraw();
    void keptRendererShapesARecurringLineOnce();
    void keptLinesAreBounded();
};

void tst_PageRenderer::drawsWhatPlainCallsDraw_data() {
    QTest::addColumn<Page>("page");
    const TextStyle plain = style(7, false, false, Qt::black, Qt::AlignLeft);
    // Letter pairs such as "AV" and "Wa" are commonly kerned, so a line whose glyphs were placed
    // one by one without kerning would show here. The last text gets a box of just 30 mm and no
    // wrapping.
    QTest::newRow("kerned, accented and cut texts")
        << PageMaker()
               .text(QStringLiteral("AVATAR Wa Tô LT"), plain, QRectF(5, 5, 60, 4))
               .text(QStringLiteral("Câmara: <Todas>  Habilitação: UE, HLT, CHN"), plain,
                     QRectF(5, 10, 110, 4))
               .text(QStringLiteral("CONDENADO - GRAXARIA (TUBERCULOSE) E MAIS UM TANTO"), plain,
                     QRectF(5, 15, 30, 4))
               .page();
    // Lines of one text differ in length, so with right or centred alignment they start at
    // different places; a line drawn at its neighbour's start would show.
    QTest::newRow("lines broken, aligned right and centred")
        << PageMaker()
               .text(QStringLiteral("Desclassificação por pH acima do limite da habilitação"),
                     style(8, false, false, Qt::black, Qt::AlignRight), QRectF(5, 5, 40, 4), true)
               .text(QStringLiteral("primeira linha\nsegunda linha mais longa\nterceira"),
                     style(9, false, false, Qt::black, Qt::AlignHCenter), QRectF(60, 5, 50, 4), true)
               .page();
    // The same string under different styles: a kept line must not be used for another font, nor
    // carry the colour of an earlier use. The first and last texts agree in string and style and
    // differ in place alone.
    QTest::newRow("one text in fonts and colours that alternate")
        << PageMaker()
               .text(QStringLiteral("5,62 Conforme"), plain, QRectF(5, 5, 50, 4))
               .text(QStringLiteral("5,62 Conforme"), style(7, true, false, Qt::black, Qt::AlignLeft),
                     QRectF(5, 10, 50, 4))
               .text(QStringLiteral("5,62 Conforme"),
                     style(14, false, true, QColor(200, 0, 0), Qt::AlignLeft), QRectF(5, 15, 80, 8))
               .text(QStringLiteral("5,62 Conforme"),
                     style(7, false, false, QColor(0, 0, 200), Qt::AlignLeft), QRectF(5, 25, 50, 4))
               .text(QStringLiteral("5,62 Conforme"), plain, QRectF(5, 30, 50, 4))
               .page();
    // Kinds are interleaved so that a pen or brush left over from one element would show in the
    // next, as when the green text follows a red fill or a box with no fill follows a line.
    QTest::newRow("boxes filled, outlined or both, between texts and lines")
        << PageMaker()
               .box(QRectF(5, 5, 30, 8), QColor(255, 255, 255), QColor(0, 0, 0))
               .box(QRectF(40, 5, 30, 8), QColor(255, 0, 0), std::nullopt)
               .text(QStringLiteral("texto verde"), style(7, false, false, QColor(0, 128, 0), Qt::AlignLeft),
                     QRectF(41, 6, 28, 4))
               .box(QRectF(75, 5, 30, 8), std::nullopt, QColor(0, 0, 255), 0.5)
               .line(QLineF(5, 20, 100, 20), QColor(0, 128, 0), 0.4)
               .box(QRectF(5, 25, 30, 8), std::nullopt, QColor(0, 0, 0))
               .box(QRectF(40.33, 25.17, 30.21, 8.07), QColor(230, 230, 230), QColor(0, 0, 0))
               .line(QLineF(75, 25, 75, 40), Qt::black, kThinLineMm)
               .text(QStringLiteral("depois da linha"), plain, QRectF(80, 30, 30, 4))
               .box(QRectF(5, 40, 100, 10), QColor(255, 255, 0), std::nullopt)
               .page();
}

void tst_PageRenderer::drawsWhatPlainCallsDraw() {
    QFETCH(Page, page);

    // On an image: the same pixels, from a new renderer and from one that has shaped the lines.
    const QImage expected = drawnPlainly(page);
    PageRenderer renderer;
    for (int pass = 1; pass <= 2; ++pass) {
        const Difference raster = difference(rendered(page, renderer), expected);
        QVERIFY2(raster.pixels == 0, qPrintable(QStringLiteral("pass %1: %2 pixels differ, by up to %3")
                                                    .arg(pass)
                                                    .arg(raster.pixels)
                                                    .arg(raster.most)));
    }

    // In a PDF: the same words at the same places (glyph positions are fixed-point, 1/64 of a font
    // unit: under 0.001 pt), and pages that look the same.
    const QString tag =
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    // Each data row gets files of its own: "lines broken, aligned right and centred" becomes
    // "renderer-lines-broken,-aligned-right-and-centred.pdf".
    const QString actualPdf = tempPath(QStringLiteral("renderer-%1.pdf").arg(tag));
    const QString expectedPdf = tempPath(QStringLiteral("renderer-%1-plain.pdf").arg(tag));
    Document document;
    document.appendPage(page);
    PdfExporter::write(document, actualPdf);
    {
        // The enclosing block destroys the painter and then the writer, which completes the file
        // before poppler reads it.
        QPdfWriter writer(expectedPdf);
        writer.setResolution(1200);
        // QPageLayout swaps the sides of the page size for Landscape. The 120 × 60 mm page is
        // therefore given as 60 × 120 and comes out as 120 × 60 again. The empty margins put the
        // origin at the corner of the paper.
        writer.setPageLayout(QPageLayout(QPageSize(page.sizeMm.transposed(), QPageSize::Millimeter),
                                         QPageLayout::Landscape, {}));
        QPainter painter(&writer);
        // Has to be the resolution set on the writer, or the page would be drawn at the wrong
        // scale.
        painter.setTransform(PageRenderer::mmToDevice(1200));
        drawPlainly(page, painter);
    }
    // Asked for here and not at the start, because the raster comparison above needs no outside
    // tool.
    R10_REQUIRE_TOOL("pdftotext");
    R10_REQUIRE_TOOL("pdftoppm");
    const std::vector<Word> actual = wordsOf(actualPdf);
    const std::vector<Word> plain = wordsOf(expectedPdf);
    // Two empty lists would compare equal, so a page without readable words must fail here.
    QVERIFY(!plain.empty());
    // Also keeps actual[i] within range in the loop below.
    QCOMPARE(actual.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        QCOMPARE(actual[i].text, plain[i].text);
        const QRectF& a = actual[i].box;
        const QRectF& b = plain[i].box;
        QVERIFY2(std::abs(a.left() - b.left()) < 0.001 && std::abs(a.top() - b.top()) < 0.001 &&
                     std::abs(a.right() - b.right()) < 0.001 && std::abs(a.bottom() - b.bottom()) < 0.001,
                 qPrintable(plain[i].text));
    }
    // Rasterised, an edge pixel of a glyph may shade differently for that shift; a glyph, a box or a
    // colour out of place would differ by far more.
    const Difference pdf = difference(pdfPage(actualPdf), pdfPage(expectedPdf));
    // The bound is on the strongest single difference, about half the range of a channel; a black
    // stroke missing from white paper would reach 255. The number of differing pixels is only
    // reported.
    QVERIFY2(pdf.most <= 128,
             qPrintable(QStringLiteral("%1 pixels differ, by up to %2").arg(pdf.pixels).arg(pdf.most)));
}

void tst_PageRenderer::keptRendererShapesARecurringLineOnce() {
    const TextStyle plain = style(7, false, false, Qt::black, Qt::AlignLeft);
    const TextStyle bold = style(7, true, false, Qt::black, Qt::AlignLeft);
    PageMaker maker;
    for (int row = 0; row < 10; ++row) {
        // Thirty lines of text on the page but five distinct pairs of string and font: "Conforme"
        // plain and bold, and the numbers 0, 1 and 2 from row % 3.
        maker.text(QStringLiteral("Conforme"), plain, QRectF(5, 5 + row * 5, 20, 4))
            .text(QStringLiteral("Conforme"), bold, QRectF(30, 5 + row * 5, 20, 4))
            .text(QString::number(row % 3), plain, QRectF(60, 5 + row * 5, 20, 4));
    }
    const Page page = maker.page();
    PageRenderer renderer;
    const QImage first = rendered(page, renderer);
    // "Conforme" in two fonts and three numbers.
    QCOMPARE(renderer.shapedLines(), qsizetype(5));
    QCOMPARE(rendered(page, renderer), first);
    // Still five after sixty lines drawn: the second drawing shaped nothing.
    QCOMPARE(renderer.shapedLines(), qsizetype(5));
}

void tst_PageRenderer::keptLinesAreBounded() {
    const TextStyle plain = style(7, false, false, Qt::black, Qt::AlignLeft);
    PageMaker first;
    first.text(QStringLiteral("linha 0"), plain, QRectF(5, 5, 50, 4));
    PageMaker many;
    // Counting from 1 keeps these strings apart from "linha 0". They are all drawn on the same
    // spot, which does not matter, since that image is thrown away.
    for (qsizetype line = 1; line <= PageRenderer::kMaxKeptLines; ++line)
        many.text(QStringLiteral("linha %1").arg(line), plain, QRectF(5, 10, 50, 4));
    PageRenderer renderer;
    const QImage expected = rendered(first.page(), renderer);
    rendered(many.page(), renderer);
    // shapedLines() counts shapings, not lines kept, so it may exceed the bound: one for the first
    // page and kMaxKeptLines for the second.
    QCOMPARE(renderer.shapedLines(), PageRenderer::kMaxKeptLines + 1);
    // The first line was let go to keep the bound, and is shaped again, the same.
    QCOMPARE(rendered(first.page(), renderer), expected);
    QCOMPARE(renderer.shapedLines(), PageRenderer::kMaxKeptLines + 2);
}

// Supplies main() with the application object. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_PageRenderer)
#include "tst_PageRenderer.moc"
