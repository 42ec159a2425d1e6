// Host programs of several kinds load the built module, each in a process of its own, and the
// process's outcome is checked: exit status, and what it printed, in order. On Windows the hosts
// that are not Qt programs call in the host's register convention (the C host in assembler, the
// Free Pascal host as Delphi does) and close the module's windows as a user would; a failure shows
// there in the module's error box, as Windows always has a screen.

#include "support/Program.h"

#include <QDir>
#include <QOperatingSystemVersion>
#include <QProcessEnvironment>
#include <QTest>

namespace {

struct HostRun {
    QString program;
    QStringList arguments;
    bool withScreen = true;              // false: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
    QHash<QString, QString> environment; // a null value removes the variable
    QStringList stdoutLines;             // each found in standard output, in this order
    QStringList stderrLines;             // each found in standard error, in this order
    QStringList stderrAbsent;            // none of them found in standard error
};

bool onWindows() {
    return QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
}

// Nothing in this test writes the connection files; they have to be in R10_TEST_TMP before it
// starts.
QString scratch(const QString& name) {
    return qEnvironmentVariable("R10_TEST_TMP") + QLatin1Char('/') + name;
}

QString connectStep(const QString& connectionFile) {
    return QStringLiteral("connect=") + scratch(connectionFile);
}

// Fails unless every expected fragment appears in text, in order.
void expectInOrder(const QString& text, const QStringList& fragments, const char* stream) {
    // The search resumes behind the previous match, so a fragment listed three times must occur
    // three times. In "> exit\n> end", looking for "> end" first finds it at 7 and moves on to 12,
    // after which "> exit" is no longer found.
    qsizetype from = 0;
    for (const QString& fragment : fragments) {
        const qsizetype at = text.indexOf(fragment, from);
        // On failure QVERIFY2 returns from this function only, so the caller still goes on to
        // check its next stream.
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("%1 lacks \"%2\" after offset %3:\n%4")
                                         .arg(QLatin1String(stream), fragment)
                                         .arg(from)
                                         .arg(text)));
        from = at + fragment.size();
    }
}

} // namespace

// Needed for a HostRun to travel through the test table, from addColumn to QFETCH. It stands
// outside the unnamed namespace because the macro specializes a Qt template.
Q_DECLARE_METATYPE(HostRun)

class TstHosts : public QObject {
    Q_OBJECT

private slots:
    void hostRuns_data();
    void hostRuns();
};

void TstHosts::hostRuns_data() {
    QTest::addColumn<HostRun>("run");

    const QString cHost = QStringLiteral(R10_C_HOST);
    const QString library = QStringLiteral(R10_LIBRARY);
    const QString noScreen = QStringLiteral("Não há tela disponível");
    const QString loginDenied = QStringLiteral("R10: ORA-01017");
    const QString locale = QStringLiteral("LC_ALL=C LC_NUMERIC=C printf=1.5 strtod=2.5");

    if (onWindows()) {
        // The module's own windows, made by Qt's windows platform: the host closes them as a user
        // would (close=).
        const QHash<QString, QString> windowsPlatform = {{QStringLiteral("QT_QPA_PLATFORM"), QString()}};
        const QString closing = QStringLiteral("closing window: ");
        const QString error = closing + QStringLiteral("Erro");
        const QString refused = closing + QStringLiteral("Atenção");
        const QString reportWindow = closing + QStringLiteral("R10 - Registro de pH em Meias Carcaças");
        // The host's call order, with a refused login and a reconnect, a company as a double, a
        // modal report the user closes and one the server's clock refuses, LibExit, FreeLibrary.
        const QStringList callOrder = {QStringLiteral("close=300"),
                                       connectStep(QStringLiteral("host_wrong.conn")),
                                       connectStep(QStringLiteral("host_dlopen.conn")),
                                       QStringLiteral("company=20"),
                                       QStringLiteral("report=1"),
                                       connectStep(QStringLiteral("host_clock.conn")),
                                       QStringLiteral("report=1"),
                                       QStringLiteral("exit"),
                                       QStringLiteral("unload")};
        const QStringList callOrderLines = {
            QStringLiteral("> ") + connectStep(QStringLiteral("host_wrong.conn")),
            error,
            QStringLiteral("> ") + connectStep(QStringLiteral("host_dlopen.conn")),
            QStringLiteral("> company=20"),
            QStringLiteral("> report=1"),
            reportWindow,
            QStringLiteral("> ") + connectStep(QStringLiteral("host_clock.conn")),
            QStringLiteral("> report=1"),
            refused,
            QStringLiteral("> exit\n> unload\n> end")};
        for (const auto& [name, program] :
             {std::pair{"C host in the register convention", QStringLiteral(R10_C_HOST)},
              std::pair{"Free Pascal host", QStringLiteral(R10_FPC_HOST)}}) {
            QTest::newRow(name) << HostRun{
                program, QStringList{library} + callOrder, true, windowsPlatform, {}, callOrderLines, {}};
        }
        QTest::newRow("C host: failures of every export, each in the error box, then it carries on")
            << HostRun{cHost,
                       {library, QStringLiteral("close=300"), QStringLiteral("company=15"),
                        QStringLiteral("connect=-"), connectStep(QStringLiteral("host_empty.conn")),
                        connectStep(QStringLiteral("host_dlopen.conn")), QStringLiteral("report=1"),
                        QStringLiteral("exit"), QStringLiteral("unload")},
                       true,
                       {{QStringLiteral("R10_ROLE_PASSWORD"), QStringLiteral("errada")},
                        {QStringLiteral("QT_QPA_PLATFORM"), QString()}},
                       {},
                       {QStringLiteral("> company=15"), error, QStringLiteral("> connect=-"), error,
                        QStringLiteral("> connect="), error, QStringLiteral("> connect="), error,
                        // The session is incomplete: the window opens, without its lines.
                        QStringLiteral("> report=1"), error, reportWindow,
                        QStringLiteral("> exit\n> unload\n> end")},
                       {}};
        // A host that pumps its own messages (GetMessage, TranslateMessage, DispatchMessage) and
        // calls the module from inside that loop, as the product's host runs its menu's commands;
        // the keys go through Windows' input queue and the window's state is read back from the
        // system: its windows, and what the module's fields and boxes copy to the clipboard.
        const QString filterWindow = QStringLiteral("R10 - Registro de pH em Meias Carcaças");
        const QString waitFilter = QStringLiteral("wait=") + filterWindow;
        const QString copy = QStringLiteral("keys=ctrl+a ctrl+c");
        QTest::newRow(
            "C host's own message loop: a modeless window, its lookup and preview, two windows, LibExit")
            << HostRun{
                   cHost,
                   {library, QStringLiteral("loop"), QStringLiteral("threads"),
                    connectStep(QStringLiteral("host_demo.conn")), QStringLiteral("company=1"),
                    QStringLiteral("report=0"), waitFilter, QStringLiteral("windows"),
                    // Enter as Tab to the qualification list, F3 there: the lookup, modal
                    // inside the modeless window; Esc gives the window back.
                    QStringLiteral("keys=Return Return F3"), QStringLiteral("wait=Pesquisa "),
                    QStringLiteral("windows"), QStringLiteral("keys=Escape"), waitFilter,
                    // Text through the keyboard and TranslateMessage, accented letters too.
                    QStringLiteral("type=UE"), QStringLiteral("type=ação"), copy, QStringLiteral("clipboard"),
                    QStringLiteral("keys=BackSpace"),
                    // Visualiza (Alt+V): the preview, modal over the window, on page 1 (its page
                    // field copies it); Sair (Alt+S) closes it and gives the window back.
                    QStringLiteral("keys=alt+v"), QStringLiteral("wait=Visualização"), copy,
                    QStringLiteral("clipboard"), QStringLiteral("keys=alt+s"), waitFilter,
                    QStringLiteral("gone=Visualização"),
                    // A second modeless window beside the first; LibExit with both open.
                    QStringLiteral("report=0"), waitFilter, QStringLiteral("windows"), QStringLiteral("exit"),
                    QStringLiteral("windows"), QStringLiteral("threads"), QStringLiteral("unload")},
                   true,
                   windowsPlatform,
                   {},
                   {QStringLiteral("> loop\nthreads: 2 (c_host.exe, c_host.exe)"),
                    QStringLiteral("> report=0\nreturned: report=0\n> ") + waitFilter,
                    QStringLiteral("window: ") + filterWindow + QStringLiteral(" (visible, active)"),
                    QStringLiteral("window: Pesquisa  (visible, active)\nwindow: ") + filterWindow +
                        QStringLiteral(" (visible, disabled)"),
                    QStringLiteral("clipboard: UEação"), QStringLiteral("> wait=Visualização\nclipboard: 1"),
                    QStringLiteral("> gone=Visualização\n> report=0\nreturned: report=0"),
                    QStringLiteral("window: ") + filterWindow +
                        QStringLiteral(" (visible, active)\nwindow: ") + filterWindow +
                        QStringLiteral(" (visible)"),
                    QStringLiteral("> exit\nreturned: exit\nwindows end\nthreads: "),
                    QStringLiteral("> unload\nreturned: unload\nhost: loop ended\n> end")},
                   // No thread of the module's or Qt's outlives LibExit.
                   {QStringLiteral("r10.dll"), QStringLiteral("Qt6")}};
        // The host's text in its code page, or in UTF-8 after a byte order mark: an accented password
        // and database folder connect either way.
        for (const auto& [name, file] :
             {std::pair{"C host: a text in the ANSI code page with an accented password and path",
                        QStringLiteral("host_ansi.conn")},
              std::pair{"C host: a UTF-8 text after its byte order mark",
                        QStringLiteral("host_accented.conn")}}) {
            QTest::newRow(name) << HostRun{
                cHost,
                {library, QStringLiteral("close=300"), connectStep(file), QStringLiteral("company=20"),
                 QStringLiteral("exit")},
                true,
                windowsPlatform,
                {},
                {QStringLiteral("> ") + connectStep(file), QStringLiteral("> company=20\n> exit\n> end")},
                {error}};
        }
    } else {
        QTest::newRow("C host: a wrong password, then a good one")
            << HostRun{cHost,
                       {library, connectStep(QStringLiteral("host_wrong.conn")),
                        connectStep(QStringLiteral("host_dlopen.conn")), QStringLiteral("company=20"),
                        QStringLiteral("exit"), QStringLiteral("unload")},
                       false,
                       {},
                       {},
                       {QStringLiteral("> connect="), loginDenied,
                        QStringLiteral("\n> ") + connectStep(QStringLiteral("host_dlopen.conn")) +
                            QStringLiteral("\n> company=20\n> exit\n> unload\n> end")},
                       {}};
        QTest::newRow("C host: failures of every export, then it carries on") << HostRun{
            cHost,
            {library, QStringLiteral("company=15"), QStringLiteral("connect=-"),
             connectStep(QStringLiteral("host_empty.conn")), connectStep(QStringLiteral("host_dlopen.conn")),
             QStringLiteral("report=1"), QStringLiteral("exit"), QStringLiteral("unload")},
            false,
            // An empty QT_QPA_PLATFORM names no screen either.
            {{QStringLiteral("R10_ROLE_PASSWORD"), QStringLiteral("errada")},
             {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("")}},
            {},
            {QStringLiteral("> company=15\nR10: A conexão com o banco de dados não está aberta."),
             QStringLiteral("> connect=-\nR10: Texto de conexão vazio."),
             QStringLiteral("R10: Texto de conexão vazio."), QStringLiteral("R10: ORA-01979"),
             QStringLiteral("> report=1\nR10: ") + noScreen, QStringLiteral("> exit\n> unload\n> end")},
            {}};
        QTest::newRow("C host without a screen: the window refused with a message")
            << HostRun{cHost,
                       {library, connectStep(QStringLiteral("host_dlopen.conn")), QStringLiteral("report=0"),
                        QStringLiteral("exit")},
                       false,
                       {},
                       {},
                       {QStringLiteral("> report=0\nR10: ") + noScreen, QStringLiteral("> exit\n> end")},
                       {}};
        // The module's own folder from a path relative to the host's folder, not the host's.
        QTest::newRow("C host: the library named by a relative path")
            << HostRun{cHost,
                       {QDir::current().relativeFilePath(library),
                        connectStep(QStringLiteral("host_dlopen.conn")), QStringLiteral("exit")},
                       false,
                       {},
                       {},
                       {QStringLiteral("> exit\n> end")},
                       {QStringLiteral("applicationDirPath")}};
        QTest::newRow("C host: an Oracle server, then exit without LibExit after unloading") << HostRun{
            cHost,
            {library, connectStep(QStringLiteral("host_oracle.conn")), QStringLiteral("unload")},
            false,
            {},
            {},
            {QStringLiteral("> connect="), QStringLiteral("\nR10: "), QStringLiteral("> unload\n> end")},
            {}};
        QTest::newRow("C host: UTF-8 text with an accented password and path")
            << HostRun{cHost,
                       {library, connectStep(QStringLiteral("host_accented.conn")),
                        QStringLiteral("company=20"), QStringLiteral("exit")},
                       false,
                       {},
                       {},
                       {QStringLiteral("> connect=") + scratch(QStringLiteral("host_accented.conn")) +
                        QStringLiteral("\n> company=20")},
                       {}};
    }
    QTest::newRow("C host: its C locale unchanged by the load and by DBSyncXE")
        << HostRun{cHost,
                   {library, QStringLiteral("locale"), connectStep(QStringLiteral("host_dlopen.conn")),
                    QStringLiteral("locale"), QStringLiteral("exit"), QStringLiteral("locale")},
                   false,
                   {},
                   {locale, locale, locale},
                   {QStringLiteral("> end")},
                   {}};
    QTest::newRow("Qt host linked at build time, no LibExit")
        << HostRun{QStringLiteral(R10_QT_LINKED_HOST),
                   {scratch(QStringLiteral("host_dlopen.conn"))},
                   true,
                   {},
                   {QStringLiteral("windows: ")},
                   {},
                   {}};
    QTest::newRow("Qt host through QLibrary quits with a modeless window open")
        << HostRun{QStringLiteral(R10_QT_LIBRARY_HOST),
                   {library, scratch(QStringLiteral("host_dlopen.conn")), QStringLiteral("quit")},
                   true,
                   {},
                   {QStringLiteral("report window: 1")},
                   {},
                   {}};
    QTest::newRow("Qt host: Esc on a lookup of a modeless window keeps its loop")
        << HostRun{QStringLiteral(R10_QT_LIBRARY_HOST),
                   {library, scratch(QStringLiteral("host_dlopen.conn")), QStringLiteral("lookup")},
                   true,
                   {},
                   {QStringLiteral("report window: 1"), QStringLiteral("lookup open: 1"),
                    QStringLiteral("loop still runs, window open: 1")},
                   {},
                   {}};
}

void TstHosts::hostRuns() {
    QFETCH(HostRun, run);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("R10_ROLE_PASSWORD"), QStringLiteral("papel-r10"));
    // A locale every machine has, other than the hosts' own "C": Qt switches the C library to the
    // environment's locale when it makes an application object.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    if (!run.withScreen) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
    }
    for (auto it = run.environment.cbegin(); it != run.environment.cend(); ++it) {
        if (it.value().isNull())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }
    const r10::test::ProgramRun host = r10::test::runProgram(run.program, run.arguments, environment);
    QVERIFY2(host.exitCode == 0,
             qPrintable(QStringLiteral("exit %1 (-1: crashed or did not end)\nstdout:\n%2\nstderr:\n%3")
                            .arg(host.exitCode)
                            .arg(host.out, host.err)));
    expectInOrder(host.out, run.stdoutLines, "stdout");
    expectInOrder(host.err, run.stderrLines, "stderr");
    for (const QString& absent : run.stderrAbsent)
        QVERIFY2(!host.err.contains(absent),
                 qPrintable(QStringLiteral("stderr has \"%1\":\n%2").arg(absent, host.err)));
}

// The test process opens no window itself, so it runs without a screen even though some of its
// hosts need one.
QTEST_GUILESS_MAIN(TstHosts)
#include "tst_Hosts.moc"
