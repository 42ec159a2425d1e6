// The JSON dumps of the demo generator's week stay byte for byte what they were: for every line,
// day and situation, the SHA-256 of the dump of the report's pages, printed at a fixed time, must
// equal the one recorded in ph_demo_week_json.sha256 beside this file. Work that only makes the
// generation or the writing faster must leave every page as it was; a report that is meant to
// print differently changes the list, and the commit that does so says why.
//
// To write the list anew from the current code (the header of the file says the same):
//   export R10_WRITE_JSON_DIGESTS=$PWD/tests/reports/ph_register/ph_demo_week_json.sha256
//   ctest --test-dir build -R tst_ph_demo_week_json

#include "platform/report/export/JsonExporter.h"
#include "platform/report/page/Document.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"
#include "support/Fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>
#include <vector>

using r10::ph::PhRegisterReport;
using r10::ph::ReportFilter;
using r10::test::Fixture;

namespace {

const r10::hostdb::DemoOptions Week; // what `r10ph db demo` generates
const QDateTime PrintTime(QDate(2026, 12, 15), QTime(7, 30));
constexpr const char* WriteVariable = "R10_WRITE_JSON_DIGESTS";

struct ReportOfTheDay {
    QString name;
    int line;
    QDate day;
    int situation;
};

std::vector<ReportOfTheDay> week() {
    std::vector<ReportOfTheDay> reports;
    for (int line : {1, 2}) {
        for (int day = 0; day < Week.days; ++day) {
            const QDate date = Week.start.addDays(day);
            for (int situation : {ReportFilter::Conforme, ReportFilter::NaoConforme, ReportFilter::Todas}) {
                reports.push_back({QStringLiteral("linha %1, %2, %3")
                                       .arg(line)
                                       .arg(date.toString(QStringLiteral("dd/MM/yyyy")),
                                            ReportFilter::situationText(situation)),
                                   line, date, situation});
            }
        }
    }
    return reports;
}

// "name<TAB>digest" lines; '#' starts a comment.
std::map<QString, QByteArray> readDigests(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::map<QString, QByteArray> digests;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        digests[line.section(QLatin1Char('\t'), 0, 0)] = line.section(QLatin1Char('\t'), 1).toLatin1();
    }
    return digests;
}

} // namespace

class tst_PhDemoWeekJson : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dumpOfTheDay_data();
    void dumpOfTheDay();
    void cleanupTestCase();

private:
    std::optional<Fixture> m_fixture;
    std::optional<PhRegisterReport> m_report;
    QTemporaryDir m_folder;
    QString m_writeTo; // set when the list is being written anew
    std::map<QString, QByteArray> m_expected;
    std::map<QString, QByteArray> m_actual;
};

void tst_PhDemoWeekJson::initTestCase() {
    QVERIFY(m_folder.isValid());
    m_writeTo = qEnvironmentVariable(WriteVariable);
    if (m_writeTo.isEmpty()) {
        m_expected = readDigests(QStringLiteral(DIGESTS_PATH));
        QStringList listed;
        for (const auto& [name, digest] : m_expected)
            listed << name;
        QStringList walked;
        for (const ReportOfTheDay& report : week())
            walked << report.name;
        walked.sort();
        QCOMPARE(listed, walked);
    }
    m_fixture.emplace();
    m_fixture->demo(Week);
    // One report object for every day, as one filter window serves many reports.
    m_report.emplace(m_fixture->connection());
}

void tst_PhDemoWeekJson::cleanupTestCase() {
    m_report.reset();
    m_fixture.reset();
    if (m_writeTo.isEmpty())
        return;
    QFile file(m_writeTo);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text),
             qPrintable(file.errorString()));
    QByteArray text =
        "# SHA-256 of the JSON dump of each report of the demo week (r10ph db demo), printed at "
        "15/12/2026 07:30;\n"
        "# checked by tst_ph_demo_week_json.cpp. Written by running that test with\n"
        "#   R10_WRITE_JSON_DIGESTS=$PWD/tests/reports/ph_register/ph_demo_week_json.sha256\n"
        "# A change to this list changes what the reports print: the commit that makes it says "
        "why.\n";
    for (const auto& [name, digest] : m_actual)
        text += name.toUtf8() + '\t' + digest + '\n';
    QCOMPARE(file.write(text), qint64(text.size()));
}

void tst_PhDemoWeekJson::dumpOfTheDay_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("line");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("situation");
    for (const ReportOfTheDay& report : week())
        QTest::newRow(qPrintable(report.name))
            << report.name << report.line << report.day << report.situation;
}

void tst_PhDemoWeekJson::dumpOfTheDay() {
    QFETCH(QString, name);
    QFETCH(int, line);
    QFETCH(QDate, day);
    QFETCH(int, situation);
    ReportFilter filter;
    filter.lineId = line;
    filter.slaughterDate = day;
    filter.situation = situation;
    // As the command line does: the line's company says whether the emission date prints.
    r10::ph::PhRegisterData& data = m_report->data();
    data.openLinhaProducao();
    QVERIFY(data.cds_LinhaProducao().locate(QStringLiteral("ID_LINHA_PRODUCAO"), double(line)));
    filter.imprimiDataEmissao = data.readImprimiDataEmissao(
        data.cds_LinhaProducao().value(QStringLiteral("CODIGO_EMPRESA")).toDouble());
    m_report->open(filter);
    r10::report::ReportFiller::Options options;
    options.printTime = PrintTime;
    const QString path = m_folder.filePath(QStringLiteral("dump.json"));
    r10::report::JsonExporter::write(m_report->generate(options), path);

    QFile dump(path);
    QVERIFY(dump.open(QIODevice::ReadOnly));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QVERIFY(hash.addData(&dump));
    const QByteArray digest = hash.result().toHex();
    m_actual[name] = digest;
    if (m_writeTo.isEmpty())
        QCOMPARE(digest, m_expected[name]);
}

QTEST_MAIN(tst_PhDemoWeekJson)
#include "tst_ph_demo_week_json.moc"
