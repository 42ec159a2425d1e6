// How soon the preview of the pH register shows page 1, and when it has built the last one:
//   r10_bench_preview [animals-per-day [chambers]]   defaults 32000 and 20
// It builds a demo day in a temporary embedded host database, connects through DBSyncXE as the host
// would, opens the real filter window offscreen for line 1 and the day, and clicks Visualiza. It
// prints the time from the click to page 1 drawn in the viewer and to the last page built, beside a
// floor measured in the same run: the same window showing one page that is already built.

#include "data/TGlobal_Library.h"
#include "forms/ReportViewer.h"
#include "forms/TCF_Preview7.h"
#include "frame/ModuleState.h"
#include "hostdb/DemoDataGenerator.h"
#include "hostdb/HostDatabase.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "reports/ph_register_window/TF_RMapaRegistroPHV6.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <exception>
#include <functional>

namespace {

// Wall-clock time, and the processor time of this thread beside it: on a shared machine the
// first says what the user waits, the second what the program costs.
struct Clock {
    QElapsedTimer wall;
    double cpuStart = cpuSeconds();

    Clock() { wall.start(); }
    static double cpuSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }
    QString now() const {
        return QStringLiteral("%1 s (processor %2 s)")
            .arg(static_cast<double>(wall.nsecsElapsed()) / 1e9, 0, 'f', 3)
            .arg(cpuSeconds() - cpuStart, 0, 'f', 3);
    }
};

struct Times {
    QString firstPage;
    QString lastPage;
    int pages = 0;
};

// Runs once the preview that `open` shows is up: waits, turn by turn, for page 1 drawn and for the
// last page built, then closes it.
void watchPreview(QWidget& owner, const Clock& clock, Times& times) {
    auto* poll = new QTimer(&owner);
    QObject::connect(poll, &QTimer::timeout, &owner, [&owner, &clock, &times, poll] {
        auto* preview = owner.findChild<r10::forms::TCF_Preview7*>();
        if (!preview || !preview->isVisible())
            return;
        r10::forms::ReportViewer* viewer = preview->ppViewer1;
        if (times.firstPage.isEmpty() && viewer->pageCount() > 0) {
            viewer->viewport()->repaint();
            times.firstPage = clock.now();
        }
        if (!times.firstPage.isEmpty() && !preview->generating()) {
            times.lastPage = clock.now();
            times.pages = viewer->pageCount();
            poll->deleteLater();
            preview->close();
        }
    });
    poll->start(0);
}

// Resident memory of this process in MiB from /proc/self/status: "VmRSS" now, "VmHWM" its peak.
double residentMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0.0;
}

// Starts the peak over from what is resident now, so that building the demo day does not count.
void resetPeakMemory() {
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        std::fprintf(stderr,
                     "cannot reset the peak memory (/proc/self/clear_refs): it includes the demo day\n");
}

Times previewOneReadyPage(QWidget& owner) {
    Times times;
    const Clock clock;
    auto* preview = new r10::forms::TCF_Preview7(&owner);
    watchPreview(owner, clock, times);
    r10::report::Document document;
    document.appendPage(r10::report::Page());
    preview->Execute([&document] { return document; });
    delete preview;
    return times;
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
    {
        auto database = r10::hostdb::HostDatabase::create(path);
        r10::hostdb::DemoDataGenerator(options).fill(database);
        database.setRolePassword(r10::hostdb::HostDatabase::DefaultRole, rolePassword);
        database.addUser(QStringLiteral("BENCH"), password, {1, 2});
    }
    qputenv("R10_ROLE_PASSWORD", rolePassword.toUtf8());
    const QByteArray connection = QStringLiteral("SERVER NAME=sqlite:%1\nUSER NAME=BENCH\nPASSWORD=%2\n"
                                                 "DEFAULT COMPANY=1\n")
                                      .arg(path, password)
                                      .toUtf8();
    r10::frame::ModuleState module;
    module.DBSyncXE(connection.constData());
    r10::db::Connection& db = r10::data::TGlobal_Library::mainConnection();

    Times report;
    Times floor;
    double before = 0.0;
    {
        r10::lookup::TF_PesquisaGlobal7Report pesquisa(&db);
        r10::ph::TF_RMapaRegistroPHV6 window(db, pesquisa);
        window.show();
        window.setDataAbate(options.start);
        floor = previewOneReadyPage(window);
        resetPeakMemory();
        before = residentMiB("VmRSS");
        const Clock clock;
        watchPreview(window, clock, report);
        window.B_Visualiza->performClick();
    }
    const double peak = residentMiB("VmHWM");
    module.LibExit();

    std::printf("demo day: %d animals over both companies, %d chambers a line; line 1: %d pages\n",
                animalsPerDay, chambers, report.pages);
    std::printf("page 1 shown after %s\n", qPrintable(report.firstPage));
    std::printf("all pages after %s\n", qPrintable(report.lastPage));
    std::printf("floor: one ready page shown after %s (the window alone)\n", qPrintable(floor.firstPage));
    std::printf("peak memory: %.0f MiB (%.0f MiB resident at the click, the window and the connection)\n",
                peak, before);
    return report.pages > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bool animalsOk = true;
    bool chambersOk = true;
    const int animals = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&animalsOk) : 32000;
    const int chambers = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt(&chambersOk) : 20;
    if (!animalsOk || !chambersOk || animals < 1 || argc > 3) {
        std::fprintf(stderr, "usage: r10_bench_preview [animals-per-day > 0 [chambers >= 6]]\n");
        return 2;
    }
    try {
        return run(animals, chambers);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "r10_bench_preview: %s\n", error.what());
        return 1;
    }
}
