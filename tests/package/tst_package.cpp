// The Debian packages as CPack builds them from this build tree: what r10 and r10-dbg hold
// (dpkg-deb --contents), what r10 declares (dpkg-deb -f, its control files), what lintian finds, the
// library inside r10 (its SONAME, stripped, with a link to its debug information), that no package
// is written without its computed dependencies, and r10 installed with apt into a clean Debian 12
// root made here with debootstrap, where the programs and a C host run.

#include "support/Program.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = r10::test::ProgramRun;
using r10::test::runProgram;

// The paths of dpkg-deb --contents, without the leading "." ("/usr/bin/r10ph", symbolic links as
// "/usr/lib/libr10.so.0 -> libr10.so.0.1").
QStringList contents(const QString& deb) {
    // Takes the part of each listing line from its " ./" on. A file line such as "-rwxr-xr-x
    // root/root 1234 2026-01-01 00:00 ./usr/bin/r10ph" gives at + 2 as the index of the slash, so
    // "/usr/bin/r10ph" is kept. Folders end in a slash and are left out. The exit code is not
    // looked at here: when dpkg-deb prints no listing the result is an empty list, which
    // verifyContains then reports as missing paths.
    QStringList paths;
    const Run listing = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    for (const QString& line : listing.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(QStringLiteral(" ./"));
        if (at >= 0 && !line.endsWith(QLatin1Char('/')))
            paths << line.mid(at + 2);
    }
    return paths;
}

// QVERIFY2 returns from this helper, not from the test that calls it: the failure is recorded and
// the caller goes on with its next statement. The first missing path ends the loop, and its
// message carries the whole listing.
void verifyContains(const QStringList& paths, const QStringList& expected) {
    for (const QString& path : expected)
        QVERIFY2(paths.contains(path),
                 qPrintable(path + QStringLiteral(" not in:\n") + paths.join(QLatin1Char('\n'))));
}

// With a single field name dpkg-deb prints the bare value, with no "Name:" before it, so callers
// can compare the result directly. Trimming removes the final newline but keeps those inside a
// field of several lines, which the check of Description counts.
QString field(const QString& deb, const QString& name) {
    return runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, name}).out.trimmed();
}

// The two texts go into one arg() call because it replaces both places in a single pass. With two
// chained calls, a "%3" that happened to stand in the standard output would be taken for the place
// of the error text.
QString runText(const Run& run) {
    return QStringLiteral("exit %1\n%2\n%3").arg(run.exitCode).arg(run.out, run.err);
}

// The package names of a relationship field ("a, b (>= 1) | c" gives a, b, c).
QStringList packageNames(const QString& relations) {
    // Splitting at commas and bars treats alternatives like any other package. Of each piece the
    // text before the first space is kept, which drops a version, and then the text before a
    // colon, which drops an architecture: " libc6:any (>= 2.36)" becomes "libc6:any" and then
    // "libc6". An empty field gives an empty list, so a loop over it does nothing.
    QStringList names;
    static const QRegularExpression separator(QStringLiteral("[,|]"));
    for (const QString& relation : relations.split(separator, Qt::SkipEmptyParts))
        names << relation.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
    return names;
}

// A Debian 12 system in a folder: made by debootstrap from the Debian mirror, with nothing of the
// build tree in it. Commands run in it as its root user, in a mount namespace of their own whose
// /proc goes away with them, with a plain environment.
class CleanRoot {
public:
    explicit CleanRoot(const QString& path)
        : m_path(path) {}

    const QString& path() const { return m_path; }
    QString filePath(const QString& inside) const { return m_path + inside; }

    // Has to succeed before run() is of any use, since run() mounts and changes root into the tree
    // written here. It needs root rights and a mirror it can reach; R10_DEBIAN_MIRROR replaces the
    // public one, for instance with a local copy.
    Run make() const {
        const QString mirror =
            qEnvironmentVariable("R10_DEBIAN_MIRROR", QStringLiteral("http://deb.debian.org/debian"));
        return runProgram(QStringLiteral("debootstrap"),
                          {QStringLiteral("--variant=minbase"), QStringLiteral("bookworm"), m_path, mirror});
    }

    // The first argument after the sh -c script becomes $0, so the folder is "$0" and "$@" holds
    // the rest unsplit, whatever spaces it contains. env -i starts from nothing, takes the leading
    // NAME=value words as variables and runs the first word without "=" as the command. Entries of
    // environment therefore need that form, and one that repeats a plain name wins because it
    // comes later. A failed mount stops at &&, so the command does not run and the exit code is
    // not 0.
    Run run(const QStringList& command, const QStringList& environment = {}) const {
        const QStringList plain = {QStringLiteral("PATH=/usr/sbin:/usr/bin:/sbin:/bin"),
                                   QStringLiteral("HOME=/root"), QStringLiteral("LANG=C.UTF-8"),
                                   QStringLiteral("DEBIAN_FRONTEND=noninteractive")};
        return runProgram(
            QStringLiteral("unshare"),
            QStringList{QStringLiteral("--mount"), QStringLiteral("--fork"), QStringLiteral("sh"),
                        QStringLiteral("-c"),
                        QStringLiteral("mount -t proc proc \"$0/proc\" && exec chroot \"$0\" env -i \"$@\""),
                        m_path} +
                plain + environment + command);
    }

private:
    QString m_path;
};

} // namespace

// Qt Test runs initTestCase first and then the other slots in the order declared. They share the
// two packages built there, and those that write files use names of their own inside m_folder
// ("control", "root", "tools", "without-shlibdeps", "debian12"), so no test depends on what
// another one left. A new test that writes should choose a new name too.
class tst_Package : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void runtimePackage();
    void runtimeControlFiles();
    void debugPackage();
    void lintianFindsNoError();
    void libraryIsStrippedWithItsSoname();
    void noPackageWithoutComputedDependencies();
    void installsAndRunsInCleanRoot();

private:
    // The parent folder can be moved with R10_TEST_TMP, which helps when the system's temporary
    // folder is too small for a whole Debian root. QTemporaryDir replaces the X's with a unique
    // ending and removes the folder with everything in it when the test object is destroyed.
    QTemporaryDir m_folder{qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath()) +
                           QStringLiteral("/package-XXXXXX")};
    // Full paths of the two packages, set at the end of initTestCase. When that slot fails Qt Test
    // does not run the others, so they can rely on both being set.
    QString m_runtime;
    QString m_debug;
};

void tst_Package::initTestCase() {
    QVERIFY(m_folder.isValid());
    // -B sends the packages to the temporary folder instead of the build tree, so packages left
    // there by an earlier run cannot be picked up.
    const Run cpack =
        runProgram(QStringLiteral(R10_CPACK),
                   {QStringLiteral("--config"), QStringLiteral(R10_CPACK_CONFIG), QStringLiteral("-G"),
                    QStringLiteral("DEB"), QStringLiteral("-B"), m_folder.path()});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
    const QDir folder(m_folder.path());
    // The underscore after the name keeps the patterns apart: "r10_*.deb" does not match a file
    // that starts with "r10-dbg_". The sizes are compared before constFirst(), which must not be
    // called on an empty list.
    const QStringList runtime = folder.entryList({QStringLiteral("r10_*.deb")});
    const QStringList debug = folder.entryList({QStringLiteral("r10-dbg_*.deb")});
    QCOMPARE(runtime.size(), 1);
    QCOMPARE(debug.size(), 1);
    m_runtime = folder.filePath(runtime.constFirst());
    m_debug = folder.filePath(debug.constFirst());
}

void tst_Package::runtimePackage() {
    const QStringList paths = contents(m_runtime);
    verifyContains(
        paths,
        {QStringLiteral("/usr/lib/libr10.so.0.1"), QStringLiteral("/usr/lib/libr10.so.0 -> libr10.so.0.1"),
         QStringLiteral("/usr/lib/libr10.so -> libr10.so.0"), QStringLiteral("/usr/bin/r10ph"),
         QStringLiteral("/usr/bin/r10host"), QStringLiteral("/usr/include/r10/Exports.h"),
         QStringLiteral("/usr/share/doc/r10/README.md"), QStringLiteral("/usr/share/doc/r10/architecture.md"),
         QStringLiteral("/usr/share/doc/r10/copyright"), QStringLiteral("/usr/share/doc/r10/changelog.gz")});
    // Files with debug information belong in r10-dbg alone; debugPackage checks that they are
    // there.
    QVERIFY(paths.filter(QStringLiteral(".debug")).isEmpty());

    QCOMPARE(field(m_runtime, QStringLiteral("Package")), QStringLiteral("r10"));
    // From the binaries (dpkg-shlibdeps), and what no binary links but the programs load: the SQLite
    // driver and platform plugins of Qt, the report's fonts, Qt's Portuguese texts.
    const QStringList depends = packageNames(field(m_runtime, QStringLiteral("Depends")));
    // Only the names are compared, not the versions, and further dependencies are allowed. A
    // library that is loaded at run time leaves no trace in the binaries, so dropping it from the
    // package's settings would go unnoticed without this list.
    for (const QString& dependency :
         {QStringLiteral("libc6"), QStringLiteral("libqt6widgets6"), QStringLiteral("libqt6printsupport6"),
          QStringLiteral("libqt6sql6"), QStringLiteral("libxlsxwriter4"), QStringLiteral("libsqlite3-0"),
          QStringLiteral("libsodium23"), QStringLiteral("libqt6sql6-sqlite"),
          QStringLiteral("qt6-qpa-plugins"), QStringLiteral("fonts-liberation2"),
          QStringLiteral("qt6-translations-l10n")})
        QVERIFY2(depends.contains(dependency),
                 qPrintable(dependency + QStringLiteral(" not in ") + depends.join(QLatin1Char(' '))));
    // A summary line and a description below it.
    const QString description = field(m_runtime, QStringLiteral("Description"));
    // Three newlines in the trimmed field mean at least four lines: the summary and three lines of
    // description.
    QVERIFY2(description.count(QLatin1Char('\n')) >= 3, qPrintable(description));
    QVERIFY(!field(m_runtime, QStringLiteral("Maintainer")).contains(QStringLiteral("localhost")));
}

void tst_Package::runtimeControlFiles() {
    const QString control = m_folder.filePath(QStringLiteral("control"));
    // Unpacks the control files into a folder, where shlibs and triggers can be read as plain
    // files.
    QCOMPARE(
        runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--control"), m_runtime, control}).exitCode,
        0);
    QFile shlibs(control + QStringLiteral("/shlibs"));
    QVERIFY2(shlibs.open(QIODevice::ReadOnly), "no shlibs file");
    // The fields are the library's name, the version in its SONAME and the dependency that
    // packages linking to it get: libr10.so.0 gives "libr10 0". They have to change together with
    // the SONAME that libraryIsStrippedWithItsSoname expects.
    QCOMPARE(shlibs.readAll().trimmed(), QByteArray("libr10 0 r10 (>= " R10_VERSION ")"));
    QFile triggers(control + QStringLiteral("/triggers"));
    QVERIFY2(triggers.open(QIODevice::ReadOnly), "no triggers file");
    // This trigger makes dpkg run ldconfig when r10 is installed. The C host in
    // installsAndRunsInCleanRoot needs it, as it asks for the library by SONAME without a path.
    QCOMPARE(triggers.readAll().trimmed(), QByteArray("activate-noawait ldconfig"));
}

void tst_Package::debugPackage() {
    const QStringList paths = contents(m_debug);
    // Where gdb looks for the file a binary's .gnu_debuglink names: /usr/lib/debug, then the folder.
    verifyContains(paths, {QStringLiteral("/usr/lib/debug/usr/lib/libr10.so.0.1.debug"),
                           QStringLiteral("/usr/lib/debug/usr/bin/r10ph.debug"),
                           QStringLiteral("/usr/lib/debug/usr/bin/r10host.debug"),
                           QStringLiteral("/usr/share/doc/r10-dbg/copyright"),
                           QStringLiteral("/usr/share/doc/r10-dbg/changelog.gz")});
    // The dependency has to be on the same version, since gdb compares a checksum stored in
    // .gnu_debuglink with the debug file and refuses one from another build.
    QCOMPARE(field(m_debug, QStringLiteral("Depends")), QStringLiteral("r10 (= " R10_VERSION ")"));
}

void tst_Package::lintianFindsNoError() {
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        QFAIL("lintian is not installed (scripts/setup.sh installs it)");
    const Run lintian = runProgram(QStringLiteral("lintian"), {m_runtime, m_debug});
    // MultilineOption lets ^ match at the start of each line; without it only an error on the
    // first line of the output would be found.
    static const QRegularExpression error(QStringLiteral("^E: .*$"), QRegularExpression::MultilineOption);
    QVERIFY2(!lintian.out.contains(error), qPrintable(lintian.out + lintian.err));
    // Catches a run that failed without printing an "E:" line, for example because lintian could
    // not read a package.
    QVERIFY2(lintian.exitCode == 0, qPrintable(runText(lintian)));
}

void tst_Package::libraryIsStrippedWithItsSoname() {
    const QString root = m_folder.filePath(QStringLiteral("root"));
    // Unpacks the files without installing them: no dependency is needed and no maintainer script
    // or trigger runs.
    QCOMPARE(runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_runtime, root}).exitCode, 0);
    const QString library = root + QStringLiteral("/usr/lib/libr10.so.0.1");
    const Run dynamic = runProgram(QStringLiteral("readelf"), {QStringLiteral("-d"), library});
    QVERIFY2(dynamic.out.contains(QStringLiteral("Library soname: [libr10.so.0]")), qPrintable(dynamic.out));
    const Run sections =
        runProgram(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), library});
    // Two halves of one rule: the debug sections are gone from the library, and the link that
    // leads gdb to the separate file is still there. Stripping alone would pass the second check
    // and fail this one.
    QVERIFY(sections.out.contains(QStringLiteral(".gnu_debuglink")));
    QVERIFY2(!sections.out.contains(QStringLiteral(".debug_info")), qPrintable(sections.out));
    // Only the four exports stay visible.
    const Run symbols =
        runProgram(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), library});
    QVERIFY(symbols.out.contains(QStringLiteral(" T DBSyncXE")));
}

void tst_Package::noPackageWithoutComputedDependencies() {
    // A system without dpkg-dev: CPack's search finds the tools it needs and no dpkg-shlibdeps.
    const QString tools = m_folder.filePath(QStringLiteral("tools"));
    QVERIFY(QDir().mkpath(tools));
    // The links are made while this process still has its full PATH, so findExecutable can see the
    // real programs. A tool that is not installed gives an empty path, for which no link can be
    // made, and the test stops here rather than failing later for another reason.
    for (const QString& tool : {QStringLiteral("file"), QStringLiteral("readelf")})
        QVERIFY(QFile::link(QStandardPaths::findExecutable(tool), tools + QLatin1Char('/') + tool));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), tools);
    const QString output = m_folder.filePath(QStringLiteral("without-shlibdeps"));
    // PATH alone is not enough, because CMake's find_program also looks in the system folders.
    // CMAKE_IGNORE_PATH takes those out of the search, which leaves the folder with the two links.
    const Run cpack = runProgram(
        QStringLiteral(R10_CPACK),
        {QStringLiteral("--config"), QStringLiteral(R10_CPACK_CONFIG), QStringLiteral("-G"),
         QStringLiteral("DEB"), QStringLiteral("-B"), output, QStringLiteral("-D"),
         QStringLiteral("CMAKE_IGNORE_PATH=/usr/bin;/bin;/usr/sbin;/sbin;/usr/local/bin;/usr/local/sbin")},
        environment);
    // All three checks count: CPack has to fail, for this reason and no other, and without leaving
    // a package behind. The output folder is separate from the one initTestCase filled, whose
    // packages would otherwise be found here.
    QVERIFY2(cpack.exitCode != 0, qPrintable(runText(cpack)));
    QVERIFY2(cpack.err.contains(QStringLiteral("dpkg-shlibdeps was not found")), qPrintable(runText(cpack)));
    QVERIFY(QDir(output).entryList({QStringLiteral("*.deb")}).isEmpty());
}

void tst_Package::installsAndRunsInCleanRoot() {
    // Lacking root rights skips the test, while a missing debootstrap fails it: the first depends
    // on who runs the test, the second on a setup that is incomplete.
    if (runProgram(QStringLiteral("id"), {QStringLiteral("-u")}).out.trimmed() != QStringLiteral("0"))
        QSKIP("making a Debian root with debootstrap needs root (CI runs as root)");
    if (QStandardPaths::findExecutable(QStringLiteral("debootstrap")).isEmpty())
        QFAIL("debootstrap is not installed (scripts/setup.sh installs it)");
    const CleanRoot root(m_folder.filePath(QStringLiteral("debian12")));
    const Run made = root.make();
    QVERIFY2(made.exitCode == 0, qPrintable(runText(made)));
    // A file placed under the root's folder from outside is seen inside without that prefix, so
    // this one is "/tmp/r10.deb" to apt. QFile::copy also copies the permissions, which keeps
    // c_host executable.
    QVERIFY(QFile::copy(m_runtime, root.filePath(QStringLiteral("/tmp/r10.deb"))));
    QVERIFY(QFile::copy(QStringLiteral(R10_C_HOST), root.filePath(QStringLiteral("/tmp/c_host"))));

    // apt takes what r10 depends on from the mirror, nothing from this machine.
    Run run = root.run({QStringLiteral("apt-get"), QStringLiteral("update"), QStringLiteral("-q")});
    QVERIFY2(run.exitCode == 0, qPrintable(runText(run)));
    // The slash in the argument makes apt take it as a file instead of looking for a package of
    // that name. Without the recommended packages, the programs below have to run on what Depends
    // alone brings in.
    run = root.run({QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("-y"),
                    QStringLiteral("-q"), QStringLiteral("--no-install-recommends"),
                    QStringLiteral("/tmp/r10.deb")});
    QVERIFY2(run.exitCode == 0, qPrintable(runText(run)));
    // Every package r10 names is one Debian has.
    for (const QString& name :
         {QStringLiteral("Depends"), QStringLiteral("Recommends"), QStringLiteral("Suggests")}) {
        // Recommends and Suggests were not installed above, so a misspelt name there would not
        // have shown. Each alternative of "a | b" is looked up by itself, whereas apt is content
        // with one of them.
        for (const QString& package : packageNames(field(m_runtime, name))) {
            run = root.run({QStringLiteral("apt-cache"), QStringLiteral("show"),
                            QStringLiteral("--no-all-versions"), package});
            QVERIFY2(run.exitCode == 0,
                     qPrintable(name + QLatin1Char(' ') + package + QLatin1Char('\n') + runText(run)));
        }
    }

    run = root.run({QStringLiteral("r10ph"), QStringLiteral("--version")});
    QVERIFY2(run.exitCode == 0, qPrintable(runText(run)));
    QCOMPARE(run.out.trimmed(), QStringLiteral("r10ph " R10_VERSION));

    const QStringList passwords = {QStringLiteral("R10_ROLE_PASSWORD=papel-da-raiz-limpa"),
                                   QStringLiteral("R10_USER_PASSWORD=senha-da-raiz-limpa")};
    // The next steps build on one another: this one makes the database, the next adds INSPETOR to
    // it, and the report and the C host then log in as that user through connection.txt. Company
    // 1, the default in that file, is among the companies the user is given.
    run = root.run({QStringLiteral("r10ph"), QStringLiteral("db"), QStringLiteral("demo"),
                    QStringLiteral("/tmp/demo.db"), QStringLiteral("--days"), QStringLiteral("1"),
                    QStringLiteral("--animals-per-day"), QStringLiteral("40")},
                   passwords);
    QVERIFY2(run.exitCode == 0, qPrintable(runText(run)));
    run = root.run({QStringLiteral("r10ph"), QStringLiteral("db"), QStringLiteral("user"),
                    QStringLiteral("add"), QStringLiteral("/tmp/demo.db"), QStringLiteral("--user"),
                    QStringLiteral("INSPETOR"), QStringLiteral("--companies"), QStringLiteral("1,2")},
                   passwords);
    QVERIFY2(run.exitCode == 0, qPrintable(runText(run)));
    // Written from outside the root but read inside it, so the database path in its text is the
    // one seen from inside.
    QFile connection(root.filePath(QStringLiteral("/tmp/connection.txt")));
    QVERIFY(connection.open(QIODevice::WriteOnly));
    // The permissions are narrowed before the text is written, so the password is at no moment in
    // a file that others may read.
    QVERIFY(connection.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QByteArray text =
        "SERVER NAME=sqlite:/tmp/demo.db\nUSER NAME=INSPETOR\nPASSWORD=senha-da-raiz-limpa\n"
        "DEFAULT COMPANY=1\n";
    QCOMPARE(connection.write(text), text.size());
    // Closing flushes the buffered text to disk; r10ph is another process and might otherwise find
    // the file empty or cut short.
    connection.close();

    run = root.run({QStringLiteral("r10ph"), QStringLiteral("report"), QStringLiteral("--connection"),
                    QStringLiteral("/tmp/connection.txt"), QStringLiteral("--line"), QStringLiteral("1"),
                    QStringLiteral("--date"), QStringLiteral("07/12/2026"), QStringLiteral("--pdf"),
                    QStringLiteral("/tmp/R10.pdf")},
                   passwords);
    QVERIFY2(run.exitCode == 0, qPrintable(runText(run)));
    const QString pdf = root.filePath(QStringLiteral("/tmp/R10.pdf"));
    // The PDF tools are those of this machine and reach the file through the root's folder, so the
    // clean root needs no extra packages. If one of them fails, the text looked for is missing and
    // the check after it reports that.
    const Run info = runProgram(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo pads its labels with spaces to line up the values, hence the " +". The pattern stops
    // after the dash and leaves the rest of the title open.
    static const QRegularExpression title(QStringLiteral("^Title: +Registro de pH em Meias Carcaças – "),
                                          QRegularExpression::MultilineOption);
    QVERIFY2(info.out.contains(title), qPrintable(runText(info)));
    // The report is laid out in the fonts the package brings.
    const Run fonts = runProgram(QStringLiteral("pdffonts"), {pdf});
    // A font embedded in part has a prefix before its name in the PDF, as in
    // "ABCDEF+LiberationSans", so the name is searched for and not compared.
    QVERIFY2(fonts.out.contains(QStringLiteral("LiberationSans")), qPrintable(runText(fonts)));
    QVERIFY2(runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                 .out.contains(QStringLiteral("Câmara")),
             "no chamber in the report's text");

    // A C host finds the module by its SONAME (ldconfig ran), connects, sets the company, opens the
    // window on the offscreen platform and lets go of the module.
    run = root.run({QStringLiteral("/tmp/c_host"), QStringLiteral("libr10.so.0"),
                    QStringLiteral("connect=/tmp/connection.txt"), QStringLiteral("company=1"),
                    QStringLiteral("report=0"), QStringLiteral("exit")},
                   {passwords.constFirst(), QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    QVERIFY2(run.exitCode == 0, qPrintable(runText(run)));
    QVERIFY2(!run.err.contains(QStringLiteral("R10:")), qPrintable(runText(run)));
    // The two lines have to follow each other directly: the host got past "exit" to its end, with
    // nothing written to the error output in between.
    QVERIFY2(run.err.contains(QStringLiteral("> exit\n> end")), qPrintable(runText(run)));
}

// The test only starts other processes and reads files, so a core application without a display is
// enough.
QTEST_GUILESS_MAIN(tst_Package)
#include "tst_package.moc"
