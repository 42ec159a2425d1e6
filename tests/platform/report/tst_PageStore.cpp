// The document's page store: pages read back exactly as they were appended, whether they stayed in
// memory or went to the swap file, late changes included; the swap file leaves nothing behind.

#include "ReportTestSupport.h"

#include "platform/core/Error.h"
#include "platform/report/page/Document.h"
#include "support/OpenFiles.h"
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

#include <cstring>

using namespace r10::report;
using namespace r10::report::test;

namespace {

// The child process of swapFileGoesWithAKilledProcess: its swap folder.
constexpr char SwapChildVariable[] = "R10_SWAP_CHILD";

// Hidden and system entries are listed too, so that an empty result means an empty folder and not
// merely one without ordinary files.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The colour is translucent and the format has an alpha channel, so a store that dropped alpha
// would change the pixels.
QImage logo() {
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30, 200));
    return image;
}

// Pages with the values a codec gets wrong: lengths finer than a micrometre, negative zero,
// colours with alpha, texts outside the basic plane, multi-line texts, and more distinct strings
// than the store interns.
std::vector<Page> samplePages(int count) {
    std::vector<Page> pages;
    for (int p = 0; p < count; ++p) {
        Page page;
        page.number = p + 1;
        // Sizes alternate, landscape for page 1 and portrait for page 2, so that a size read from
        // the wrong page is noticed.
        page.sizeMm = p % 2 ? QSizeF(210.0, 297.0) : QSizeF(297.0, 210.0);
        TextElement text;
        // 1/3 has no exact binary form, and -0.0 equals 0.0 under ==, so only a comparison of bits
        // shows whether they survived.
        text.rectMm = QRectF(1.0 / 3.0, 10.125, 55.836 + p, -0.0);
        text.text = QStringLiteral("Câmara %1\nPágina 😀").arg(p);
        text.style.sizePt = 7.5;
        text.style.bold = p % 3 == 0;
        text.style.italic = true;
        text.style.color = QColor(200, 0, 0, 128);
        text.style.alignment = Qt::AlignRight;
        // The lines are written by hand instead of being laid out, which allows extremes such as
        // 1e-9 and 1e7 / 3 and needs no font.
        text.lines = {{QStringLiteral("Câmara %1").arg(p), QPointF(6.35 + 47.625 + 0.265, 1e-9)},
                      {QStringLiteral("Página 😀"), QPointF(-12.5, 1e7 / 3.0)}};
        text.object = QStringLiteral("ppDBText24");
        text.band = QStringLiteral("ppDetailBand5");
        page.elements.push_back(text);
        for (int i = 0; i < 1000; ++i) {
            TextElement cell;
            // No number repeats between pages: page index 0 has 0 to 999 and index 69 has 69000 to
            // 69999, so 70 pages bring 70,000 distinct strings.
            cell.text = QString::number(p * 1000 + i);
            cell.lines = {{cell.text, QPointF(i * 0.1, i * 0.2)}};
            cell.rectMm = QRectF(i * 0.1, i * 0.2, 3, 4);
            page.elements.push_back(cell);
        }
        BoxElement box;
        // In binary 0.1 + 0.2 is not 0.3 but slightly more, a difference that a rounding codec
        // would lose.
        box.rectMm = QRectF(0.1 + 0.2, 6.35, 297.0 - 2 * 6.35, 4.5);
        // The empty optional is spelled out because the two branches of ?: need a common type,
        // which std::nullopt and QColor do not have. Odd indexes get no fill, even ones red.
        box.fill = p % 2 ? std::optional<QColor>() : QColor(255, 0, 0);
        box.stroke = QColor(0, 0, 0, 10);
        box.strokeWidthMm = 0.3;
        box.object = QStringLiteral("ppShape18");
        page.elements.push_back(box);
        LineElement line;
        line.lineMm = QLineF(91.35, 26.35, 91.35, 26.35 + 4.5);
        line.color = QColor(Qt::blue);
        line.object = QStringLiteral("ppLine5");
        page.elements.push_back(line);
        ImageElement image;
        image.rectMm = QRectF(6.35, 6.35, 20, 10);
        image.image = logo();
        page.elements.push_back(image);
        pages.push_back(page);
    }
    return pages;
}

// Bit for bit, so that a length that came back a little different is seen.
bool same(qreal a, qreal b) {
    quint64 bitsA = 0;
    quint64 bitsB = 0;
    // memcpy takes the bits of the double without breaking the aliasing rules, as a pointer cast
    // would.
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    return bitsA == bitsB;
}
// The == of QPointF compares approximately, and would accept the small losses this test looks for.
bool same(const QPointF& a, const QPointF& b) {
    return same(a.x(), b.x()) && same(a.y(), b.y());
}
bool same(const QRectF& a, const QRectF& b) {
    // Compares width and height, not the far corner, because that corner is a sum in which small
    // differences vanish: 10.125 + -0.0 and 10.125 + 0.0 are both 10.125.
    return same(a.topLeft(), b.topLeft()) && same(a.width(), b.width()) && same(a.height(), b.height());
}

// Returns an empty string for equal elements, otherwise what differs first.
QString difference(const Element& a, const Element& b) {
    // The kinds are compared first because the std::get calls on b below would throw if it held
    // another alternative.
    if (a.index() != b.index() || elementObject(a) != elementObject(b) || elementBand(a) != elementBand(b))
        return QStringLiteral("kind or names");
    if (const auto* text = std::get_if<TextElement>(&a)) {
        const auto& other = std::get<TextElement>(b);
        // The line counts must agree before the loop indexes both lists.
        if (!same(text->rectMm, other.rectMm) || text->text != other.text || text->style != other.style ||
            text->lines.size() != other.lines.size())
            return QStringLiteral("text \"%1\"").arg(text->text);
        for (size_t i = 0; i < text->lines.size(); ++i) {
            if (text->lines[i].text != other.lines[i].text ||
                !same(text->lines[i].baselineMm, other.lines[i].baselineMm))
                return QStringLiteral("line %1 of \"%2\"").arg(i).arg(text->text);
        }
    } else if (const auto* box = std::get_if<BoxElement>(&a)) {
        const auto& other = std::get<BoxElement>(b);
        if (!same(box->rectMm, other.rectMm) || box->fill != other.fill || box->stroke != other.stroke ||
            !same(box->strokeWidthMm, other.strokeWidthMm))
            return QStringLiteral("box");
    } else if (const auto* line = std::get_if<LineElement>(&a)) {
        const auto& other = std::get<LineElement>(b);
        if (!same(line->lineMm.p1(), other.lineMm.p1()) || !same(line->lineMm.p2(), other.lineMm.p2()) ||
            line->color != other.color || !same(line->widthMm, other.widthMm))
            return QStringLiteral("line");
    } else {
        // Reached for whatever is not a text, box or line, so a new kind of element needs a branch
        // of its own: std::get would throw for it here.
        const auto& image = std::get<ImageElement>(a);
        const auto& other = std::get<ImageElement>(b);
        // QImage compares size and pixels, not whether the two share data.
        if (!same(image.rectMm, other.rectMm) || image.image != other.image)
            return QStringLiteral("image");
    }
    return {};
}

QString difference(const Page& a, const Page& b) {
    if (a.number != b.number || a.sizeMm != b.sizeMm || a.elements.size() != b.elements.size())
        return QStringLiteral("page %1: number, size or element count").arg(a.number);
    for (size_t i = 0; i < a.elements.size(); ++i) {
        const QString element = difference(a.elements[i], b.elements[i]);
        if (!element.isEmpty())
            return QStringLiteral("page %1, element %2: %3").arg(a.number).arg(i).arg(element);
    }
    return {};
}

} // namespace

// The tests steer the store through the two values given to Document, a memory budget and a swap
// folder. Content is checked by reading pages back, and the life of the swap file by counting open
// files and listing that folder.
class tst_PageStore : public QObject {
    Q_OBJECT

private slots:
    void readsBackWhatWasAppended_data();
    void readsBackWhatWasAppended();
    void swapFileGoesWithTheLastCopy();
    void swapFileGoesWithAKilledProcess();
    void fullSwapFolderIsReportedInPortuguese();
};

void tst_PageStore::readsBackWhatWasAppended_data() {
    QTest::addColumn<qint64>("budget");
    // The cast comes before the shift, because 1 << 40 would overflow an int.
    QTest::newRow("all in memory") << (qint64(1) << 40);
    QTest::newRow("the first pages in memory") << qint64(64 * 1024);
    // A budget of zero sends even the first page to the swap file; the other tests rely on this to
    // get one with a single page.
    QTest::newRow("all in the swap file") << qint64(0);
}

void tst_PageStore::readsBackWhatWasAppended() {
    QFETCH(qint64, budget);
    // Declared before the document, so it is destroyed after it: the swap file is let go before
    // its folder is removed.
    QTemporaryDir swapFolder(tempPath(QStringLiteral("swap-XXXXXX")));
    Document document({budget, swapFolder.path()});
    // More pages than the store interns strings for: the later texts are kept in the pages.
    const std::vector<Page> pages = samplePages(70);
    for (const Page& page : pages)
        document.appendPage(page);

    // Late changes, to a page in memory and to one in the swap file alike.
    std::vector<Page> expected = pages;
    for (int index : {0, 69}) {
        LineElement added;
        added.lineMm = QLineF(0.0005, 1, 2, 3);
        const int at = document.addElement(index, added);
        // Must run before the element is added to expected: sample pages have 1 text, 1000 cells,
        // a box, a line and an image, so the new index is 1004.
        QCOMPARE(at, static_cast<int>(expected[index].elements.size()));
        expected[index].elements.push_back(added);
        TextElement number = std::get<TextElement>(expected[index].elements.front());
        number.text = QStringLiteral("Página 1 de 70");
        document.replaceElement(index, 0, number);
        expected[index].elements.front() = number;
        LineElement moved = added;
        moved.lineMm.translate(1.0 / 7.0, 0);
        // Changes an element that was itself added late, so one change has to take effect on top
        // of another.
        document.replaceElement(index, at, moved);
        expected[index].elements.back() = moved;
    }

    // Reading through a copy also checks that the late changes are seen by a document that did not
    // make them.
    const Document copy = document;
    QCOMPARE(copy.pageCount(), 70);
    for (int index = 0; index < copy.pageCount(); ++index) {
        // The :: is needed because the variable being declared already hides the function of the
        // same name.
        const QString difference = ::difference(expected[index], copy.page(index));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(copy.pageSizeMm(index), expected[index].sizeMm);
    }
    // Read again, in another order: the swap file is read where each page is.
    QVERIFY(::difference(expected[5], copy.page(5)).isEmpty());
}

void tst_PageStore::swapFileGoesWithTheLastCopy() {
    QTemporaryDir swapFolder(tempPath(QStringLiteral("swap-XXXXXX")));
    {
        Document document({0, swapFolder.path()});
        document.appendPage(samplePages(1).front());
        QCOMPARE(r10::test::openFilesIn(swapFolder.path()), 1);
        const Document copy = document;
        // Drops the original's share of the store. The copy must keep the file open and its page
        // readable, which the next two checks show.
        document = Document();
        QCOMPARE(r10::test::openFilesIn(swapFolder.path()), 1);
        QCOMPARE(copy.page(0).elements.size(), samplePages(1).front().elements.size());
    }
    // The block has ended and both documents are gone. This check finds a file still held open,
    // the next one a name left in the folder.
    QCOMPARE(r10::test::openFilesIn(swapFolder.path()), 0);
    QCOMPARE(entriesOf(swapFolder.path()), QStringList());
}

// A process that ends without its destructors (killed, crashed) leaves no swap file behind: the
// child keeps a page in a swap file until it is killed.
void tst_PageStore::swapFileGoesWithAKilledProcess() {
    QTemporaryDir swapFolder(tempPath(QStringLiteral("swap-killed-XXXXXX")));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This variable is what makes main() take the child's branch instead of running the tests.
    environment.insert(QString::fromLatin1(SwapChildVariable), swapFolder.path());
    child.setProcessEnvironment(environment);
    // Starts this same test program a second time.
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted());
    QByteArray said;
    // The macro evaluates its condition repeatedly, so += gathers output that arrives in pieces.
    // Waiting for the word means the child has appended its page before it is killed; on a timeout
    // its error output goes into the message.
    QTRY_VERIFY2_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("swapping"),
                              qPrintable(QString::fromLocal8Bit(said + child.readAllStandardError())), 60000);
    child.kill();
    QVERIFY(child.waitForFinished(60000));
    // Polled for up to ten seconds, since the folder may not be empty at the very moment the
    // process ends.
    QTRY_COMPARE_WITH_TIMEOUT(entriesOf(swapFolder.path()), QStringList(), 10000);
}

void tst_PageStore::fullSwapFolderIsReportedInPortuguese() {
    r10::test::SmallDisk disk(qint64(1024) * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    disk.fill(qint64(16) * 1024);
    QString message;
    {
        // The block lets the document go before the open files are counted and before the disk
        // itself is destroyed.
        Document document({0, disk.path()});
        // Caught inside the block, so that the document outlives the failed append and can still
        // be read.
        try {
            for (const Page& page : samplePages(20))
                document.appendPage(page);
        } catch (const r10::Error& error) {
            message = error.message();
        }
        // The pages that did fit stay readable.
        if (document.pageCount() > 0)
            QCOMPARE(document.page(0).number, 1);
    }
    // If no append fails, message stays empty and the test fails here.
    QVERIFY2(message.contains(QStringLiteral("Não foi possível guardar as páginas do relatório na pasta "
                                             "temporária \"%1\"")
                                  .arg(disk.path())),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Libere espaço")), qPrintable(message));
    QCOMPARE(r10::test::openFilesIn(disk.path()), 0);
}

int main(int argc, char** argv) {
    // A main() of its own instead of QTEST_MAIN, because the child has to branch off before any
    // test runs. No test here draws text, so a QCoreApplication is enough.
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(SwapChildVariable)) {
        Document document({0, qEnvironmentVariable(SwapChildVariable)});
        document.appendPage(samplePages(1).front());
        std::fputs("swapping\n", stdout);
        // Standard output to a pipe is normally buffered; unflushed, the word would stay in the
        // child while it sleeps and the parent would time out.
        std::fflush(stdout);
        // Keeps the document alive far beyond the parent's 60-second wait, yet lets the child end
        // by itself if nobody kills it.
        QThread::sleep(600);
        return 0;
    }
    tst_PageStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_PageStore.moc"
