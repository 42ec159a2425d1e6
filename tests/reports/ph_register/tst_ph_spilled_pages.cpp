// The pH register of a demo day with its pages kept in the swap file: the same dump as with every
// page in memory, and no swap file left behind by the report, even after a failed export.

#include "platform/core/Error.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/report/export/JsonExporter.h"
#include "platform/report/export/PdfExporter.h"
#include "platform/report/page/Document.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"
#include "support/Fixture.h"
#include "support/OpenFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using r10::ph::PhRegisterReport;
using r10::ph::ReportFilter;
using r10::report::Document;
using r10::report::test::tempPath;
using r10::test::Fixture;

// Generates the report of one demo day with the default page storage and keeps its JSON dump and
// page count, then generates it again under each page budget with a swap folder and compares the
// two. The storage setting is static in Document, so generate picks it up without being told, and
// cleanup has to reset it. The report works on the fixture's connection, which decides the order
// in which the two are built and torn down.
class tst_PhSpilledPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void spilledReportDumpsTheSame_data();
    void spilledReportDumpsTheSame();
    void cleanup();
    void cleanupTestCase();

private:
    Document generate();

    std::optional<Fixture> m_fixture;
    std::optional<PhRegisterReport> m_report;
    QByteArray m_inMemory;
    int m_pages = 0;
};

void tst_PhSpilledPages::initTestCase() {
    r10::hostdb::DemoOptions day;
    day.days = 1;
    day.animalsPerDay = 1500;
    m_fixture.emplace();
    m_fixture->demo(day);
    m_report.emplace(m_fixture->connection());
    const Document document = generate();
    m_pages = document.pageCount();
    // A failure here makes QtTest skip the comparisons, which would prove little on a report too
    // short to spill.
    QVERIFY(m_pages >= 10);
    m_inMemory = r10::report::JsonExporter::toJson(document);
}

void tst_PhSpilledPages::cleanup() {
    // Runs after each data row, even one that stopped at a failed check, so the setting does not
    // go on naming a deleted folder.
    Document::setDefaultStorage({});
}

void tst_PhSpilledPages::cleanupTestCase() {
    m_report.reset();
    m_fixture.reset();
}

Document tst_PhSpilledPages::generate() {
    ReportFilter filter;
    filter.lineId = 1;
    filter.slaughterDate = r10::hostdb::DemoOptions().start;
    m_report->open(filter);
    r10::report::ReportFiller::Options options;
    // A set print time keeps the clock from making two dumps differ.
    options.printTime = QDateTime(QDate(2026, 12, 15), QTime(7, 30));
    return m_report->generate(options);
}

void tst_PhSpilledPages::spilledReportDumpsTheSame_data() {
    QTest::addColumn<qint64>("budget");
    QTest::newRow("every page in the swap file") << qint64(0);
    QTest::newRow("the first pages in memory") << qint64(40 * 1024);
}

void tst_PhSpilledPages::spilledReportDumpsTheSame() {
    QFETCH(qint64, budget);
    QTemporaryDir swapFolder(tempPath(QStringLiteral("swap-XXXXXX")));
    Document::setDefaultStorage({budget, swapFolder.path()});
    {
        // The block ends the document's life before the open files are counted again below.
        const Document document = generate();
        QCOMPARE(r10::test::openFilesIn(swapFolder.path()), 1);
        QCOMPARE(document.pageCount(), m_pages);
        QCOMPARE(r10::report::JsonExporter::toJson(document), m_inMemory);

        const QString noFolder = tempPath(QStringLiteral("no-such-folder/report.pdf"));
        // The export throws while the document still holds its swap file.
        QVERIFY_THROWS_EXCEPTION(r10::Error, r10::report::PdfExporter::write(document, noFolder));
    }
    QCOMPARE(r10::test::openFilesIn(swapFolder.path()), 0);
    QCOMPARE(QDir(swapFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_MAIN(tst_PhSpilledPages)
#include "tst_ph_spilled_pages.moc"
