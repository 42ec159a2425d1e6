// The pH register on a large demo day, end to end, and where its time and memory go:
//   r10_bench_report [animals-per-day [chambers]]   defaults 8000 and 20
// (animals over both companies, line 1 takes 60% of them; active chambers each line fills)
// It builds the embedded host database with the demo generator in a temporary folder, connects
// through the module's DBSyncXE as the host would, produces the report of line 1 for the day and
// prints the statements executed, the fill time, the PDF export time and size, the same page model
// drawn by the bare renderer into an in-memory PDF (the baseline), and the peak memory.

#include "data/TGlobal_Library.h"
#include "frame/ModuleSession.h"
#include "hostdb/DemoDataGenerator.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Connection.h"
#include "platform/report/export/PdfExporter.h"
#include "platform/report/export/PrinterExporter.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <exception>

namespace {

long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

int run(int animalsPerDay, int chambers) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("host.db"));
    const QString password = QStringLiteral("bench-user");
    const QString rolePassword = QStringLiteral("bench-role");
    r10::hostdb::DemoOptions options;
    options.days = 1;
    options.animalsPerDay = animalsPerDay;
    options.chambers = chambers;
    QElapsedTimer timer;
    timer.start();
    {
        auto database = r10::hostdb::HostDatabase::create(path);
        r10::hostdb::DemoDataGenerator(options).fill(database);
        database.setRolePassword(r10::hostdb::HostDatabase::DefaultRole, rolePassword);
        database.addUser(QStringLiteral("BENCH"), password, {1, 2});
    }
    const double generate = seconds(timer);

    // The role password reaches the session set-up as the module's setting does.
    qputenv("R10_ROLE_PASSWORD", rolePassword.toUtf8());
    const QByteArray connection = QStringLiteral("SERVER NAME=sqlite:%1\nUSER NAME=BENCH\nPASSWORD=%2\n"
                                                 "DEFAULT COMPANY=1\n")
                                      .arg(path, password)
                                      .toUtf8();
    r10::frame::ModuleSession module;
    module.connect(connection.constData());
    r10::db::Connection& db = r10::data::TGlobal_Library::mainConnection();

    r10::ph::ReportFilter filter;
    filter.lineId = 1;
    filter.slaughterDate = options.start;
    r10::report::Document document;
    quint64 statements = 0;
    int openings = 0;
    double fill = 0.0;
    const long startKb = peakMemoryKb();
    {
        r10::ph::PhRegisterReport report(db);
        const quint64 before = db.statementsExecuted();
        timer.restart();
        report.open(filter);
        document = report.generate();
        fill = seconds(timer);
        statements = db.statementsExecuted() - before;
        openings = report.data().cds_Relatorio().recordCount();
    }
    const long filledKb = peakMemoryKb();

    const QString pdf = folder.filePath(QStringLiteral("day.pdf"));
    timer.restart();
    r10::report::PdfExporter::write(document, pdf);
    const double render = seconds(timer);

    QBuffer bare;
    bare.open(QIODevice::WriteOnly);
    timer.restart();
    {
        QPdfWriter writer(&bare);
        r10::report::PrinterExporter::paint(document, writer, 0, 0);
    }
    const double baseline = seconds(timer);

    size_t elements = 0;
    for (int i = 0; i < document.pageCount(); ++i)
        elements += document.page(i).elements.size();
    const int pages = document.pageCount();
    std::printf("demo day: %d animals over both companies, %d chambers a line (generated in %.3f s)\n",
                animalsPerDay, chambers, generate);
    std::printf("line 1: %d chamber openings, %d pages, %zu elements\n", openings, pages, elements);
    std::printf("statements      %8llu\n", static_cast<unsigned long long>(statements));
    std::printf("fill            %8.3f s  (statements and pages)\n", fill);
    std::printf("render to PDF   %8.3f s  (%lld bytes)\n", render, static_cast<long long>(QFile(pdf).size()));
    std::printf("bare renderer   %8.3f s  (%lld bytes, the same pages into memory)\n", baseline,
                static_cast<long long>(bare.size()));
    std::printf("whole report    %8.3f s  (fill and PDF: %.2f times the bare renderer)\n", fill + render,
                (fill + render) / baseline);
    std::printf("peak memory     %8ld KiB (before fill %ld KiB, after fill %ld KiB, %.1f KiB a page)\n",
                peakMemoryKb(), startKb, filledKb, static_cast<double>(filledKb - startKb) / pages);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bool animalsOk = true;
    bool chambersOk = true;
    const int animals = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&animalsOk) : 8000;
    const int chambers = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt(&chambersOk) : 20;
    if (!animalsOk || !chambersOk || animals < 1 || argc > 3) {
        std::fprintf(stderr, "usage: r10_bench_report [animals-per-day > 0 [chambers >= 6]]\n");
        return 2;
    }
    try {
        return run(animals, chambers);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "r10_bench_report: %s\n", error.what());
        return 1;
    }
}
