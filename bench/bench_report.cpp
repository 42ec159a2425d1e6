// The pH register on large demo days, end to end, against the fair floor:
//   r10_bench_report [animals-per-day[,animals-per-day...] [chambers [runs]]]
// defaults 8000,32000,100000 (213, 907 and 5,919 pages), 20 and 3 (animals over both companies,
// line 1 takes 60% of them; active chambers each line fills). For each day a child process builds
// the embedded host database with the demo generator in a temporary folder, as `r10ph db demo FILE
// --days 1 --animals-per-day N --chambers C` does, and another keeps the day's pages in a report
// archive. Then, runs times over, a child produces the report of line 1 for the day as a PDF,
// connected with the module's session steps, as `r10ph report --pdf` is (its whole life is timed:
// start, login, statements, fill and write), and r10_bench_floor draws the archived pages with a
// bare QPdfWriter and QPainter; the two alternate, so that whatever else loads the machine weighs on
// both alike. It prints the medians, as elapsed time and as processor time (the truer figure on a
// machine other work shares), the peak memory of each child, and whether the floor drew what it
// claims: the same text, path and image operators on every page as the report's PDF (read with
// qpdf), and the first, middle and last pages alike when poppler renders them. Every measured child
// is started by this small parent, whose own memory a child's peak would otherwise include.

#include "data/TGlobal_Library.h"
#include "hostdb/DemoDataGenerator.h"
#include "hostdb/HostDatabase.h"
#include "hostdb/SqliteBackend.h"
#include "platform/db/Connection.h"
#include "platform/os/Process.h"
#include "platform/report/archive/ReportArchive.h"
#include "platform/report/export/PdfExporter.h"
#include "reports/ph_register/PhRegisterMetadata.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr char GenerateOption[] = "--generate"; // r10_bench_report --generate DATABASE ANIMALS CHAMBERS
constexpr char ReportOption[] = "--report";     // r10_bench_report --report DATABASE PDF [ARCHIVE]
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
// openings fill write fill-CPU write-CPU process-CPU peak-KiB", then, with an archive path, keeps
// the pages there for the floor (after the figures: the archive is not part of the report).
int reportDay(const QString& database, const QString& pdf, const QString& archive) {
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
    std::printf("%d %llu %d %.3f %.3f %.3f %.3f %.3f %ld\n", document.pageCount(),
                static_cast<unsigned long long>(statements), report.data().cds_Relatorio().recordCount(),
                fillElapsed, write.elapsed(), fillCpu, write.cpu(), cpuSeconds(), peakMemoryKb());
    std::fflush(stdout);
    if (!archive.isEmpty())
        r10::report::ReportArchive::write(archive, document, r10::ph::PhRegisterMetadata::of(report));
    return 0;
}

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error(
            qPrintable(QStringLiteral("%1 %2 failed").arg(program, arguments.join(u' '))));
    return process.readAllStandardOutput();
}

// Runs a program and returns the numbers of the one line it prints, then the seconds it lived.
std::vector<double> numbersFrom(const QString& program, const QStringList& arguments) {
    QElapsedTimer life;
    life.start();
    const QByteArray output = run(program, arguments);
    const double seconds = static_cast<double>(life.nsecsElapsed()) / 1e9;
    std::vector<double> numbers;
    for (const QByteArray& word : output.simplified().split(' '))
        numbers.push_back(word.toDouble());
    numbers.push_back(seconds);
    return numbers;
}

// Drawing operators per page, as qpdf reads the content streams: text objects and the glyph runs
// they show, paths painted (each fill, stroke or both), rectangles and segments, images drawn.
struct Operators {
    int textObjects = 0;
    int texts = 0;
    int paints = 0;
    int rectangles = 0;
    int segments = 0;
    int objects = 0;
    bool operator==(const Operators& other) const {
        return textObjects == other.textObjects && texts == other.texts && paints == other.paints &&
               rectangles == other.rectangles && segments == other.segments && objects == other.objects;
    }
};

QString operatorsText(const Operators& o) {
    return QStringLiteral("%1 text objects showing %2 glyph runs, %3 painted paths (%4 rectangles, %5 "
                          "segments), %6 images")
        .arg(o.textObjects)
        .arg(o.texts)
        .arg(o.paints)
        .arg(o.rectangles)
        .arg(o.segments)
        .arg(o.objects);
}

// The operators of every page of a PDF, in page order; empty when qpdf is not installed.
std::vector<Operators> operatorsPerPage(const QString& pdf, const QString& folder) {
    const QString expanded = QDir(folder).filePath(QStringLiteral("qdf.pdf"));
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                                        QStringLiteral("--decode-level=generalized"), pdf, expanded});
    if (!qpdf.waitForFinished(-1) || qpdf.exitStatus() != QProcess::NormalExit || qpdf.exitCode() != 0)
        return {};
    QFile file(expanded);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Operators> pages;
    // qpdf --qdf marks each page's content stream with "%% Contents for page N".
    Operators* page = nullptr;
    bool inStream = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("%% Contents for page")) {
            pages.emplace_back();
            page = &pages.back();
            continue;
        }
        if (line.startsWith("%% ") && !line.startsWith("%% Original object ID")) {
            page = nullptr;
            continue;
        }
        if (!page)
            continue;
        if (line == "stream") {
            inStream = true;
            continue;
        }
        if (line == "endstream") {
            inStream = false;
            continue;
        }
        if (!inStream || line.isEmpty())
            continue;
        const QByteArray op = line.mid(line.lastIndexOf(' ') + 1);
        if (line == "BT")
            ++page->textObjects;
        else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"")
            ++page->texts;
        else if (op == "f" || op == "F" || op == "f*" || op == "S" || op == "s" || op == "B" || op == "B*" ||
                 op == "b" || op == "b*")
            ++page->paints;
        else if (op == "re")
            ++page->rectangles;
        else if (op == "l")
            ++page->segments;
        else if (op == "Do")
            ++page->objects;
    }
    file.remove();
    return pages;
}

// Share of the pixels that differ by more than a quarter of the range in some channel, page
// `number` of each file rendered by poppler at 50 dpi; -1 when pdftoppm is not there.
double differingPixels(const QString& first, const QString& second, int number, const QString& folder) {
    std::array<QImage, 2> images;
    const std::array<QString, 2> files{first, second};
    for (size_t i = 0; i < files.size(); ++i) {
        const QString stem = QDir(folder).filePath(QStringLiteral("render%1").arg(i));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(number),
                      QStringLiteral("-l"), QString::number(number), files[i], stem});
        if (!render.waitForFinished(-1) || render.exitCode() != 0)
            return -1;
        images[i] = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        QFile::remove(stem + QStringLiteral(".png"));
    }
    if (images[0].size() != images[1].size())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < images[0].height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(images[0].constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(images[1].constScanLine(y));
        for (int x = 0; x < images[0].width(); ++x) {
            if (std::abs(qRed(a[x]) - qRed(b[x])) > 64 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 64 ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > 64)
                ++differing;
        }
    }
    return double(differing) / (double(images[0].width()) * images[0].height());
}

// Whether the floor drew what the report's PDF holds; prints what it found.
void checkFloor(const QString& report, const QString& floor, int pages, const QString& folder) {
    const std::vector<Operators> ours = operatorsPerPage(report, folder);
    const std::vector<Operators> bare = operatorsPerPage(floor, folder);
    if (ours.empty() || bare.empty()) {
        std::printf("check        qpdf not found: the operators were not compared\n");
    } else if (ours.size() != bare.size() || int(ours.size()) != pages) {
        std::printf("check        FAILED: %zu pages in the report's PDF, %zu in the floor's\n", ours.size(),
                    bare.size());
    } else {
        int differ = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            if (!(ours[i] == bare[i]) && differ++ == 0)
                std::printf("check        FAILED on page %zu: report %s; floor %s\n", i + 1,
                            qPrintable(operatorsText(ours[i])), qPrintable(operatorsText(bare[i])));
        }
        if (differ == 0)
            std::printf("check        the same operators on all %d pages (page 1: %s)\n", pages,
                        qPrintable(operatorsText(ours[0])));
        else
            std::printf("check        %d of %d pages differ\n", differ, pages);
    }
    QStringList alike;
    for (const int number : {1, (pages + 1) / 2, pages})
        alike << QStringLiteral("%1: %2%").arg(number).arg(
            100.0 * differingPixels(report, floor, number, folder), 0, 'f', 3);
    std::printf("check        pixels that differ, rendered at 50 dpi (page: share) %s\n",
                qPrintable(alike.join(QStringLiteral(", "))));
}

struct Row {
    int animals = 0;
    int pages = 0;
    int statements = 0;
    double whole = 0, wholeCpu = 0, fill = 0, write = 0, floor = 0, floorCpu = 0, ratio = 0, ratioCpu = 0;
    double peakMiB = 0, floorPeakMiB = 0;
};

Row compare(int animalsPerDay, int chambers, int runs) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("host.db"));
    const QString self = QCoreApplication::applicationFilePath();
    const double generated = numbersFrom(self, {QString::fromLatin1(GenerateOption), path,
                                                QString::number(animalsPerDay), QString::number(chambers)})
                                 .at(0);
    const QString pdf = folder.filePath(QStringLiteral("day.pdf"));
    const QString archive = folder.filePath(QStringLiteral("day.r10arq"));
    const QString floorPdf = folder.filePath(QStringLiteral("floor.pdf"));
    // Untimed: the pages for the floor (and a first run that warms the file cache for both).
    numbersFrom(self, {QString::fromLatin1(ReportOption), path, pdf, archive});

    const QString floor =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("r10_bench_floor"));
    std::vector<double> fills, writes, wholes, wholeCpus, floors, floorCpus, ratios, ratioCpus, peaks,
        floorPeaks;
    std::vector<double> report;
    for (int i = 0; i < runs; ++i) {
        report = numbersFrom(self, {QString::fromLatin1(ReportOption), path, pdf});
        const std::vector<double> bare = numbersFrom(floor, {archive, floorPdf});
        fills.push_back(report[3]);
        writes.push_back(report[4]);
        wholes.push_back(report[9]);
        wholeCpus.push_back(report[7]);
        floors.push_back(bare[0]);
        floorCpus.push_back(bare[1]);
        ratios.push_back(wholes.back() / bare[0]);
        ratioCpus.push_back(wholeCpus.back() / bare[1]);
        peaks.push_back(report[8] / 1024);
        floorPeaks.push_back(bare[2] / 1024);
    }
    Row row;
    row.animals = animalsPerDay;
    row.pages = int(report[0]);
    row.statements = int(report[1]);
    row.whole = median(wholes);
    row.wholeCpu = median(wholeCpus);
    row.fill = median(fills);
    row.write = median(writes);
    row.floor = median(floors);
    row.floorCpu = median(floorCpus);
    row.ratio = median(ratios);
    row.ratioCpu = median(ratioCpus);
    row.peakMiB = *std::max_element(peaks.begin(), peaks.end());
    row.floorPeakMiB = *std::max_element(floorPeaks.begin(), floorPeaks.end());
    std::printf("%d animals (generated in %.1f s): %d chamber openings on line 1, %d pages, %d statements\n",
                animalsPerDay, generated, int(report[2]), row.pages, row.statements);
    std::printf(
        "  whole %.3f s (CPU %.3f s; fill %.3f s, write %.3f s), floor %.3f s (CPU %.3f s), ratio %.2f "
        "(CPU %.2f), peak %.0f MiB\n",
        row.whole, row.wholeCpu, row.fill, row.write, row.floor, row.floorCpu, row.ratio, row.ratioCpu,
        row.peakMiB);
    checkFloor(pdf, floorPdf, row.pages, folder.path());
    std::fflush(stdout);
    return row;
}

int usage() {
    std::fprintf(
        stderr,
        "usage: r10_bench_report [animals-per-day[,animals-per-day...] [chambers >= 6 [runs > 0]]]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool reporting = (argc == 4 || argc == 5) && qstrcmp(argv[1], ReportOption) == 0;
    // Only the report needs fonts; the parent stays small (see above).
    const std::unique_ptr<QCoreApplication> application(reporting ? new QGuiApplication(argc, argv)
                                                                  : new QCoreApplication(argc, argv));
    const QStringList args = QCoreApplication::arguments().mid(1);
    try {
        if (reporting)
            return reportDay(args[1], args[2], args.value(3));
        if (args.size() == 4 && args[0] == QLatin1String(GenerateOption))
            return generateDay(args[1], args[2].toInt(), args[3].toInt());
        bool ok = args.size() <= 3;
        std::vector<int> days;
        for (const QString& day : (ok && args.size() > 0 ? args[0] : QStringLiteral("8000,32000,100000"))
                                      .split(QLatin1Char(','))) {
            days.push_back(ok ? day.toInt(&ok) : 0);
            ok = ok && days.back() > 0;
        }
        const int chambers = ok && args.size() > 1 ? args[1].toInt(&ok) : 20;
        const int runs = ok && args.size() > 2 ? args[2].toInt(&ok) : 3;
        if (!ok || runs < 1)
            return usage();
        std::printf("%d chambers a line; medians of %d interleaved runs; whole = the report child's life\n",
                    chambers, runs);
        std::fflush(stdout);
        std::vector<Row> rows;
        rows.reserve(days.size());
        for (const int animals : days)
            rows.push_back(compare(animals, chambers, runs));
        std::printf("\n| animals | pages | statements | whole report | fair floor | ratio | CPU ratio | peak "
                    "memory |\n|---|---|---|---|---|---|---|---|\n");
        for (const Row& row : rows)
            std::printf("| %d | %d | %d | %.2f s | %.2f s | %.2f | %.2f | %.0f MiB |\n", row.animals,
                        row.pages, row.statements, row.whole, row.floor, row.ratio, row.ratioCpu,
                        row.peakMiB);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "r10_bench_report: %s\n", error.what());
        return 1;
    }
}
