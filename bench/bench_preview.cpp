// How soon the preview of the pH register shows page 1, and when it has built the last one:
//   r10_bench_preview [animals-per-day [chambers [runs]]]   defaults 32000, 20 and 1
// It builds a demo day in a temporary embedded host database, connects through DBSyncXE as the host
// would, opens the real filter window offscreen for line 1 and the day, and clicks Visualiza. It
// prints, for each run (each a click), the time from the click to the end of the viewer's first
// paint of page 1 and to the last page built, beside a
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

// Notes when a report viewer first draws a page: at the end of its first paint with a page to draw.
class FirstPaint : public QObject {
public:
    FirstPaint(const Clock& clock, Times& times)
        : m_clock(clock)
        , m_times(times) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !m_times.firstPage.isEmpty() || m_painting)
            return false;
        auto* viewer = qobject_cast<r10::forms::ReportViewer*>(watched->parent());
        if (!viewer || viewer->viewport() != watched || viewer->pageCount() == 0)
            return false;
        m_painting = true;
        watched->event(event); // QObject::event: the viewport paints page 1 now
        m_painting = false;
        m_times.firstPage = m_clock.now();
        return true;
    }

private:
    const Clock& m_clock;
    Times& m_times;
    bool m_painting = false;
};

// Runs once the preview that `open` shows is up: notes page 1 drawn and waits, turn by turn, for
// the last page built, then closes it.
void watchPreview(QWidget& owner, const Clock& clock, Times& times) {
    auto* firstPaint = new FirstPaint(clock, times);
    qApp->installEventFilter(firstPaint);
    auto* poll = new QTimer(&owner);
    QObject::connect(poll, &QTimer::timeout, &owner, [&owner, &times, &clock, poll, firstPaint] {
        auto* preview = owner.findChild<r10::forms::TCF_Preview7*>();
        if (!preview || !preview->isVisible())
            return;
        if (!times.firstPage.isEmpty() && !preview->generating()) {
            times.lastPage = clock.now();
            times.pages = preview->ppViewer1->pageCount();
            poll->deleteLater();
            delete firstPaint;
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

int run(int animalsPerDay, int chambers, int runs) {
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

    std::printf("demo day: %d animals over both companies, %d chambers a line\n", animalsPerDay, chambers);
    Times report;
    Times floor;
    double before = 0.0;
    double peak = 0.0;
    {
        r10::lookup::TF_PesquisaGlobal7Report pesquisa(&db);
        r10::ph::TF_RMapaRegistroPHV6 window(db, pesquisa);
        window.show();
        window.setDataAbate(options.start);
        floor = previewOneReadyPage(window);
        std::printf("floor: one ready page shown after %s (the window alone)\n", qPrintable(floor.firstPage));
        for (int i = 0; i < runs; ++i) {
            report = Times();
            resetPeakMemory();
            before = residentMiB("VmRSS");
            const Clock clock;
            watchPreview(window, clock, report);
            window.B_Visualiza->performClick();
            peak = residentMiB("VmHWM");
            std::printf(
                "run %d: page 1 shown after %s, all %d pages after %s, peak memory %.0f MiB (%.0f MiB "
                "resident at the click, the window and the connection)\n",
                i + 1, qPrintable(report.firstPage), report.pages, qPrintable(report.lastPage), peak, before);
            std::fflush(stdout);
        }
    }
    module.LibExit();
    return report.pages > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bool animalsOk = true;
    bool chambersOk = true;
    bool runsOk = true;
    const int animals = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&animalsOk) : 32000;
    const int chambers = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt(&chambersOk) : 20;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt(&runsOk) : 1;
    if (!animalsOk || !chambersOk || !runsOk || animals < 1 || runs < 1 || argc > 4) {
        std::fprintf(stderr, "usage: r10_bench_preview [animals-per-day > 0 [chambers >= 6 [runs > 0]]]\n");
        return 2;
    }
    try {
        return run(animals, chambers, runs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "r10_bench_preview: %s\n", error.what());
        return 1;
    }
}
