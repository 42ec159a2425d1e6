// The preview of the pH register shows its pages while the rest is built: on a demo day of a real
// embedded database, through the filter window's Visualiza, driven by mouse and keys offscreen.
#include "forms/PageThumbnailModel.h"
#include "forms/ProgressWindow.h"
#include "forms/ReportViewer.h"
#include "forms/TCF_Preview7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "platform/report/export/CsvExporter.h"
#include "platform/report/export/PdfExporter.h"
#include "platform/report/export/XlsxExporter.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/ScriptedPrintDialogs.h"
#include "reports/ph_register/HalfCarcassTable.h"
#include "reports/ph_register/PhRegisterMetadata.h"
#include "reports/ph_register_window/TF_RMapaRegistroPHV6.h"
#include "support/Fixture.h"
#include "support/Program.h"
#include "support/UserSettings.h"
#include "support/Zip.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using r10::forms::TCF_Preview7;
using r10::ph::TF_RMapaRegistroPHV6;
using r10::test::Fixture;

namespace {

// One day of some 70 pages, built by a dozen chamber openings of line 1.
r10::hostdb::DemoOptions demoDay() {
    r10::hostdb::DemoOptions options;
    options.days = 1;
    options.animalsPerDay = 3000;
    options.chambers = 12;
    return options;
}

// The "Página N de M" texts of the pages shown.
QStringList pageNumbers(const TCF_Preview7& preview) {
    QStringList numbers;
    const r10::report::Document& document = preview.ppViewer1->document();
    for (int index = 0; index < document.pageCount(); ++index) {
        for (const r10::report::Element& element : document.page(index).elements) {
            const auto* text = std::get_if<r10::report::TextElement>(&element);
            if (text && text->object == QLatin1String("ppSystemVariable2"))
                numbers << text->text;
        }
    }
    return numbers;
}

// The filter window over the demo day, as the host shows it.
struct Window {
    r10::lookup::TF_PesquisaGlobal7Report pesquisa;
    TF_RMapaRegistroPHV6 window;

    explicit Window(Fixture& f)
        : pesquisa(&f.connection())
        , window(f.connection(), pesquisa) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.setDataAbate(demoDay().start);
    }

    // Clicks Visualiza and runs steps in the preview once its modal loop runs; returns whether a
    // preview was shown. steps must leave the preview closed.
    bool visualiza(const std::function<void(TCF_Preview7&)>& steps) {
        bool shown = false;
        QTimer::singleShot(0, &window, [&] {
            auto* preview = window.findChild<TCF_Preview7*>();
            if (!preview || !preview->isVisible())
                return;
            shown = true;
            // The window's shortcuts (Esc, Ctrl+P) answer only in the active window.
            // (A dialog shares its owner's activation: wait for the window system's focus itself.)
            preview->activateWindow();
            QTRY_COMPARE(QGuiApplication::focusWindow(), preview->windowHandle());
            steps(*preview);
            if (preview->isVisible()) // a failed check: leave the modal loop all the same
                preview->close();
        });
        QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
        return shown;
    }
};

// Turns of the event loop until the preview has built its last page.
void waitForLastPage(TCF_Preview7& preview) {
    for (int turn = 0; turn < 100000 && preview.generating(); ++turn)
        QCoreApplication::processEvents();
    QVERIFY(!preview.generating());
}

QStringList pdfPages(const QString& path) {
    const r10::test::ProgramRun run = r10::test::runProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QStringList pages = run.out.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Presses Esc in the progress window once it shows a text that starts with stopAt; keeps the texts
// it showed.
class ProgressStopper {
public:
    explicit ProgressStopper(const QString& stopAt)
        : m_stopAt(stopAt) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }

    const QStringList& seen() const { return m_seen; }
    bool stopped() const { return m_stopped; }

private:
    void look() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<r10::forms::ProgressWindow*>(widget);
            if (!progress || !progress->isVisible())
                continue;
            const QString text = progress->L_Progresso->text();
            if (m_seen.isEmpty() || m_seen.constLast() != text)
                m_seen << text;
            QVERIFY(progress->B_Cancela->isVisible());
            if (text.startsWith(m_stopAt)) {
                m_timer.stop();
                m_stopped = true;
                QTest::keyClick(progress, Qt::Key_Escape);
            }
        }
    }

    QString m_stopAt;
    QTimer m_timer;
    QStringList m_seen;
    bool m_stopped = false;
};

QString pdfTitle(const QString& path) {
    const r10::test::ProgramRun run = r10::test::runProgram(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Title: +(.*)$"), QRegularExpression::MultilineOption)
            .match(run.out);
    return match.captured(1);
}

} // namespace

class tst_PhProgressivePreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesArriveWhileTheUserPages();
    void stopDuringGenerationReleasesTheCommand_data();
    void stopDuringGenerationReleasesTheCommand();
    void printWaitsForTheWholeReport();
    void longWorkShowsItsProgressAndStops_data();
    void longWorkShowsItsProgressAndStops();
    void exportaWritesWhatTheCommandLineWrites_data();
    void exportaWritesWhatTheCommandLineWrites();

private:
    std::unique_ptr<Fixture> m_fixture;
    int m_pages = 0;
};

void tst_PhProgressivePreview::initTestCase() {
    // The whole day: no list remembered from another test.
    r10::test::useOwnUserSettings();
    m_fixture = std::make_unique<Fixture>();
    m_fixture->demo(demoDay());
    Window w(*m_fixture);
    QVERIFY(w.visualiza([&](TCF_Preview7& preview) {
        waitForLastPage(preview);
        m_pages = preview.ppViewer1->pageCount();
        preview.B_Sair->performClick();
    }));
    QVERIFY2(m_pages > 30, qPrintable(QString::number(m_pages)));
}

void tst_PhProgressivePreview::cleanupTestCase() {
    m_fixture.reset();
}

void tst_PhProgressivePreview::pagesArriveWhileTheUserPages() {
    Window w(*m_fixture);
    QVERIFY(w.visualiza([&](TCF_Preview7& preview) {
        // Page 1 is on screen, with the count still unknown, while the rest is being built.
        QVERIFY(preview.generating());
        const int first = preview.ppViewer1->pageCount();
        QVERIFY(first >= 1 && first < m_pages);
        QCOMPARE(preview.ppViewer1->absolutePageNo(), 1);
        QCOMPARE(preview.L_Status->text(), QStringLiteral("Página 1 de …"));
        QCOMPARE(pageNumbers(preview).constFirst(), QStringLiteral("Página 1 de …"));
        QCOMPARE(preview.L_Progresso->text(), QStringLiteral("Gerando página %1…").arg(first + 1));
        QVERIFY(preview.B_Cancela->isVisible());

        // Pages arrive between turns of the event loop; the user pages and zooms meanwhile.
        QList<int> counts{first};
        bool paged = false;
        const auto* thumbnails =
            static_cast<const r10::forms::PageThumbnailModel*>(preview.lvMiniaturas->model());
        while (preview.generating()) {
            QCoreApplication::processEvents();
            counts << preview.ppViewer1->pageCount();
            if (!paged && preview.generating() && preview.ppViewer1->pageCount() >= 3) {
                QTest::mouseClick(preview.lastPageButton, Qt::LeftButton);
                QCOMPARE(preview.ppViewer1->absolutePageNo(), preview.ppViewer1->pageCount());
                QTest::keyClick(preview.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
                QTest::mouseClick(preview.nextPageButton, Qt::LeftButton);
                QCOMPARE(preview.ppViewer1->absolutePageNo(), 2);
                QCOMPARE(preview.NumEdit1->Value(), 2.0);
                QVERIFY(thumbnails->rowCount() >= 1 &&
                        thumbnails->rowCount() <= preview.ppViewer1->pageCount());
                paged = true;
            }
        }
        QVERIFY(paged);
        QCOMPARE(thumbnails->rowCount(), m_pages);
        QVERIFY(std::is_sorted(counts.begin(), counts.end()));
        QVERIFY2(std::any_of(counts.begin(), counts.end(), [&](int n) { return n > first && n < m_pages; }),
                 qPrintable(QString::number(counts.size())));

        // Once the last page is built, every page reads the final count; the page shown stays.
        QCOMPARE(preview.ppViewer1->pageCount(), m_pages);
        QStringList expected;
        for (int page = 1; page <= m_pages; ++page)
            expected << QStringLiteral("Página %1 de %2").arg(page).arg(m_pages);
        QCOMPARE(pageNumbers(preview), expected);
        QCOMPARE(preview.ppViewer1->absolutePageNo(), 2);
        QCOMPARE(preview.L_Status->text(), QStringLiteral("Página 2 de %1").arg(m_pages));
        QCOMPARE(preview.lvMiniaturas->model()->rowCount(), m_pages);
        QVERIFY(!preview.B_Cancela->isVisible());

        // The list drew the thumbnails it showed (again once the count was known), not one for
        // each page that arrived.
        QListView* list = preview.lvMiniaturas;
        const int inView = list->viewport()->height() / list->sizeHintForRow(0) + 2;
        const int drawn =
            static_cast<const r10::forms::PageThumbnailModel*>(list->model())->thumbnailsDrawn();
        QVERIFY2(inView < m_pages / 2, qPrintable(QString::number(inView)));
        QVERIFY2(drawn <= 3 * inView, qPrintable(QStringLiteral("%1 of %2").arg(drawn).arg(m_pages)));
        QTest::mouseClick(preview.B_Sair, Qt::LeftButton);
    }));
}

void tst_PhProgressivePreview::stopDuringGenerationReleasesTheCommand_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Esc") << QStringLiteral("esc") << false;
    QTest::newRow("Cancelar") << QStringLiteral("cancel") << false;
    QTest::newRow("Sair closes the window") << QStringLiteral("close") << true;
}

void tst_PhProgressivePreview::stopDuringGenerationReleasesTheCommand() {
    QFETCH(QString, how);
    QFETCH(bool, closes);
    Window w(*m_fixture);
    r10::ui::ScriptedMessages messages;
    r10::ui::ScriptedPrintDialogs printDialogs;
    QVERIFY(w.visualiza([&](TCF_Preview7& preview) {
        QVERIFY(preview.generating());
        const int shown = preview.ppViewer1->pageCount();
        if (how == QLatin1String("esc"))
            QTest::keyClick(preview.NumEdit1, Qt::Key_Escape);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(preview.B_Cancela, Qt::LeftButton);
        else
            QTest::mouseClick(preview.B_Sair, Qt::LeftButton);
        QVERIFY(!preview.generating());
        QCOMPARE(preview.isVisible(), !closes);
        // The opening left in the middle keeps no statement open on the host's database.
        QVERIFY(m_fixture->anotherProgramCanWrite());
        if (closes)
            return;
        // Nothing more is built; the pages built stay and the window still answers.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(preview.ppViewer1->pageCount(), shown);
        QCOMPARE(preview.lvMiniaturas->model()->rowCount(), shown);
        QVERIFY(preview.L_Progresso->text().startsWith(QStringLiteral("Geração cancelada")));
        QTest::mouseClick(preview.lastPageButton, Qt::LeftButton);
        QCOMPARE(preview.ppViewer1->absolutePageNo(), shown);
        QCOMPARE(preview.L_Status->text(),
                 QStringLiteral("Página %1 de %1 de um relatório parcial (a geração foi interrompida)")
                     .arg(shown));
        // Pages that are not the whole report are not printed.
        QTest::keyClick(preview.NumEdit1, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printDialogs.shown().size(), 0);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.messages().at(0).text.contains(QStringLiteral("Visualiza de novo")));
        // Esc now closes the window.
        QTest::keyClick(preview.NumEdit1, Qt::Key_Escape);
        QVERIFY(!preview.isVisible());
    }));

    // The guarded command is free again: Visualiza builds the whole report anew.
    int pages = 0;
    QVERIFY(w.visualiza([&](TCF_Preview7& preview) {
        waitForLastPage(preview);
        pages = preview.ppViewer1->pageCount();
        QTest::mouseClick(preview.B_Sair, Qt::LeftButton);
    }));
    QCOMPARE(pages, m_pages);
}

// Imprime while pages are still being built waits for the last one; the pages printed are those of
// the PDF export of the same report, page for page.
void tst_PhProgressivePreview::printWaitsForTheWholeReport() {
    QTemporaryDir dir(qEnvironmentVariable("R10_TEST_TMP"));
    const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
    const QString exported = dir.filePath(QStringLiteral("exportado.pdf"));
    r10::ui::ScriptedPrintDialogs printDialogs;
    printDialogs.printTo(printed);
    r10::ui::ScriptedMessages messages;
    Window w(*m_fixture);
    QVERIFY(w.visualiza([&](TCF_Preview7& preview) {
        QVERIFY(preview.generating());
        QTest::keyClick(preview.NumEdit1, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!preview.generating());
        QCOMPARE(printDialogs.shown().size(), 1);
        QCOMPARE(printDialogs.shown().at(0).maxPage, m_pages);
        QCOMPARE(
            preview.L_Status->text(),
            QStringLiteral("Relatório gravado no arquivo \"%1\" (%2 páginas).").arg(printed).arg(m_pages));
        QTest::mouseClick(preview.B_Sair, Qt::LeftButton);
    }));
    QCOMPARE(messages.count(), 0);
    // The print job carries the report's title.
    R10_REQUIRE_TOOL("pdfinfo");
    QCOMPARE(pdfTitle(printed), QStringLiteral("Registro de pH em Meias Carcaças – %1 – %2")
                                    .arg(w.window.DBLookupComboBoxLinha->currentText(),
                                         demoDay().start.toString(QStringLiteral("dd/MM/yyyy"))));

    r10::report::PdfExporter::write(w.window.report().generate(), exported);
    R10_REQUIRE_TOOL("pdftotext");
    const QStringList printedPages = pdfPages(printed);
    const QStringList exportedPages = pdfPages(exported);
    QCOMPARE(printedPages.size(), m_pages);
    QCOMPARE(exportedPages.size(), m_pages);
    for (int page = 0; page < m_pages; ++page)
        QVERIFY2(printedPages.at(page).simplified() == exportedPages.at(page).simplified(),
                 qPrintable(QStringLiteral("page %1").arg(page + 1)));
}

// Imprime on a day of some 70 pages shows, from the filter window as in the preview, which page is
// being built and then printed, under a Cancelar that Esc presses; stopping leaves what was done.
void tst_PhProgressivePreview::longWorkShowsItsProgressAndStops_data() {
    QTest::addColumn<bool>("fromPreview");
    QTest::addColumn<QString>("stopAt");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("pagesPrinted"); // -1: no file
    QTest::addColumn<QString>("message");  // %1: the PDF file, %2: the report's pages

    QTest::newRow("filter window, while the pages are built")
        << false << QStringLiteral("Gerando página 5…") << 0 << -1 << QString();
    QTest::newRow("filter window, while the pages print")
        << false << QStringLiteral("Imprimindo página 3 de") << 1 << 2
        << QStringLiteral("Impressão cancelada: o arquivo \"%1\" tem só 2 de %2 páginas.");
    QTest::newRow("preview, Imprime before the last page")
        << true << QStringLiteral("Gerando página") << 0 << -1 << QString();
}

void tst_PhProgressivePreview::longWorkShowsItsProgressAndStops() {
    QFETCH(bool, fromPreview);
    QFETCH(QString, stopAt);
    QFETCH(int, dialogs);
    QFETCH(int, pagesPrinted);
    QFETCH(QString, message);

    QTemporaryDir dir(qEnvironmentVariable("R10_TEST_TMP"));
    const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
    r10::ui::ScriptedPrintDialogs printDialogs;
    printDialogs.printTo(printed);
    r10::ui::ScriptedMessages messages;
    Window w(*m_fixture);
    if (fromPreview) {
        QVERIFY(w.visualiza([&](TCF_Preview7& preview) {
            QVERIFY(preview.generating());
            const ProgressStopper stopper(stopAt);
            QTest::keyClick(preview.NumEdit1, Qt::Key_P, Qt::ControlModifier);
            QVERIFY(stopper.stopped());
            // Stopped as the status line's Cancelar stops it: the pages built stay, said to be partial.
            QVERIFY(!preview.generating());
            QVERIFY(preview.ppViewer1->pageCount() < m_pages);
            QVERIFY2(preview.L_Status->text().contains(QStringLiteral("relatório parcial")),
                     qPrintable(preview.L_Status->text()));
            QTest::mouseClick(preview.B_Sair, Qt::LeftButton);
        }));
    } else {
        const ProgressStopper stopper(stopAt);
        // Alt+I clicks Imprime as a button's mnemonic does: a moment later, from the event loop.
        QTest::keyClick(&w.window, Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY2_WITH_TIMEOUT(stopper.stopped(), qPrintable(stopper.seen().join(QLatin1Char('|'))),
                                  60000);
        // Each page said as it was built, then as it printed.
        QVERIFY2(stopper.seen().value(0) == QStringLiteral("Gerando página 1…"),
                 qPrintable(stopper.seen().join(QLatin1Char('|'))));
        if (dialogs > 0)
            QVERIFY(stopper.seen().contains(QStringLiteral("Gerando página %1…").arg(m_pages)));
    }
    QCOMPARE(printDialogs.shown().size(), dialogs);
    QCOMPARE(QFileInfo::exists(printed), pagesPrinted >= 0);
    if (pagesPrinted >= 0) {
        R10_REQUIRE_TOOL("pdftotext");
        QCOMPARE(pdfPages(printed).size(), pagesPrinted);
    }
    QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(messages.messages().at(0).text, message.arg(printed).arg(m_pages));
    // The opening left in the middle keeps no statement open on the host's database.
    QVERIFY(m_fixture->anotherProgramCanWrite());
}

// Exporta, before the last page is built, writes the whole report: the PDF the command line writes
// (pages and properties) or the rows of its CSV. The file dialog is answered with the keys.
void tst_PhProgressivePreview::exportaWritesWhatTheCommandLineWrites_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("PDF") << QStringLiteral("exportado.pdf");
    QTest::newRow("CSV") << QStringLiteral("exportado.csv");
    QTest::newRow("XLSX") << QStringLiteral("exportado.xlsx");
}

void tst_PhProgressivePreview::exportaWritesWhatTheCommandLineWrites() {
    QFETCH(QString, name);
    QTemporaryDir dir(qEnvironmentVariable("R10_TEST_TMP"));
    const QString path = dir.filePath(name);
    r10::ui::ScriptedMessages messages;
    Window w(*m_fixture);
    QString status;
    QVERIFY(w.visualiza([&](TCF_Preview7& preview) {
        QVERIFY(preview.generating());
        // The dialog comes once the rest of the pages is built.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QLatin1String("ExportDialog"))
                return;
            answer.stop();
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(field);
            // Typed at once: key by key, the name's completer would take the Enter.
            field->setText(path);
            QTest::keyClick(field, Qt::Key_Return);
        });
        answer.start();
        // Alt+X clicks Exporta as its mnemonic does, from the event loop.
        QTest::keyClick(preview.NumEdit1, Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(!preview.L_Status->text().startsWith(QStringLiteral("Página")));
        status = preview.L_Status->text();
        QTest::mouseClick(preview.B_Sair, Qt::LeftButton);
    }));
    QCOMPARE(messages.count(), 0);
    r10::ph::PhRegisterReport& report = w.window.report();
    if (name.endsWith(QLatin1String(".pdf"))) {
        QCOMPARE(status, QStringLiteral("Relatório gravado em \"%1\" (%2 páginas).")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(m_pages));
        const QString direct = dir.filePath(QStringLiteral("direto.pdf"));
        r10::report::PdfExporter::write(report.generate(), direct, r10::ph::PhRegisterMetadata::of(report));
        R10_REQUIRE_TOOL("pdftotext");
        QCOMPARE(pdfPages(path), pdfPages(direct));
        QCOMPARE(pdfTitle(path), pdfTitle(direct));
    } else if (name.endsWith(QLatin1String(".xlsx"))) {
        // The cells and the properties of the command line's workbook; only the creation time differs.
        const r10::report::DataTable table = r10::ph::HalfCarcassTable::read(report.data());
        const QString direct = dir.filePath(QStringLiteral("direto.xlsx"));
        r10::report::XlsxExporter::write(table, direct, QStringLiteral("Registro de pH"),
                                         r10::ph::PhRegisterMetadata::of(report));
        for (const char* member : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml"}) {
            const QByteArray exported = r10::test::zipMember(path, QLatin1String(member));
            QVERIFY2(!exported.isEmpty(), member);
            QVERIFY2(exported == r10::test::zipMember(direct, QLatin1String(member)), member);
        }
        QVERIFY(r10::test::zipMember(path, QStringLiteral("docProps/core.xml"))
                    .contains(r10::ph::PhRegisterMetadata::of(report).title.toHtmlEscaped().toUtf8()));
        QVERIFY(table.rows.size() > 100);
        QCOMPARE(status, QStringLiteral("Relatório gravado em \"%1\" (%2 linhas).")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(table.rows.size()));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray csv = file.readAll();
        QCOMPARE(csv, r10::report::CsvExporter::toCsv(r10::ph::HalfCarcassTable::read(report.data())));
        const int rows = int(csv.count('\n')) - 1;
        QVERIFY(rows > 100);
        QCOMPARE(status, QStringLiteral("Relatório gravado em \"%1\" (%2 linhas).")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(rows));
    }
}

QTEST_MAIN(tst_PhProgressivePreview)
#include "tst_ph_progressive_preview.moc"
