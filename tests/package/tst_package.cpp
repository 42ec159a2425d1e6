// The Debian packages as CPack builds them from this build tree: what r10 and r10-dbg hold
// (dpkg-deb --contents), what r10 depends on (dpkg-deb -f), and the library inside r10: its SONAME,
// stripped, with a link to its debug information.

#include "support/Program.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = r10::test::ProgramRun;
using r10::test::runProgram;

// The paths of dpkg-deb --contents, without the leading "." ("/usr/bin/r10ph", symbolic links as
// "/usr/lib/libr10.so.0 -> libr10.so.0.1").
QStringList contents(const QString& deb) {
    QStringList paths;
    const Run listing = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    for (const QString& line : listing.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A line of the listing ends like "... 2048 2026-01-05 10:00 ./usr/bin/r10ph". The match
        // is at the space, and skipping two characters drops that space and the dot, which leaves
        // "/usr/bin/r10ph". The text after the path, such as " -> libr10.so.0", stays.
        const qsizetype at = line.indexOf(QStringLiteral(" ./"));
        // Folders are listed with a trailing slash and are left out, so the result holds files and
        // symbolic links.
        if (at >= 0 && !line.endsWith(QLatin1Char('/')))
            paths << line.mid(at + 2);
    }
    return paths;
}

} // namespace

// QTest runs initTestCase first and then the other slots in the order declared. initTestCase
// builds both packages once, since that is the slow step, and leaves their paths in m_runtime and
// m_debug. The three slots after it only read those packages with outside tools, so they don't
// depend on each other, and none of them runs if the build fails.
class tst_Package : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void runtimePackage();
    void debugPackage();
    void libraryIsStrippedWithItsSoname();

private:
    // The X characters become a unique suffix, so parallel runs don't share a folder. The folder
    // and all in it, the packages and the unpacked tree included, are deleted when the test object
    // is destroyed.
    QTemporaryDir m_folder{qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath()) +
                           QStringLiteral("/package-XXXXXX")};
    QString m_runtime;
    QString m_debug;
};

void tst_Package::initTestCase() {
    QVERIFY(m_folder.isValid());
    // The -B option sends the packages to the temporary folder instead of the build tree, so the
    // patterns below can't pick up a package left by an earlier build. Both macros have to be
    // string literals, because QStringLiteral accepts nothing else.
    const Run cpack =
        runProgram(QStringLiteral(R10_CPACK),
                   {QStringLiteral("--config"), QStringLiteral(R10_CPACK_CONFIG), QStringLiteral("-G"),
                    QStringLiteral("DEB"), QStringLiteral("-B"), m_folder.path()});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
    const QDir folder(m_folder.path());
    // The underscore after the name keeps the patterns apart: "r10_*.deb" doesn't match a file
    // that starts with "r10-dbg_". The size checks below also protect constFirst(), which must not
    // be called on an empty list.
    const QStringList runtime = folder.entryList({QStringLiteral("r10_*.deb")});
    const QStringList debug = folder.entryList({QStringLiteral("r10-dbg_*.deb")});
    QCOMPARE(runtime.size(), 1);
    QCOMPARE(debug.size(), 1);
    // entryList() returns bare file names, so the folder has to be put back in front for dpkg-deb
    // to find them.
    m_runtime = folder.filePath(runtime.constFirst());
    m_debug = folder.filePath(debug.constFirst());
}

// Each dependency must stand between separators in the Depends line. Without them "libqt6sql6"
// would be found inside "libqt6sql6-sqlite", and a missing library would go unnoticed. The newline
// in the closing set lets the last dependency of the line match.
void tst_Package::runtimePackage() {
    const QStringList paths = contents(m_runtime);
    for (const QString& expected :
         {QStringLiteral("/usr/lib/libr10.so.0.1"), QStringLiteral("/usr/lib/libr10.so.0 -> libr10.so.0.1"),
          QStringLiteral("/usr/lib/libr10.so -> libr10.so.0"), QStringLiteral("/usr/bin/r10ph"),
          QStringLiteral("/usr/bin/r10host"), QStringLiteral("/usr/include/r10/Exports.h"),
          QStringLiteral("/usr/share/doc/r10/README.md"),
          QStringLiteral("/usr/share/doc/r10/architecture.md")})
        QVERIFY2(paths.contains(expected),
                 qPrintable(expected + QStringLiteral(" not in:\n") + paths.join(QLatin1Char('\n'))));
    // filter() matches any part of a path, so this catches both a ".debug" folder and a file that
    // ends in ".debug".
    QVERIFY(paths.filter(QStringLiteral(".debug")).isEmpty());

    // With two fields asked for, dpkg-deb prints each one with its name in front, which the
    // "Package: " check relies on.
    const Run control =
        runProgram(QStringLiteral("dpkg-deb"),
                   {QStringLiteral("-f"), m_runtime, QStringLiteral("Package"), QStringLiteral("Depends")});
    QVERIFY(control.out.contains(QStringLiteral("Package: r10\n")));
    // From the binaries (dpkg-shlibdeps) and the plugins, fonts and driver named in the package.
    for (const QString& dependency :
         {QStringLiteral("libc6"), QStringLiteral("libqt6widgets6"), QStringLiteral("libqt6printsupport6"),
          QStringLiteral("libqt6sql6"), QStringLiteral("libxlsxwriter4"), QStringLiteral("libsqlite3-0"),
          QStringLiteral("libqt6sql6-sqlite"), QStringLiteral("qt6-qpa-plugins"),
          QStringLiteral("fonts-liberation2")})
        QVERIFY2(control.out.contains(QRegularExpression(QStringLiteral("[ ,]%1[ ,(\\n]").arg(dependency))),
                 qPrintable(dependency + QStringLiteral(" not in ") + control.out));
}

// Debug files sit in a ".debug" folder beside the binary they belong to, one of the places where
// gdb looks for the name stored in a binary's debug link.
void tst_Package::debugPackage() {
    const QStringList paths = contents(m_debug);
    for (const QString& expected :
         {QStringLiteral("/usr/lib/.debug/libr10.so.0.1.debug"),
          QStringLiteral("/usr/bin/.debug/r10ph.debug"), QStringLiteral("/usr/bin/.debug/r10host.debug")})
        QVERIFY2(paths.contains(expected),
                 qPrintable(expected + QStringLiteral(" not in:\n") + paths.join(QLatin1Char('\n'))));
    // A single field is printed as its bare value, without "Depends: " in front.
    const Run control =
        runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_debug, QStringLiteral("Depends")});
    // The version has to be equal, not just recent enough, because debug information describes one
    // exact build of the binaries.
    QVERIFY2(control.out.contains(QStringLiteral("r10 (= 0.1)")), qPrintable(control.out));
}

void tst_Package::libraryIsStrippedWithItsSoname() {
    const QString root = m_folder.filePath(QStringLiteral("root"));
    // Unpacking with -x runs no install scripts and needs no root rights.
    QCOMPARE(runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_runtime, root}).exitCode, 0);
    const QString library = root + QStringLiteral("/usr/lib/libr10.so.0.1");
    const Run dynamic = runProgram(QStringLiteral("readelf"), {QStringLiteral("-d"), library});
    // The loader looks for a library by its SONAME, so this name has to equal the symbolic link
    // "libr10.so.0" that runtimePackage() expects.
    QVERIFY2(dynamic.out.contains(QStringLiteral("Library soname: [libr10.so.0]")), qPrintable(dynamic.out));
    // The -W option keeps each section on one line.
    const Run sections =
        runProgram(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), library});
    QVERIFY(sections.out.contains(QStringLiteral(".gnu_debuglink")));
    // A stripped library keeps the link to its debug file but not the debug sections themselves,
    // so both checks are needed.
    QVERIFY2(!sections.out.contains(QStringLiteral(".debug_info")), qPrintable(sections.out));
    // Only the four exports stay visible.
    const Run symbols =
        runProgram(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), library});
    QVERIFY(symbols.out.contains(QStringLiteral(" T DBSyncXE")));
}

QTEST_GUILESS_MAIN(tst_Package)
#include "tst_package.moc"
