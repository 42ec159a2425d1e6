/*
 * Drives the report preview as a user would, with real key, mouse and wheel events sent to its
 * controls. A test first queues its steps through whenShown and then calls Execute with a function
 * that yields the report's pages; Execute runs the modal loop in which the queued steps take
 * place, and returns once the window is closed. The steps therefore run inside Execute although
 * they stand above it in the code. They share the report, the window and any flags with the test
 * by reference, so checks that need the window gone come after Execute.
 */
#include "forms/ReportViewer.h"
#include "forms/TCF_Preview7.h"
#include "platform/core/Error.h"
#include "platform/report/page/BoxElement.h"
#include "platform/report/page/TextElement.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/ScriptedPrintDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace r10;
using forms::ReportViewer;
using forms::TCF_Preview7;

namespace {

// A document of A4 portrait pages, each with a framed box, counting its generations.
struct CountingReport {
    // Set before Execute, since the pages are built from it when the report is generated.
    int pages = 5;
    // Goes up on each call, so that a test can tell a page change or a new zoom from a second
    // generation.
    int generations = 0;
    // Even pages a strip of 210 x 60 mm, lower than the view at page width.
    bool shortEvenPages = false;

    // Tests pass the object through std::ref, so the count lands in their own variable; a copy
    // would count its generations unseen.
    report::Document operator()() {
        ++generations;
        report::Document document;
        for (int number = 1; number <= pages; ++number) {
            report::Page page;
            page.number = number;
            // The condition groups as (shortEvenPages && even): with the flag set page 2 is 60 mm
            // high and page 3 is 297 mm, without it both are 297 mm.
            page.sizeMm = shortEvenPages && number % 2 == 0 ? QSizeF(210, 60) : QSizeF(210, 297);
            // The box moves down 1 mm per page, so page 1 has it at 11 mm and page 5 at 15 mm, and
            // no two pages are alike.
            page.elements.push_back(report::BoxElement{
                QRectF(10, 10 + number, 100, 20), Qt::yellow, Qt::black, report::kThinLineMm, {}, {}});
            document.appendPage(page);
        }
        return document;
    }
};

// Five pages with a heading each ("Câmara N") and, on pages 2 and 4, the text "Lote 12" lower down.
report::Document textPages() {
    report::Document document;
    for (int number = 1; number <= 5; ++number) {
        report::Page page;
        page.number = number;
        page.sizeMm = QSizeF(210, 297);
        // Adds one line of text to the page of this turn of the loop, which it holds by reference.
        // It must be called before the page is appended to the document.
        const auto text = [&](const QString& value, qreal top) {
            report::TextElement element;
            element.rectMm = QRectF(20, top, 60, 6);
            element.text = value;
            // The line is placed 5 mm below the top of a rectangle 6 mm high. The find test
            // compares the marked area with the rectangle, not with this point.
            element.lines.push_back({value, QPointF(20, top + 5)});
            page.elements.push_back(element);
        };
        text(QStringLiteral("Câmara %1").arg(number), 20);
        // With five pages the text is on 2 and 4 only, which leaves pages without a hit before,
        // between and after the hits.
        if (number % 2 == 0)
            text(QStringLiteral("Lote 12"), 200);
        document.appendPage(page);
    }
    return document;
}

// Runs steps once the preview's modal loop has started, then closes it if the steps did not.
template <typename Steps> void whenShown(TCF_Preview7& preview, Steps steps) {
    // A timer of zero waits for the event loop, which here is the modal one that Execute starts.
    // With the preview as context the call is dropped if the window is destroyed first. The steps
    // are copied into the timer, but what they capture by reference must live until Execute
    // returns.
    QTimer::singleShot(0, &preview, [&preview, steps]() mutable {
        // A failed QVERIFY or QCOMPARE returns from its function at once. The destructor closes
        // the window on that path too; without it the modal loop would go on and Execute would not
        // return.
        struct Close {
            TCF_Preview7& preview;
            ~Close() { preview.close(); }
        } close{preview};
        // Focus and shortcuts depend on the active window, so the steps wait until the window
        // system has made the preview active.
        preview.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        steps();
    });
}

// Entry must be the list's exact text, as findText gives -1 for one it does not have.
void chooseZoom(TCF_Preview7& preview, const QString& entry) {
    const int index = preview.AdrockComboBox1->findText(entry);
    preview.AdrockComboBox1->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand to stand for that choice.
    emit preview.AdrockComboBox1->activated(index);
}

// Selecting the old number first makes the typed digits replace it; otherwise 3 typed over 1 could
// become 13 or 31. Nothing is confirmed here: the caller presses Enter or Tab.
void typePage(TCF_Preview7& preview, int page) {
    preview.NumEdit1->selectAll();
    QTest::keyClicks(preview.NumEdit1, QString::number(page));
}

} // namespace

// QTest runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void generatesOnceOnFirstEntry();
    void pageFieldGoesToTypedPage();
    void pageKeys_data();
    void pageKeys();
    void pageFieldShowsThePageShown_data();
    void pageFieldShowsThePageShown();
    void pageWidthLayoutStaysPut();
    void zoomEntries_data();
    void zoomEntries();
    void zoomKeysAndWheel_data();
    void zoomKeysAndWheel();
    void findInThePages();
    void escClosesFromAnyControl();
    void pagesAreDrawnOncePerZoom();
    void generationErrorKeepsWindowOpen();
    void imprimeAsksThroughThePrintDialog_data();
    void imprimeAsksThroughThePrintDialog();
};

// Checks that going to the zoom list and back to the page field, by choice or by shortcut, leaves
// the report generated once.
void TestPreview::generatesOnceOnFirstEntry() {
    CountingReport report;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        // The generation is already over when the first step runs, so the pages, the status line
        // and the thumbnails can be checked at once.
        QCOMPARE(report.generations, 1);
        QVERIFY(preview.Executed);
        QCOMPARE(preview.focusWidget(), preview.NumEdit1);
        QCOMPARE(preview.ppViewer1->pageCount(), 5);
        QCOMPARE(preview.L_Status->text(), QStringLiteral("Página 1 de 5"));
        QCOMPARE(preview.lvMiniaturas->model()->rowCount(), 5);

        chooseZoom(preview, QStringLiteral("50%"));
        QCOMPARE(preview.focusWidget(), preview.NumEdit1);
        QTest::keyClick(preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(preview.focusWidget(), preview.AdrockComboBox1);
        QTest::keyClick(preview.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(preview.focusWidget(), preview.NumEdit1);
    });
    preview.Execute(std::ref(report));
    // Counted again after the window has closed, so a generation caused by the focus coming back
    // to the page field would show.
    QCOMPARE(report.generations, 1);
}

// Follows the page number along its different ways in: typed with Enter, typed with Tab, the prior
// button and a thumbnail. After the button and the thumbnail the field must agree with the viewer.
void TestPreview::pageFieldGoesToTypedPage() {
    CountingReport report;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        typePage(preview, 3);
        QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
        QCOMPARE(preview.ppViewer1->absolutePageNo(), 3);
        QCOMPARE(preview.focusWidget(), preview.NumEdit1);

        typePage(preview, 5);
        // Tab confirms the number as Enter does, but the focus moves on, whereas Enter keeps it in
        // the field.
        QTest::keyClick(preview.NumEdit1, Qt::Key_Tab);
        QCOMPARE(preview.ppViewer1->absolutePageNo(), 5);
        QVERIFY(preview.focusWidget() != preview.NumEdit1);

        QTest::mouseClick(preview.priorPageButton, Qt::LeftButton);
        QCOMPARE(preview.ppViewer1->absolutePageNo(), 4);
        QCOMPARE(preview.NumEdit1->Value(), 4.0);
        // Thumbnail rows count from 0, so page 4 is row 3; below, row 1 is page 2.
        QCOMPARE(preview.lvMiniaturas->currentIndex().row(), 3);

        QListView* thumbnails = preview.lvMiniaturas;
        // visualRect is in the coordinates of the list's viewport, so the click has to be sent to
        // the viewport and not to the list itself.
        const QRect second = thumbnails->visualRect(thumbnails->model()->index(1, 0));
        QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(preview.ppViewer1->absolutePageNo(), 2);
        QCOMPARE(preview.NumEdit1->Value(), 2.0);
    });
    preview.Execute(std::ref(report));
}

void TestPreview::pageKeys_data() {
    QTest::addColumn<int>("startPage");
    QTest::addColumn<bool>("startAtBottom");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<QString>("expectedPosition"); // top, bottom or steps:N

    // The modifiers column is declared as int and QTest requires the values of a row to have the
    // column's type, hence the conversions to int.
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("PgDn at bottom: top of next page")
        << 2 << true << int(Qt::Key_PageDown) << none << 3 << "top";
    // A Page Down that has room moves ten single steps, not a whole view.
    QTest::newRow("PgDn inside a page scrolls")
        << 2 << false << int(Qt::Key_PageDown) << none << 2 << "steps:10";
    QTest::newRow("PgUp at top: bottom of prior page")
        << 2 << false << int(Qt::Key_PageUp) << none << 1 << "bottom";
    // There is no page 6, so the number stays 5, yet the position expected is the top although the
    // row starts at the bottom.
    QTest::newRow("PgDn on the last page stays") << 5 << true << int(Qt::Key_PageDown) << none << 5 << "top";
    QTest::newRow("Down scrolls a step") << 2 << false << int(Qt::Key_Down) << none << 2 << "steps:1";
    // Here and in the Ctrl+End row the position expected is the one the row starts from: bottom
    // stays bottom and top stays top while the page changes.
    QTest::newRow("Ctrl+Home: first page") << 3 << true << int(Qt::Key_Home) << ctrl << 1 << "bottom";
    QTest::newRow("Ctrl+End: last page") << 3 << false << int(Qt::Key_End) << ctrl << 5 << "top";
    QTest::newRow("Ctrl+Shift+Home: top only")
        << 3 << true << int(Qt::Key_Home) << int(Qt::ControlModifier | Qt::ShiftModifier) << 3 << "top";
    QTest::newRow("End: bottom") << 3 << false << int(Qt::Key_End) << none << 3 << "bottom";
}

void TestPreview::pageKeys() {
    QFETCH(int, startPage);
    QFETCH(bool, startAtBottom);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expectedPage);
    QFETCH(QString, expectedPosition);

    CountingReport report;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        chooseZoom(preview, QStringLiteral("150%")); // taller than the view
        QScrollBar* vertical = preview.ppViewer1->verticalScrollBar();
        // The longest scroll in the table is ten steps. With less room the bar would stop at its
        // maximum and "steps:10" could not be met.
        QVERIFY(vertical->maximum() > 10 * vertical->singleStep());
        preview.ppViewer1->gotoPage(startPage);
        // Set after gotoPage, so that the page change cannot undo the starting position.
        vertical->setValue(startAtBottom ? vertical->maximum() : 0);

        // The key goes to the page field, which has the focus in normal use, and must still move
        // the page in the viewer.
        QTest::keyClick(preview.NumEdit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(preview.ppViewer1->absolutePageNo(), expectedPage);
        QCOMPARE(int(preview.NumEdit1->Value()), expectedPage);
        // The last form is "steps:N": mid(6) drops "steps:", so "steps:10" becomes 10 times the
        // bar's single step.
        if (expectedPosition == QLatin1String("top"))
            QCOMPARE(vertical->value(), 0);
        else if (expectedPosition == QLatin1String("bottom"))
            QCOMPARE(vertical->value(), vertical->maximum());
        else
            QCOMPARE(vertical->value(), expectedPosition.mid(6).toInt() * vertical->singleStep());
    });
    preview.Execute(std::ref(report));
}

// A number out of range goes to the nearest page: 12345 gives 5 and 0 gives 1. Two rows start on
// that very page, so the viewer's page does not change and the field has to be put right all the
// same.
void TestPreview::pageFieldShowsThePageShown_data() {
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("expectedPage");
    QTest::newRow("beyond the last page") << 2 << 12345 << 5;
    QTest::newRow("beyond, already on the last page") << 5 << 12345 << 5;
    QTest::newRow("zero, already on the first page") << 1 << 0 << 1;
}

void TestPreview::pageFieldShowsThePageShown() {
    QFETCH(int, startPage);
    QFETCH(int, typed);
    QFETCH(int, expectedPage);
    CountingReport report;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        preview.ppViewer1->gotoPage(startPage);
        typePage(preview, typed);
        QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
        QCOMPARE(preview.ppViewer1->absolutePageNo(), expectedPage);
        QCOMPARE(int(preview.NumEdit1->Value()), expectedPage);
        // The text is compared as well as the value, so that 12345 cannot stay on display over a
        // correct value.
        QCOMPARE(preview.NumEdit1->text(), QString::number(expectedPage));
    });
    preview.Execute(std::ref(report));
}

// At page width the zoom depends on the width of the view. Were the vertical bar to vanish on a
// short page, the view would widen and the layout would shift from one page to the next.
void TestPreview::pageWidthLayoutStaysPut() {
    CountingReport report;
    report.shortEvenPages = true;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        ReportViewer* viewer = preview.ppViewer1;
        QCOMPARE(viewer->zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
        // Taken on page 1, a tall page, and used as the measure for the short pages 2 and 4 as
        // well.
        const int viewWidth = viewer->viewport()->width();
        // End, then one Page Down, is the next page, whether the page is taller than the view or not.
        for (int page = 1; page < report.pages; ++page) {
            // The scroll area shows or hides its bars once the events of the page change are handled.
            QCoreApplication::processEvents();
            QCOMPARE(viewer->absolutePageNo(), page);
            QVERIFY(viewer->verticalScrollBar()->isVisible());
            QCOMPARE(viewer->viewport()->width(), viewWidth);
            QCOMPARE(viewer->horizontalScrollBar()->maximum(), 0);
            // End comes first because Page Down changes page only from the bottom; inside a tall
            // page it would just scroll.
            QTest::keyClick(preview.NumEdit1, Qt::Key_End);
            QTest::keyClick(preview.NumEdit1, Qt::Key_PageDown);
        }
        // The loop checks pages 1 to 4 and leaves each one by Page Down, so the last page is
        // checked here.
        QCOMPARE(viewer->absolutePageNo(), report.pages);
    });
    preview.Execute(std::ref(report));
}

void TestPreview::zoomEntries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("percentage"); // -1: depends on the window
    // The settings travel through the table as int and are compared as int in the test.
    const int percent = int(ReportViewer::ZoomSetting::Percentage);
    QTest::newRow("Tamanho Normal") << QStringLiteral("Tamanho Normal") << percent << 100;
    QTest::newRow("100%") << QStringLiteral("100%") << percent << 100;
    QTest::newRow("10%") << QStringLiteral("10%") << percent << 10;
    QTest::newRow("150%") << QStringLiteral("150%") << percent << 150;
    QTest::newRow("Página Inteira") << QStringLiteral("Página Inteira")
                                    << int(ReportViewer::ZoomSetting::WholePage) << -1;
    QTest::newRow("Largura da Página")
        << QStringLiteral("Largura da Página") << int(ReportViewer::ZoomSetting::PageWidth) << -1;
}

void TestPreview::zoomEntries() {
    QFETCH(QString, entry);
    QFETCH(int, setting);
    QFETCH(int, percentage);
    CountingReport report;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        QCOMPARE(preview.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
        // The window opens on "Largura da Página", so that row would pass without any change.
        // Going to 25% first, a value no row uses, makes each entry a real change.
        chooseZoom(preview, QStringLiteral("25%"));
        chooseZoom(preview, entry);
        QCOMPARE(int(preview.ppViewer1->zoomSetting()), setting);
        if (percentage >= 0)
            QCOMPARE(preview.ppViewer1->zoomPercentage(), percentage);
        QCOMPARE(preview.focusWidget(), preview.NumEdit1);
    });
    preview.Execute(std::ref(report));
}

// Ctrl++ and Ctrl+- (from any control) and Ctrl with the wheel over the page step through the zoom
// scale from the zoom shown; the zoom list follows when it has the step.
void TestPreview::zoomKeysAndWheel_data() {
    // The column listed is what the zoom list shows afterwards, which can differ from the zoom
    // itself.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("input"); // "in", "out", "wheel up", "wheel down", "wheel alone"
    QTest::addColumn<int>("percentage");
    QTest::addColumn<QString>("listed");
    QTest::newRow("Ctrl++ from 75%") << QStringLiteral("75%") << QStringLiteral("in") << 100
                                     << QStringLiteral("100%");
    QTest::newRow("Ctrl+- from 75%") << QStringLiteral("75%") << QStringLiteral("out") << 50
                                     << QStringLiteral("50%");
    // The scale goes on past the list's entries: the zoom becomes 200% while the list keeps
    // showing 150%.
    QTest::newRow("Ctrl++ beyond the list")
        << QStringLiteral("150%") << QStringLiteral("in") << 200 << QStringLiteral("150%");
    // 10% is the lower end of the scale, so the key leaves both the zoom and the list as they are.
    QTest::newRow("Ctrl+- at the smallest")
        << QStringLiteral("10%") << QStringLiteral("out") << 10 << QStringLiteral("10%");
    QTest::newRow("Ctrl and the wheel away")
        << QStringLiteral("25%") << QStringLiteral("wheel up") << 50 << QStringLiteral("50%");
    QTest::newRow("Ctrl and the wheel back")
        << QStringLiteral("25%") << QStringLiteral("wheel down") << 10 << QStringLiteral("10%");
    QTest::newRow("the wheel alone scrolls")
        << QStringLiteral("25%") << QStringLiteral("wheel alone") << 25 << QStringLiteral("25%");
}

void TestPreview::zoomKeysAndWheel() {
    QFETCH(QString, start);
    QFETCH(QString, input);
    QFETCH(int, percentage);
    QFETCH(QString, listed);
    CountingReport report;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        chooseZoom(preview, start);
        if (input == QLatin1String("in") || input == QLatin1String("out")) {
            // From the page field, whose own keys they are not.
            QTest::keyClick(preview.NumEdit1, input == QLatin1String("in") ? Qt::Key_Plus : Qt::Key_Minus,
                            Qt::ControlModifier);
            // The field still holds just the page number, so the plus or minus was not typed into
            // it.
            QCOMPARE(preview.NumEdit1->text(), QStringLiteral("1"));
        } else {
            QWidget* page = preview.ppViewer1->viewport();
            const QPoint at = page->rect().center();
            // Qt gives 120 for one notch of a common wheel, positive when it turns away from the
            // user. The row "wheel alone" also uses +120, and differs only in having no Ctrl.
            const int delta = input == QLatin1String("wheel down") ? -120 : 120;
            QWheelEvent wheel(at, page->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              input == QLatin1String("wheel alone") ? Qt::NoModifier : Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
            // sendEvent delivers the event before it returns, so the zoom can be checked straight
            // away.
            QApplication::sendEvent(page, &wheel);
        }
        QCOMPARE(preview.ppViewer1->zoomPercentage(), percentage);
        QCOMPARE(preview.AdrockComboBox1->currentText(), listed);
    });
    preview.Execute(std::ref(report));
}

// Ctrl+F opens the find bar; Enter and F3 mark the next text that holds what was typed (whatever
// its case and accents), going round the pages, Shift the one before; Esc closes the bar only.
void TestPreview::findInThePages() {
    TCF_Preview7 preview;
    bool closedBySecondEsc = false;
    whenShown(preview, [&] {
        QVERIFY(!preview.pnlProcura->isVisible());
        QTest::keyClick(preview.NumEdit1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(preview.pnlProcura->isVisible());
        QCOMPARE(preview.focusWidget(), preview.edtProcura);

        // Gives the page that holds the mark, or 0 when nothing is marked, as after the search for
        // "Lote 13".
        const auto marked = [&] { return preview.ppViewer1->markedPage(); };
        QTest::keyClicks(preview.edtProcura, QStringLiteral("lote 12"));
        QTest::keyClick(preview.edtProcura, Qt::Key_Return);
        QCOMPARE(marked(), 2);
        QCOMPARE(preview.ppViewer1->absolutePageNo(), 2);
        QCOMPARE(preview.ppViewer1->markedRectMm(), QRectF(20, 200, 60, 6));
        QCOMPARE(preview.L_Procura->text(), QStringLiteral("Na página 2"));
        // With hits on 2 and 4 only, F3 goes from 2 to 4 and then round to 2. Shift+F3 goes back
        // round to 4, and Shift+Enter from there to 2.
        QTest::keyClick(preview.edtProcura, Qt::Key_F3);
        QCOMPARE(marked(), 4);
        QTest::keyClick(preview.edtProcura, Qt::Key_F3);
        QCOMPARE(marked(), 2); // round the pages
        QTest::keyClick(preview.edtProcura, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(marked(), 4);
        QTest::keyClick(preview.edtProcura, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(marked(), 2);
        QCOMPARE(preview.NumEdit1->Value(), 2.0);

        // Accents and case do not matter.
        preview.edtProcura->selectAll();
        // The number in the heading makes the hit unique: "CAMARA 5" can only be "Câmara 5" on
        // page 5, and its rectangle is that of the heading at 20 mm.
        QTest::keyClicks(preview.edtProcura, QStringLiteral("CAMARA 5"));
        QTest::keyClick(preview.edtProcura, Qt::Key_Return);
        QCOMPARE(marked(), 5);
        QCOMPARE(preview.ppViewer1->markedRectMm(), QRectF(20, 20, 60, 6));

        preview.edtProcura->selectAll();
        QTest::keyClicks(preview.edtProcura, QStringLiteral("Lote 13"));
        QTest::keyClick(preview.edtProcura, Qt::Key_Return);
        // A search without a hit removes the earlier mark but leaves the viewer on page 5, where
        // the last hit was.
        QCOMPARE(marked(), 0);
        QCOMPARE(preview.ppViewer1->absolutePageNo(), 5);
        QCOMPARE(preview.L_Procura->text(), QStringLiteral("Não está no relatório."));

        // The first Esc only closes the bar and gives the focus back to the page field; the
        // second, sent from there, closes the window.
        QTest::keyClick(preview.edtProcura, Qt::Key_Escape);
        QVERIFY(preview.isVisible());
        QVERIFY(!preview.pnlProcura->isVisible());
        QCOMPARE(preview.focusWidget(), preview.NumEdit1);
        QTest::keyClick(preview.NumEdit1, Qt::Key_Escape);
        // Must be read here, before whenShown closes the window itself, as after that the window
        // would be hidden whether Esc had worked or not.
        closedBySecondEsc = !preview.isVisible();
    });
    preview.Execute([] { return textPages(); });
    QVERIFY(closedBySecondEsc);
}

void TestPreview::escClosesFromAnyControl() {
    CountingReport report;
    TCF_Preview7 preview;
    bool closedByEsc = false;
    whenShown(preview, [&] {
        // The zoom list has an Esc key of its own while it is open; with the list closed, the key
        // must reach the window.
        preview.AdrockComboBox1->setFocus();
        QTest::keyClick(preview.AdrockComboBox1, Qt::Key_Escape);
        closedByEsc = !preview.isVisible();
    });
    preview.Execute(std::ref(report));
    QVERIFY(closedByEsc);
}

void TestPreview::pagesAreDrawnOncePerZoom() {
    CountingReport report;
    report.pages = 100;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        ReportViewer* viewer = preview.ppViewer1;
        // Each turn goes one page on, except the last, which stays on page 100. repaint draws at
        // once, whereas update could merge several pages into one drawing and spoil the count. It
        // ends back on page 1.
        const auto pageThroughAll = [&] {
            for (int page = 1; page <= 100; ++page) {
                QTest::keyClick(preview.NumEdit1, Qt::Key_End);
                QTest::keyClick(preview.NumEdit1, Qt::Key_PageDown);
                viewer->viewport()->repaint();
            }
            viewer->firstPage();
            viewer->viewport()->repaint();
        };
        // The cache holds some 100 pages at page width of the window's size on an 800 x 600 screen
        // (the offscreen platform's, where the window is maximised); on a larger screen a page
        // weighs more. The pages are counted at that size, once the window system has given it.
        preview.setWindowState(Qt::WindowNoState);
        preview.resize(800, 600);
        QSize size;
        int steady = 0;
        // Waits until the view has kept its size for five looks in a row, 10 ms apart. The first
        // look compares with an invalid size and gives 0, so at least six turns are needed, and
        // any change starts the count again. A hundred turns, about a second, is the limit.
        for (int turn = 0; turn < 100 && steady < 5; ++turn) {
            QTest::qWait(10);
            // Compared before size is overwritten in the next line; the other way round the sizes
            // would agree on every turn.
            steady = viewer->viewport()->size() == size ? steady + 1 : 0;
            size = viewer->viewport()->size();
        }
        viewer->viewport()->repaint();
        // Read after the repaint, so that page 1 at the final size is already drawn and counted.
        const int firstPageDrawn = viewer->pagesDrawn();
        pageThroughAll();
        QCOMPARE(viewer->absolutePageNo(), 1);
        const int drawn = viewer->pagesDrawn();
        // Page 1 is in the starting count, so the first round adds pages 2 to 100, which makes 99;
        // coming back to page 1 draws nothing more.
        QCOMPARE(drawn - firstPageDrawn, 99);
        pageThroughAll();
        QCOMPARE(viewer->pagesDrawn(), drawn);

        chooseZoom(preview, QStringLiteral("50%"));
        viewer->viewport()->repaint();
        // A new zoom needs new drawings, but only the page on view is drawn, not all 100.
        QCOMPARE(viewer->pagesDrawn(), drawn + 1);
    });
    preview.Execute(std::ref(report));
}

// A report that fails to generate is told in one message, and the preview stays open with Executed
// false instead of true.
void TestPreview::generationErrorKeepsWindowOpen() {
    ui::ScriptedMessages messages;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.messages().at(0).text, QStringLiteral("Sem dados para o relatório."));
        QVERIFY(preview.isVisible());
        QVERIFY(!preview.Executed);
    });
    // The return type is written out because a lambda that only throws would be taken as returning
    // void, which does not fit a function that yields a document.
    preview.Execute(
        []() -> report::Document { throw UserError(QStringLiteral("Sem dados para o relatório.")); });
}

// The three rows are a print of some pages, a dialog cancelled and a computer with no printer;
// only the first changes the status line.
void TestPreview::imprimeAsksThroughThePrintDialog_data() {
    QTest::addColumn<bool>("printer");
    QTest::addColumn<bool>("prints");
    QTest::addColumn<QString>("status"); // %1: the PDF file
    QTest::addColumn<QString>("message");
    QTest::newRow("pages 2 to 3") << true << true
                                  << QStringLiteral("Relatório gravado no arquivo \"%1\" (2 páginas).")
                                  << QString();
    QTest::newRow("cancel") << true << false << QStringLiteral("Página 1 de 5") << QString();
    QTest::newRow("no printer") << false << false << QStringLiteral("Página 1 de 5")
                                << QStringLiteral(
                                       "Nenhuma impressora está instalada neste computador. Instale "
                                       "uma impressora para imprimir, ou use Arquiva para guardar o "
                                       "relatório em um arquivo.");
}

void TestPreview::imprimeAsksThroughThePrintDialog() {
    QFETCH(bool, printer);
    QFETCH(bool, prints);
    QFETCH(QString, status);
    QFETCH(QString, message);

    // A new folder for each row, removed at the end of the test, so a PDF found in it can only
    // come from this row.
    QTemporaryDir dir(qEnvironmentVariable("R10_TEST_TMP"));
    const QString pdf = dir.filePath(QStringLiteral("paginas.pdf"));
    // The list names the printers the preview finds: one called "Teste", or none.
    ui::ScriptedPrintDialogs printDialogs(printer ? QStringList{QStringLiteral("Teste")} : QStringList());
    // Pages 2 to 3 are asked for, which is why the status speaks of 2 pages. Without this call the
    // dialog ends as cancelled.
    if (prints)
        printDialogs.printTo(pdf, 2, 3);
    ui::ScriptedMessages messages;
    CountingReport report;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        QTest::keyClick(preview.NumEdit1, Qt::Key_P, Qt::ControlModifier);
        // arg puts the path in place of %1; the rows without %1 keep their text as it is.
        QCOMPARE(preview.L_Status->text(), status.arg(pdf));
        QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(messages.messages().at(0).text, message);
        // With no printer the dialog is not shown at all, and the message takes its place.
        QCOMPARE(printDialogs.shown().size(), printer ? 1 : 0);
        // Only then is there a first dialog to look at; its highest page must be the report's 5.
        if (printer)
            QCOMPARE(printDialogs.shown().at(0).maxPage, 5);
        QVERIFY(preview.isVisible());
    });
    preview.Execute(std::ref(report));
    // Checked once the preview has closed, in both directions: the cancelled and printerless rows
    // must leave no file behind.
    QCOMPARE(QFileInfo::exists(pdf), prints);
}

// Supplies main with a QApplication, which the widgets need. The .moc file is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestPreview)
#include "tst_TCF_Preview7.moc"
