// r10ph report --print through a real CUPS queue: a private cupsd started for this test (its own
// configuration, spool and socket), a cups-pdf queue on it, and the demo report printed there. The
// PDF that cups-pdf writes is compared with the report's own PDF export: page count, page size and
// orientation. The refusals (unknown printer, no printer at all, no default, pages beyond the
// report) are checked on the same server.

#include "support/Program.h"
#include "support/TestDatabase.h"
#include <QDateTime>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The expected messages in refused_data spell this queue name out, so renaming the queue means
// changing those texts too.
const QString Queue = QStringLiteral("R10PDF");
const QString RolePassword = QStringLiteral("senha-da-role-de-teste");
// Reaches r10ph in two ways, through R10_USER_PASSWORD in environment() and in the connection file
// written by initTestCase; sharing one constant keeps the two equal.
const QString UserPassword = QStringLiteral("senha-do-inspetor");

using Run = r10::test::ProgramRun;

Run execute(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment = {}) {
    return r10::test::runProgram(program, arguments, environment);
}

// The pages of a PDF as grey images at 20 dpi, enough to see where the content lies on the paper.
QList<QImage> pageImages(const QString& pdf, const QString& folder) {
    const QString prefix = folder + QStringLiteral("/page");
    // One folder serves the export and the printed file in turn. Without this sweep, pages left by
    // a longer document would be counted with those of a shorter one.
    for (const QFileInfo& old : QDir(folder).entryInfoList({QStringLiteral("page-*.pgm")}))
        QFile::remove(old.filePath());
    execute(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("20"), pdf, prefix});
    // pdftoppm pads page numbers with zeros to one width (page-01 to page-12), so sorting by name
    // gives page order. A failed conversion leaves no files and hence an empty list, which the
    // callers' page counts catch.
    QList<QImage> images;
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name))
        images << QImage(file.filePath()).convertToFormat(QImage::Format_Grayscale8);
    return images;
}

// Mean difference of two grey images of one size, 0 (same) to 255.
double difference(const QImage& a, const QImage& b) {
    // The greatest possible difference stands for "not comparable", and it also keeps the loops
    // below from reading past the smaller image.
    if (a.size() != b.size())
        return 255;
    qint64 sum = 0;
    // Rows are fetched one by one because QImage aligns each to 4 bytes: a row of 234 grey pixels
    // takes 236. Both images must be Format_Grayscale8, one byte per pixel, as pageImages returns
    // them.
    for (int y = 0; y < a.height(); ++y) {
        const uchar* lineA = a.constScanLine(y);
        const uchar* lineB = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(int(lineA[x]) - int(lineB[x]));
    }
    // Two pixels of 0 and 255 against 0 and 155 give 100 / 2 = 50. The images must not be empty,
    // since the pixel count is the divisor.
    return double(sum) / (double(a.width()) * a.height());
}

// Files of a folder with their modification times.
QHash<QString, QDateTime> filesOf(const QString& folder) {
    QHash<QString, QDateTime> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        files.insert(file.fileName(), file.lastModified());
    return files;
}

} // namespace

// initTestCase builds what the tests share: the private server, its queue, the demo database and
// the connection file. Each test then runs r10ph through report() and looks at the server through
// cups(). Qt Test runs cleanupTestCase even after initTestCase skips or fails, so cleanup can't
// assume a running server.
class tst_R10phPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printsThePagesOfThePdf_data();
    void printsThePagesOfThePdf();
    void refused_data();
    void refused();

private:
    // Usable only once initTestCase has created m_dir. The same path is cupsd's Listen address,
    // the -h argument of the CUPS tools and CUPS_SERVER for r10ph; CUPS takes an absolute path as
    // a local socket.
    QString socket() const { return m_dir->filePath(QStringLiteral("cups.sock")); }
    QProcessEnvironment environment(const QString& server) const;
    Run cups(const QString& program, const QStringList& arguments) const;
    Run report(const QStringList& output, const QString& server) const;
    QStringList completedJobs() const;

    // Declared before m_cupsd so that it is destroyed after it: the server process is gone before
    // its folder is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_cupsd;
    QString m_connection;
    QString m_spoolOut; // where cups-pdf writes the jobs of this user
};

// Starts from the test's own environment and overrides what must be fixed. The server is a
// parameter so that refused() can name a socket nobody listens on; offscreen lets r10ph run
// without a window system.
QProcessEnvironment tst_R10phPrint::environment(const QString& server) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), server);
    environment.insert(QStringLiteral("R10_ROLE_PASSWORD"), RolePassword);
    environment.insert(QStringLiteral("R10_USER_PASSWORD"), UserPassword);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// -h comes first because the CUPS tools act on their options in the order they read them; an
// option placed before it would address the machine's own server.
Run tst_R10phPrint::cups(const QString& program, const QStringList& arguments) const {
    return execute(program, QStringList{QStringLiteral("-h"), socket()} + arguments);
}

void tst_R10phPrint::initTestCase() {
    if (geteuid() != 0)
        QSKIP(
            "cupsd runs the cups-pdf backend (mode 0700) only when it runs as root; run the tests as root.");
    for (const char* program : {"/usr/sbin/cupsd", "/usr/lib/cups/backend/cups-pdf"})
        QVERIFY2(QFileInfo::exists(QString::fromUtf8(program)),
                 "cups and printer-driver-cups-pdf are missing: run scripts/setup.sh");

    const QString base = qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath());
    // QTemporaryDir doesn't create missing parent folders. Keep the base path short: the socket
    // lives below it, and Linux limits a socket path to about 108 bytes.
    QDir().mkpath(base);
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/cups-XXXXXX"));
    QVERIFY(m_dir->isValid());
    // cupsd drops to the user lp for its filters: they need to reach the folders and write tmp.
    QVERIFY(chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    for (const char* folder : {"spool", "cache", "state", "log", "tmp", "ppd"})
        QVERIFY(QDir(m_dir->path()).mkdir(QString::fromUtf8(folder)));
    // Writable by everyone because the filters run as lp while the folder belongs to root; the
    // sticky bit keeps users from deleting each other's files.
    QVERIFY(chmod(QFile::encodeName(m_dir->filePath(QStringLiteral("tmp"))).constData(), 01777) == 0);
    const QString root = m_dir->path();
    // State, spool, cache and logs all lie under the temporary folder, apart from those of an
    // installed CUPS; only its programs and data files are shared. The single Listen line opens
    // the local socket and no network port.
    const QList<QPair<QString, QString>> files = {
        {QStringLiteral("cupsd.conf"),
         QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
             .arg(socket())},
        {QStringLiteral("cups-files.conf"),
         QStringLiteral(
             "ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\nTempDir %1/tmp\n"
             "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
             "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nUser lp\nGroup lp\nSystemGroup root\n")
             .arg(root)},
    };
    // Each QFile closes at the end of its pass, which flushes the text to disk before cupsd is
    // started to read it.
    for (const auto& [name, text] : files) {
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(text.toUtf8()) == text.toUtf8().size());
    }

    m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    // -f keeps cupsd in the foreground, so m_cupsd stays the server process itself and
    // cleanupTestCase can end it. Detached, it would outlive the test.
    m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), m_dir->filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), m_dir->filePath(QStringLiteral("cups-files.conf"))});
    QVERIFY(m_cupsd.waitForStarted());
    // The scheduler answers once it has read its configuration and opened the socket.
    QTRY_VERIFY_WITH_TIMEOUT(cups(QStringLiteral("lpstat"), {QStringLiteral("-r")}).exitCode == 0, 60000);
    // After -p, -E enables the queue and lets it accept jobs; placed before it, the option would
    // ask for encryption instead. No default printer is set, which the "no default printer" row of
    // refused_data relies on.
    const Run added = cups(QStringLiteral("lpadmin"),
                           {QStringLiteral("-p"), Queue, QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                            QStringLiteral("-P"), QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"),
                            QStringLiteral("-E")});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));

    // cups-pdf writes into the PDF folder of the job's user (its configuration's default).
    m_spoolOut = QString::fromLocal8Bit(getpwuid(geteuid())->pw_dir) + QStringLiteral("/PDF");

    // The demo database, a small day of it, and a user to connect with.
    const QString db = m_dir->filePath(QStringLiteral("host.db"));
    const QProcessEnvironment env = environment(socket());
    // The day must be large enough for a report of at least three pages, since
    // printsThePagesOfThePdf asks for pages 2-3 and 3.
    Run run = execute(QStringLiteral(R10PH_PATH),
                      {QStringLiteral("db"), QStringLiteral("demo"), db, QStringLiteral("--days=1"),
                       QStringLiteral("--animals-per-day=60")},
                      env);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Comes after the demo step, which makes the database the user is added to. The companies must
    // include 1, the DEFAULT COMPANY of the connection file.
    run = execute(QStringLiteral(R10PH_PATH),
                  {QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("add"), db,
                   QStringLiteral("--user"), QStringLiteral("INSPETOR"), QStringLiteral("--companies"),
                   QStringLiteral("1,2")},
                  env);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    m_connection = m_dir->filePath(QStringLiteral("connection.txt"));
    QVERIFY(r10::test::writeConnectionFile(
        m_connection,
        QStringLiteral("SERVER NAME=sqlite:%1\nUSER NAME=INSPETOR\nPASSWORD=%2\nDEFAULT COMPANY=1\n")
            .arg(db, UserPassword)
            .toUtf8()));
}

void tst_R10phPrint::cleanupTestCase() {
    // False when initTestCase stopped before starting cupsd. Otherwise the server gets 30 seconds
    // to shut down in order before it is killed.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(30000))
            m_cupsd.kill();
    }
}

// The line and date are the same on every call, so the PDF export and the printed job show the
// same report and can be compared page by page.
Run tst_R10phPrint::report(const QStringList& output, const QString& server) const {
    return execute(QStringLiteral(R10PH_PATH),
                   QStringList{QStringLiteral("report"), QStringLiteral("--connection"), m_connection,
                               QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                               QStringLiteral("07/12/2026")} +
                       output,
                   environment(server));
}

// One entry per finished job. Skipping empty parts matters with no jobs: splitting empty output
// would otherwise give one empty entry and a count of 1. Jobs of earlier rows stay listed, so
// callers compare counts taken before and after.
QStringList tst_R10phPrint::completedJobs() const {
    return cups(QStringLiteral("lpstat"),
                {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), Queue})
        .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_R10phPrint::printsThePagesOfThePdf_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("first"); // pages of the PDF export expected on paper, 1-based
    QTest::addColumn<int>("last");  // 0: the last page
    QTest::addColumn<int>("copies");
    QTest::newRow("whole report") << QStringList{} << 1 << 0 << 1;
    QTest::newRow("two pages, two copies") << QStringList{QStringLiteral("--pages"), QStringLiteral("2-3"),
                                                          QStringLiteral("--copies"), QStringLiteral("2")}
                                           << 2 << 3 << 2;
    QTest::newRow("a single page") << QStringList{QStringLiteral("--pages"), QStringLiteral("3")} << 3 << 3
                                   << 1;
    // A range that starts inside the report is cut at its last page; one that starts beyond it is
    // refused, as the "pages beyond the report" row of refused_data checks.
    QTest::newRow("from a page to beyond the end")
        << QStringList{QStringLiteral("--pages=2-999")} << 2 << 0 << 1;
}

void tst_R10phPrint::printsThePagesOfThePdf() {
    QFETCH(QStringList, options);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, copies);
    const QString exported = m_dir->filePath(QStringLiteral("export.pdf"));
    const Run pdf = report({QStringLiteral("--pdf"), exported}, socket());
    QVERIFY2(pdf.exitCode == 0, qPrintable(pdf.err));
    QList<QImage> pages = pageImages(exported, m_dir->path());
    // The data rows reach up to page 3; with fewer pages the expected range below would come out
    // short.
    QVERIFY(pages.size() >= 3);
    for (const QImage& page : pages)
        QVERIFY(page.width() > page.height()); // the report is A4 landscape
    // Turns the 1-based range into a position and a length: 2 to 3 becomes mid(1, 2), and a last
    // of 0 becomes -1, which mid() reads as "to the end".
    pages = pages.mid(first - 1, last == 0 ? -1 : last - first + 1);

    // Both snapshots must be taken before printing, as the new file and the new job are found only
    // by comparing with them.
    const QHash<QString, QDateTime> before = filesOf(m_spoolOut);
    const int jobsBefore = int(completedJobs().size());
    const Run printed = report(
        QStringList{QStringLiteral("--print"), QStringLiteral("--printer"), Queue} + options, socket());
    QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
    // The message counts the pages of the range, not the sheets: pages 2-3 in two copies are still
    // announced as "2 páginas".
    QCOMPARE(printed.out,
             QStringLiteral("Enviado para a impressora %1 (%2)\n")
                 .arg(Queue, pages.size() == 1 ? QStringLiteral("1 página")
                                               : QStringLiteral("%1 páginas").arg(pages.size())));
    // The one line the generation step leaves when standard error is no terminal.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d+ páginas? geradas?\\.\n$")).match(printed.err).hasMatch(),
        qPrintable(printed.err));

    // Printing goes on in the server after the job is handed over, so the output file can be
    // looked for only once the job is listed as completed.
    QTRY_VERIFY_WITH_TIMEOUT(completedJobs().size() > jobsBefore, 120000);
    QStringList written;
    const QHash<QString, QDateTime> after = filesOf(m_spoolOut);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // A name missing from the first snapshot yields an invalid date, which differs from any
        // real one; so new files and overwritten ones are both found.
        if (before.value(it.key()) != it.value())
            written << it.key();
    }
    QCOMPARE(written.size(), 1);
    // The job's name is the report's title (CUPS-PDF names the file after it, in ASCII).
    QVERIFY2(written.first().startsWith(QStringLiteral("Registro_de_pH_em_Meias_Carca")),
             qPrintable(written.first()));
    const QString paper = QDir(m_spoolOut).filePath(written.first());
    // Replaces the page files of the export in the same folder, which is harmless because those
    // pages are already in memory. For the same reason the printed PDF can be deleted right after.
    const QList<QImage> sheets = pageImages(paper, m_dir->path());
    QFile::remove(paper);

    // Each copy holds the range; each sheet is A4 paper, portrait, with the landscape page turned
    // a quarter onto it, whole.
    QCOMPARE(sheets.size(), pages.size() * copies);
    for (int i = 0; i < sheets.size(); ++i) {
        const QImage& sheet = sheets.at(i);
        // Copies are expected collated: pages 2-3 twice come out as 2, 3, 2, 3, so sheet index 2
        // is compared with page index 0 again.
        const QImage& page = pages.at(i % pages.size());
        QCOMPARE(sheet.size(), page.size().transposed());
        // Either direction of the quarter turn is accepted; the closer one counts.
        const double turned = std::min(difference(sheet, page.transformed(QTransform().rotate(90))),
                                       difference(sheet, page.transformed(QTransform().rotate(-90))));
        // A mostly white page is close to empty paper too, so a low difference alone proves
        // little. If blank paper differs from the page by 12, the sheet must stay below 6, not
        // just below 10. The direction of the turn doesn't matter against plain white.
        QImage blank(sheet.size(), QImage::Format_Grayscale8);
        blank.fill(Qt::white);
        QVERIFY2(turned < 10 && turned * 2 < difference(blank, page.transformed(QTransform().rotate(90))),
                 qPrintable(QStringLiteral("sheet %1 differs from its page by %2").arg(i + 1).arg(turned)));
    }
}

void tst_R10phPrint::refused_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("server"); // false: a CUPS server that does not exist
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown printer") << QStringList{QStringLiteral("--printer"), QStringLiteral("NAOEXISTE")}
                                     << true
                                     << QStringLiteral(
                                            "Erro: Impressora não encontrada: \"NAOEXISTE\". Impressoras "
                                            "disponíveis: R10PDF.\n");
    QTest::newRow("no default printer")
        << QStringList{} << true
        << QStringLiteral("Erro: Não há impressora padrão; escolha uma destas: R10PDF.\n");
    // The expected text stops before the page count, which depends on the demo data; refused()
    // compares only the beginning of the message.
    QTest::newRow("pages beyond the report")
        << QStringList{QStringLiteral("--printer"), Queue, QStringLiteral("--pages"),
                       QStringLiteral("900-901")}
        << true << QStringLiteral("Erro: O relatório tem ");
    QTest::newRow("no printer at all")
        << QStringList{} << false << QStringLiteral("Erro: Nenhuma impressora configurada neste computador.");
}

void tst_R10phPrint::refused() {
    QFETCH(QStringList, options);
    QFETCH(bool, server);
    QFETCH(QString, message);
    const int jobsBefore = int(completedJobs().size());
    const Run run = report(QStringList{QStringLiteral("--print")} + options,
                           server ? socket() : m_dir->filePath(QStringLiteral("no-server.sock")));
    QCOMPARE(run.exitCode, 1);
    // After the line the generation step may leave.
    const QString error =
        run.err.section(QRegularExpression(QStringLiteral("^\\d+ páginas? geradas?\\.\n")), -1);
    // With the generation line present, error is what follows it; without it, section() finds no
    // separator and returns the whole text.
    QVERIFY2(error.startsWith(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    // Asked of the private server even when the run was pointed elsewhere. Completed and waiting
    // jobs are listed separately, so both lists are needed to show that nothing was sent.
    QCOMPARE(completedJobs().size(), jobsBefore);
    QCOMPARE(cups(QStringLiteral("lpstat"), {QStringLiteral("-o"), Queue}).out, QString()); // nothing queued
}

// A QCoreApplication is enough, since QImage needs no window system; the test itself therefore
// runs without a screen.
QTEST_GUILESS_MAIN(tst_R10phPrint)
#include "tst_r10ph_print.moc"
