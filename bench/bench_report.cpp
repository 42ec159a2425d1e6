// The pH register on a large demo day, end to end, against the bare floor:
//   r10_bench_report [animals-per-day [chambers [runs]]]   defaults 8000, 20 and 3
// (animals over both companies, line 1 takes 60% of them; active chambers each line fills)
// A child process builds the embedded host database with the demo generator in a temporary folder,
// as `r10ph db demo FILE --days 1 --animals-per-day N --chambers C` does. Then, runs times over,
// another child produces the report of line 1 for the day as a PDF (connected with the module's
// session steps, as `r10ph report --pdf` is) and r10_bench_floor draws the same number of pages of
// plain boxed texts with QPainter into a QPdfWriter; the two alternate, so that whatever else loads
// the machine weighs on both alike. It prints the medians: statements, fill (statements and pages),
// PDF writing, the floor and the ratio, each as elapsed time and as processor time (the truer
// figure on a machine other work shares), and the peak memory of each child. Every measured child
// is started by this small parent, whose own memory a child's peak would otherwise include.

#include "data/TGlobal_Library.h"
#include "hostdb/DemoDataGenerator.h"
#include "hostdb/HostDatabase.h"
#include "hostdb/SqliteBackend.h"
#include "platform/db/Connection.h"
#include "platform/os/Process.h"
#include "platform/report/export/PdfExporter.h"
#include "reports/ph_register/PhRegisterMetadata.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr char GenerateOption[] = "--generate"; // r10_bench_report --generate DATABASE ANIMALS CHAMBERS
constexpr char ReportOption[] = "--report";     // r10_bench_report --report DATABASE PDF
constexpr char User[] = "BENCH";
constexpr char Password[] = "bench-user";
constexpr char RolePassword[] = "bench-role";

long peakMemoryKb() {
    return static_cast<long>(r10::os::peakMemoryBytes() / 1024);
}

double cpuSeconds() {
    return r10::os::processorSeconds();
}

// Elapsed and processor seconds since it was made.
class Stopwatch {
public:
    Stopwatch() { m_elapsed.start(); }
    double elapsed() const { return static_cast<double>(m_elapsed.nsecsElapsed()) / 1e9; }
    double cpu() const { return cpuSeconds() - m_cpu; }

private:
    QElapsedTimer m_elapsed;
    double m_cpu = cpuSeconds();
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The child that makes the database. Prints the seconds it took.
int generateDay(const QString& path, int animalsPerDay, int chambers) {
    r10::hostdb::DemoOptions options;
    options.days = 1;
    options.animalsPerDay = animalsPerDay;
    options.chambers = chambers;
    const Stopwatch watch;
    auto database = r10::hostdb::HostDatabase::create(path);
    r10::hostdb::DemoDataGenerator(options).fill(database);
    database.setRolePassword(r10::hostdb::HostDatabase::DefaultRole, QString::fromLatin1(RolePassword));
    database.addUser(QString::fromLatin1(User), QString::fromLatin1(Password), {1, 2});
    std::printf("%.3f\n", watch.elapsed());
    return 0;
}

// The child that makes one report of line 1 for the day, as a PDF. Prints "pages statements
// openings fill write fill-CPU write-CPU peak-KiB".
int reportDay(const QString& database, const QString& pdf) {
    qputenv("R10_ROLE_PASSWORD", RolePassword);
    r10::hostdb::registerSqliteBackend();
    r10::data::TGlobal_Library library;
    r10::data::Global_Library = &library;
    const auto detach = qScopeGuard([] { r10::data::Global_Library = nullptr; });
    r10::db::Connection& db = library.DBXConnection();
    db.setParam(r10::db::ConnectionParams::Database(), QStringLiteral("sqlite:") + database);
    db.setParam(r10::db::ConnectionParams::UserName(), QString::fromLatin1(User));
    db.setParam(r10::db::ConnectionParams::Password(), QString::fromLatin1(Password));
    db.setParam(r10::data::TGlobal_Library::defaultCompanyParam(), QStringLiteral("1"));
    db.open();

    r10::ph::ReportFilter filter;
    filter.lineId = 1;
    filter.slaughterDate = r10::hostdb::DemoOptions().start;
    r10::ph::PhRegisterReport report(db);
    const quint64 before = db.statementsExecuted();
    const Stopwatch fill;
    report.open(filter);
    const r10::report::Document document = report.generate();
    const double fillElapsed = fill.elapsed();
    const double fillCpu = fill.cpu();
    const quint64 statements = db.statementsExecuted() - before;

    const Stopwatch write;
    r10::report::PdfExporter::write(document, pdf, r10::ph::PhRegisterMetadata::of(report));
    std::printf("%d %llu %d %.3f %.3f %.3f %.3f %ld\n", document.pageCount(),
                static_cast<unsigned long long>(statements), report.data().cds_Relatorio().recordCount(),
                fillElapsed, write.elapsed(), fillCpu, write.cpu(), peakMemoryKb());
    return 0;
}

// Runs a program and returns the numbers of the one line it prints.
std::vector<double> numbersFrom(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error(
            qPrintable(QStringLiteral("%1 %2 failed").arg(program, arguments.join(u' '))));
    std::vector<double> numbers;
    for (const QByteArray& word : process.readAllStandardOutput().simplified().split(' '))
        numbers.push_back(word.toDouble());
    return numbers;
}

int compare(int animalsPerDay, int chambers, int runs) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("host.db"));
    const QString self = QCoreApplication::applicationFilePath();
    const double generated = numbersFrom(self, {QString::fromLatin1(GenerateOption), path,
                                                QString::number(animalsPerDay), QString::number(chambers)})
                                 .at(0);
    std::printf("demo day: %d animals over both companies, %d chambers a line (generated in %.1f s)\n",
                animalsPerDay, chambers, generated);
    std::fflush(stdout);

    const QString floor =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("r10_bench_floor"));
    std::vector<double> fills, writes, wholes, floors, ratios, fillCpus, writeCpus, wholeCpus, floorCpus,
        ratioCpus, reportPeaks, floorPeaks;
    std::vector<double> report;
    for (int i = 0; i < runs; ++i) {
        report = numbersFrom(
            self, {QString::fromLatin1(ReportOption), path, folder.filePath(QStringLiteral("day.pdf"))});
        const std::vector<double> bare = numbersFrom(
            floor, {QString::number(int(report[0])), folder.filePath(QStringLiteral("floor.pdf"))});
        fills.push_back(report[3]);
        writes.push_back(report[4]);
        wholes.push_back(report[3] + report[4]);
        floors.push_back(bare[0]);
        ratios.push_back(wholes.back() / bare[0]);
        fillCpus.push_back(report[5]);
        writeCpus.push_back(report[6]);
        wholeCpus.push_back(report[5] + report[6]);
        floorCpus.push_back(bare[1]);
        ratioCpus.push_back(wholeCpus.back() / bare[1]);
        reportPeaks.push_back(report[7]);
        floorPeaks.push_back(bare[2]);
    }
    std::printf("line 1: %d chamber openings, %d pages; medians of %d interleaved runs\n", int(report[2]),
                int(report[0]), runs);
    std::printf("statements    %8d\n", int(report[1]));
    std::printf("                 elapsed       CPU\n");
    const auto row = [](const char* name, const std::vector<double>& elapsed, const std::vector<double>& cpu,
                        const char* unit, const char* note) {
        std::printf("%-12s %8.3f %s %8.3f %s  %s\n", name, median(elapsed), unit, median(cpu), unit, note);
    };
    row("fill", fills, fillCpus, "s", "statements and pages");
    row("write PDF", writes, writeCpus, "s", "");
    row("whole report", wholes, wholeCpus, "s", "fill and write");
    row("bare floor", floors, floorCpus, "s", "r10_bench_floor: the same pages, plain QPainter");
    row("ratio", ratios, ratioCpus, "x", "whole report over the floor (median of each run's ratio)");
    std::printf("peak memory  %8.0f MiB (floor %.0f MiB)\n", median(reportPeaks) / 1024,
                median(floorPeaks) / 1024);
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: r10_bench_report [animals-per-day > 0 [chambers >= 6 [runs > 0]]]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool reporting = argc == 4 && qstrcmp(argv[1], ReportOption) == 0;
    // Only the report needs fonts; the parent stays small (see above).
    const std::unique_ptr<QCoreApplication> application(reporting ? new QGuiApplication(argc, argv)
                                                                  : new QCoreApplication(argc, argv));
    const QStringList args = QCoreApplication::arguments().mid(1);
    try {
        if (reporting)
            return reportDay(args[1], args[2]);
        if (args.size() == 4 && args[0] == QLatin1String(GenerateOption))
            return generateDay(args[1], args[2].toInt(), args[3].toInt());
        bool ok = args.size() <= 3;
        const int animals = ok && args.size() > 0 ? args[0].toInt(&ok) : 8000;
        const int chambers = ok && args.size() > 1 ? args[1].toInt(&ok) : 20;
        const int runs = ok && args.size() > 2 ? args[2].toInt(&ok) : 3;
        if (!ok || animals < 1 || runs < 1)
            return usage();
        return compare(animals, chambers, runs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "r10_bench_report: %s\n", error.what());
        return 1;
    }
}
