// The r10ph db subcommands, run as the program they are.

#include "hostdb/HostDatabase.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/os/FileSystem.h"
#include "support/Program.h"
#include "support/SmallDisk.h"
#include "support/SpecialFiles.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using r10::db::Query;
using r10::test::scratchPath;
using r10::test::TestDatabase;

namespace {

using Run = r10::test::ProgramRun;

// Bytes as a user's terminal or another program would hand them over: in the system's encoding.
QByteArray typed(const QString& text) {
    // Qt takes this as UTF-8 on Unix and as the locale's code page on Windows, so "maçã" is six
    // bytes in the one and four in a single-byte code page.
    QStringEncoder system(QStringEncoder::System);
    return system.encode(text);
}

} // namespace

// The tests start r10ph as a process of its own and judge it by its exit code, its output and the
// files it leaves. Whether a password was stored correctly is checked from this process, by
// logging in to the finished file.
class R10phDbTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void initRefusesAnExistingFileUnlessForced();
    void forcedOntoASymbolicLinkRefused_data();
    void forcedOntoASymbolicLinkRefused();
    void initSetsTheRolePassword_data();
    void initSetsTheRolePassword();
    void refusedInvocations_data();
    void refusedInvocations();
    void userAddTakesThePasswordFromEnvironmentOrInput_data();
    void userAddTakesThePasswordFromEnvironmentOrInput();
    void demoGeneratesAndKeepsTheRolePassword();
    void demoMayEndOnTheLastFourDigitDay();
    void demoRefusesASharedRolePasswordFile();
    void databasesAreOwnerOnly();
    void forcedRebuildOnAFullDiskKeepsTheDatabase_data();
    void forcedRebuildOnAFullDiskKeepsTheDatabase();
    void forcedRebuildOfADatabaseInUse();

private:
    Run r10ph(const QStringList& arguments, const QByteArray& input = {},
              const QHash<QString, QString>& environment = {}) const;
    static void login(const QString& path, const QString& user, const QString& password,
                      const QString& role = {});

    // Stands in for the user's configuration folder, where the program keeps the role password in
    // r10/role-password. The developer's own setting is neither read nor changed.
    QString m_config;
};

// Starts from the system's environment and takes out both password variables, so that values from
// the developer's shell do not decide a test. The caller's entries come last: removing after
// inserting would drop the password a test passes on purpose.
Run R10phDbTest::r10ph(const QStringList& arguments, const QByteArray& input,
                       const QHash<QString, QString>& environment) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config);
    env.remove(QStringLiteral("R10_ROLE_PASSWORD"));
    env.remove(QStringLiteral("R10_USER_PASSWORD"));
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    return r10::test::runProgram(QStringLiteral(R10PH_PATH), arguments, env, input);
}

// Returns nothing: a wrong password shows as a DatabaseError, which the caller either expects or
// lets fail the test. With an empty role only the user's login is tried.
void R10phDbTest::login(const QString& path, const QString& user, const QString& password,
                        const QString& role) {
    const auto connection = r10::test::openConnection(QStringLiteral("r10ph-login"), path, user, password);
    if (!role.isEmpty()) {
        Query enable(*connection, QStringLiteral("SELECT ENABLE_ROLE('VORNA_USER', :senha)"));
        // Bound as a parameter, so a password with a quote in it does not break the statement.
        enable.bind(QStringLiteral("senha"), role);
        enable.execute();
    }
}

// A role password generated in one test would be reused by the next, so the folder is removed
// before each test and data row.
void R10phDbTest::init() {
    m_config = scratchPath(QStringLiteral("r10ph-config"));
    QDir(m_config).removeRecursively();
}

void R10phDbTest::initRefusesAnExistingFileUnlessForced() {
    const QString path = scratchPath(QStringLiteral("r10ph-init.db"));
    QCOMPARE(r10ph({QStringLiteral("db"), QStringLiteral("init"), path}).exitCode, 0);
    const Run again = r10ph({QStringLiteral("db"), QStringLiteral("init"), path});
    QCOMPARE(again.exitCode, 1);
    // Compares the whole error output, so an extra line would fail as well.
    QCOMPARE(again.err.trimmed(),
             QStringLiteral("Erro: O arquivo \"%1\" já existe; use --force para substituí-lo.").arg(path));
    QCOMPARE(r10ph({QStringLiteral("db"), QStringLiteral("init"), path, QStringLiteral("--force")}).exitCode,
             0);
}

void R10phDbTest::forcedOntoASymbolicLinkRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("init") << QStringLiteral("init");
    QTest::newRow("demo") << QStringLiteral("demo");
}

// The file the link leads to stays as it was.
void R10phDbTest::forcedOntoASymbolicLinkRefused() {
    QFETCH(QString, command);
    const QString target =
        scratchPath(QStringLiteral("r10ph-link-target-") + command + QStringLiteral(".db"));
    const QString link = scratchPath(QStringLiteral("r10ph-link-") + command + QStringLiteral(".db"));
    // Clears a link left by an earlier run. This deletes the link itself, not the file it leads
    // to.
    QFile::remove(link);
    QFile file(target);
    // 22 is the text's length in bytes. A short write is caught here and not taken later for
    // damage done by the command.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("another program's data") == 22);
    file.close();
    // Some systems let only privileged users make links, so this is a skip and not a failure.
    if (!r10::test::makeSymbolicLink(target, link))
        QSKIP("this system does not let the test make a symbolic link");

    const Run run = r10ph({QStringLiteral("db"), command, link, QStringLiteral("--force")});

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Erro: O arquivo \"%1\" é um link simbólico").arg(link)),
             qPrintable(run.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("another program's data"));
    // Needed besides the unchanged content: a command that replaced the link with a new file would
    // leave the target intact too.
    QVERIFY(r10::os::isSymbolicLink(link));
}

void R10phDbTest::initSetsTheRolePassword_data() {
    QTest::addColumn<QString>("configured"); // R10_ROLE_PASSWORD; empty: none configured

    QTest::newRow("from the setting") << QStringLiteral("papel configurado");
    QTest::newRow("new random one") << QString();
}

void R10phDbTest::initSetsTheRolePassword() {
    QFETCH(QString, configured);
    const QString path = scratchPath(QStringLiteral("r10ph-init-role.db"));
    QHash<QString, QString> env;
    if (!configured.isEmpty())
        env.insert(QStringLiteral("R10_ROLE_PASSWORD"), configured);
    const Run init = r10ph({QStringLiteral("db"), QStringLiteral("init"), path}, {}, env);
    QVERIFY2(init.exitCode == 0, qPrintable(init.err));
    QFile setting(m_config + QStringLiteral("/r10/role-password"));
    // The setting file is there only when the program had to make up a password itself. One that
    // comes from the environment is not written to disk.
    QCOMPARE(setting.exists(), configured.isEmpty());
    QString rolePassword = configured;
    if (rolePassword.isEmpty()) {
        QVERIFY(setting.open(QIODevice::ReadOnly));
        rolePassword = QString::fromUtf8(setting.readAll()).trimmed();
        // The generated password goes to the file only; the output may not show it.
        QVERIFY(!init.out.contains(rolePassword));
    }

    // The user's password comes from standard input. The line end is not part of it, as the login
    // below shows.
    QCOMPARE(r10ph({QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("add"), path,
                    QStringLiteral("--user"), QStringLiteral("ana"), QStringLiteral("--companies"),
                    QStringLiteral("1")},
                   "senha\n")
                 .exitCode,
             0);
    // This works only if the database holds the same role password as the setting. The second
    // login differs from it in the role password alone, so its failure cannot come from the
    // user's.
    login(path, QStringLiteral("ana"), QStringLiteral("senha"), rolePassword);
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, login(path, QStringLiteral("ana"), QStringLiteral("senha"),
                                                       rolePassword + QLatin1Char('x')));
}

void R10phDbTest::refusedInvocations_data() {
    QTest::addColumn<QStringList>("arguments");
    // 2 stands for a command line that is wrong in itself, 1 for a well-formed command that fails
    // in its work, such as adding a user to a file that does not exist.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString db = QStringLiteral("db");
    const QString missing = scratchPath(QStringLiteral("r10ph-missing.db"));
    QTest::newRow("no subcommand") << QStringList{} << 2 << QStringLiteral("Uso: r10ph");
    QTest::newRow("unknown subcommand")
        << QStringList{QStringLiteral("relatorio")} << 2 << QStringLiteral("Comando desconhecido: relatorio");
    QTest::newRow("unknown db action")
        << QStringList{db, QStringLiteral("apagar")} << 2 << QStringLiteral("Uso:");
    // There is no such option: arguments can show up in the system's process list. The password
    // comes from the environment or from standard input.
    QTest::newRow("password as an argument") << QStringList{db,
                                                            QStringLiteral("user"),
                                                            QStringLiteral("add"),
                                                            missing,
                                                            QStringLiteral("--user"),
                                                            QStringLiteral("ana"),
                                                            QStringLiteral("--password"),
                                                            QStringLiteral("x")}
                                             << 2 << QStringLiteral("Opção desconhecida: --password");
    QTest::newRow("user without companies")
        << QStringList{db,      QStringLiteral("user"),   QStringLiteral("add"),
                       missing, QStringLiteral("--user"), QStringLiteral("ana")}
        << 2 << QStringLiteral("Falta a opção --companies");
    // The list is checked entry by entry, so the message names only the bad part, x, and not the
    // whole value 1,x.
    QTest::newRow("company not a number") << QStringList{db,
                                                         QStringLiteral("user"),
                                                         QStringLiteral("add"),
                                                         missing,
                                                         QStringLiteral("--user"),
                                                         QStringLiteral("ana"),
                                                         QStringLiteral("--companies=1,x")}
                                          << 2 << QStringLiteral("Valor inválido para --companies: \"x\"");
    QTest::newRow("user on a missing file") << QStringList{db,
                                                           QStringLiteral("user"),
                                                           QStringLiteral("add"),
                                                           missing,
                                                           QStringLiteral("--user"),
                                                           QStringLiteral("ana"),
                                                           QStringLiteral("--companies"),
                                                           QStringLiteral("1")}
                                            << 1 << QStringLiteral("o arquivo ou a pasta não existe");
    // The form is right and only the month, 13, is impossible, so a check of the pattern alone
    // would let it through.
    QTest::newRow("bad start") << QStringList{db, QStringLiteral("demo"), missing, QStringLiteral("--start"),
                                              QStringLiteral("2026-13-01")}
                               << 2 << QStringLiteral("Data inválida para --start: \"2026-13-01\"");
    QTest::newRow("option without value")
        << QStringList{db, QStringLiteral("demo"), missing, QStringLiteral("--seed")} << 2
        << QStringLiteral("A opção --seed precisa de um valor (N).");
    // The two spellings, --days=1 and --days 2, count as the same option, and the message lists
    // both values instead of one silently winning.
    QTest::newRow("option given twice")
        << QStringList{db,
                       QStringLiteral("demo"),
                       missing,
                       QStringLiteral("--days=1"),
                       QStringLiteral("--days"),
                       QStringLiteral("2")}
        << 2 << QStringLiteral("A opção --days foi informada mais de uma vez (1, 2)");
    QTest::newRow("switch with a value")
        << QStringList{db, QStringLiteral("demo"), missing, QStringLiteral("--force=yes")} << 2
        << QStringLiteral("A opção --force não leva valor.");
    QTest::newRow("missing file argument")
        << QStringList{db, QStringLiteral("init")} << 2 << QStringLiteral("Falta o argumento ARQUIVO");

    // Every number is checked against its range before anything is written: none wraps.
    struct Range {
        const char* name;
        const char* option;
        // Kept as text, as a user would type it; the largest value here fits no 64-bit integer.
        const char* value;
    };
    // The values lie past an end of their range, or would look valid after being cut down.
    // 4294967297 is 2^32 + 1 and would become 1 in 32 bits; 18446744073709551616 is 2^64 and would
    // become 0 in 64 bits.
    const Range ranges[] = {
        {"no days", "--days", "0"},
        {"days that would wrap to 1", "--days", "4294967297"},
        {"days beyond ten years", "--days", "3661"},
        {"animals that would wrap", "--animals-per-day", "4294967297"},
        {"too many animals", "--animals-per-day", "100001"},
        {"fewer chambers than the plan", "--chambers", "5"},
        {"too many chambers", "--chambers", "201"},
        {"negative seed", "--seed", "-1"},
        {"seed beyond 64 bits", "--seed", "18446744073709551616"},
        {"days as a fraction", "--days", "1.5"},
    };
    for (const Range& range : ranges) {
        // The expected message stops right before the limits, which differ from option to option
        // and are not compared.
        QTest::newRow(range.name)
            << QStringList{db, QStringLiteral("demo"), missing, QString::fromUtf8(range.option),
                           QString::fromUtf8(range.value)}
            << 2
            << QStringLiteral("Valor inválido para %1: \"%2\" (informe um número inteiro de ")
                   .arg(QString::fromUtf8(range.option), QString::fromUtf8(range.value));
    }
    // Each option is valid on its own and only the sum is not: the 30th and 31st of December fit,
    // the third day would be 1 January of the year 10000.
    QTest::newRow("days past the year 9999")
        << QStringList{db,
                       QStringLiteral("demo"),
                       missing,
                       QStringLiteral("--start"),
                       QStringLiteral("30/12/9999"),
                       QStringLiteral("--days"),
                       QStringLiteral("3")}
        << 2 << QStringLiteral("Os 3 dias a partir de 30/12/9999 passariam de 31/12/9999");
}

void R10phDbTest::refusedInvocations() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = r10ph(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Looks for a part of the output, as a usage text may stand around the message.
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(scratchPath(QStringLiteral("r10ph-missing.db"))));
}

void R10phDbTest::userAddTakesThePasswordFromEnvironmentOrInput_data() {
    QTest::addColumn<QByteArray>("input");
    // Value of R10_USER_PASSWORD; an empty one means that the variable is not set.
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("password");

    QTest::newRow("standard input") << QByteArray("senha digitada\n") << QString()
                                    << QStringLiteral("senha digitada");
    // Both characters of the line end have to go. A CR left on the password would make the login
    // fail.
    QTest::newRow("input with CR LF") << QByteArray("senha\r\n") << QString() << QStringLiteral("senha");
    QTest::newRow("accented input, system encoding")
        << typed(QStringLiteral("maçã\n")) << QString() << QStringLiteral("maçã");
    // With both sources filled the environment wins, and the line on standard input is not used.
    QTest::newRow("environment first") << QByteArray("ignorada\n") << QStringLiteral("senha do ambiente")
                                       << QStringLiteral("senha do ambiente");
}

void R10phDbTest::userAddTakesThePasswordFromEnvironmentOrInput() {
    QFETCH(QByteArray, input);
    QFETCH(QString, environment);
    QFETCH(QString, password);
    const QString path = scratchPath(QStringLiteral("r10ph-user.db"));
    QCOMPARE(r10ph({QStringLiteral("db"), QStringLiteral("init"), path}).exitCode, 0);
    QHash<QString, QString> env;
    if (!environment.isEmpty())
        env.insert(QStringLiteral("R10_USER_PASSWORD"), environment);
    // The company list has a space after its comma, which the command has to accept.
    const Run run = r10ph({QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("add"), path,
                           QStringLiteral("--user"), QStringLiteral("ana"), QStringLiteral("--companies"),
                           QStringLiteral("1, 2")},
                          input, env);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Added as ana and logged in as ANA: the case of a user name does not matter.
    login(path, QStringLiteral("ANA"), password);
    // One character more must be refused, or the login above would prove nothing about the stored
    // password.
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError,
                             login(path, QStringLiteral("ana"), password + QLatin1Char('x')));
}

void R10phDbTest::demoGeneratesAndKeepsTheRolePassword() {
    const QString path = scratchPath(QStringLiteral("r10ph-demo.db"));
    const QStringList demo = {
        QStringLiteral("db"),     QStringLiteral("demo"), path,
        QStringLiteral("--days"), QStringLiteral("1"),    QStringLiteral("--animals-per-day"),
        QStringLiteral("20")};
    const Run first = r10ph(demo);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));

    const QString setting = m_config + QStringLiteral("/r10/role-password");
    QFile file(setting);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString rolePassword = QString::fromUtf8(file.readAll()).trimmed();
    // A lower bound on the length of the generated password, counted without the line end.
    QVERIFY(rolePassword.size() >= 16);
    QVERIFY(!r10::os::othersMayAccess(setting));
    // Neither output may show the password, on success as little as on failure.
    QVERIFY(!first.out.contains(rolePassword) && !first.err.contains(rolePassword));

    const Run refused = r10ph(demo); // the file exists now
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.err.contains(QStringLiteral("use --force")));
    // Finds the setting the first run left and uses it again, so the role password read above also
    // fits the rebuilt file.
    const Run forced = r10ph(demo + QStringList{QStringLiteral("--force")});
    QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
    QVERIFY(!forced.out.contains(QStringLiteral("Senha da role gerada"))); // the setting is reused

    // Has an accented letter and is sent without a line end: the end of the input ends the
    // password as well.
    const QString user = QStringLiteral("senha do usuário");
    QCOMPARE(r10ph({QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("add"), path,
                    QStringLiteral("--user"), QStringLiteral("ana"), QStringLiteral("--companies"),
                    QStringLiteral("1")},
                   typed(user))
                 .exitCode,
             0);
    // Brings the pieces together: the rebuilt database, the user added afterwards and the role
    // password from the first run.
    login(path, QStringLiteral("ana"), user, rolePassword);
}

// The counterpart of the refused case that passes the year 9999. One day from 31/12/9999 also ends
// on that day, so nothing goes beyond four digits.
void R10phDbTest::demoMayEndOnTheLastFourDigitDay() {
    const QString path = scratchPath(QStringLiteral("r10ph-demo-9999.db"));
    const Run run =
        r10ph({QStringLiteral("db"), QStringLiteral("demo"), path, QStringLiteral("--start=31/12/9999"),
               QStringLiteral("--days=1"), QStringLiteral("--animals-per-day=4")},
              {}, {{QStringLiteral("R10_ROLE_PASSWORD"), TestDatabase::DefaultUser.rolePassword}});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("(1 dia a partir de 31/12/9999, 4 animais por dia)")),
             qPrintable(run.out));
}

void R10phDbTest::demoRefusesASharedRolePasswordFile() {
    // init() has removed the folder, so the test makes it and writes the setting before the
    // program first runs.
    QDir().mkpath(m_config + QStringLiteral("/r10"));
    QFile file(m_config + QStringLiteral("/r10/role-password"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("segredo\n");
    file.close();
    // Opened to other users on purpose. The program then has to refuse the file instead of using
    // the password in it.
    QVERIFY(!r10::os::setSharing(file.fileName(), r10::os::Sharing::ReadableByOthers).failed());

    const QString path = scratchPath(QStringLiteral("r10ph-demo-shared.db"));
    const Run run = r10ph({QStringLiteral("db"), QStringLiteral("demo"), path, QStringLiteral("--days"),
                           QStringLiteral("1"), QStringLiteral("--animals-per-day"), QStringLiteral("5")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(r10::os::ownerOnlyHint()), qPrintable(run.err));
    // The message says how to restrict the file but does not repeat what is in it.
    QVERIFY(!run.err.contains(QStringLiteral("segredo")));
    // The refusal comes before the database is created, so no file is left without a usable role
    // password.
    QVERIFY(!QFileInfo::exists(path));
}

// The file holds the users' and the role's password hashes.
void R10phDbTest::databasesAreOwnerOnly() {
    const QString path = scratchPath(QStringLiteral("r10ph-owner-only.db"));
    QCOMPARE(r10ph({QStringLiteral("db"), QStringLiteral("init"), path}).exitCode, 0);
    QVERIFY(!r10::os::othersMayAccess(path));
    // Runs with --force over the file just made, so that the replacement is checked for its access
    // rights and not only a first creation.
    const Run demo = r10ph({QStringLiteral("db"), QStringLiteral("demo"), path, QStringLiteral("--days"),
                            QStringLiteral("1"), QStringLiteral("--animals-per-day"), QStringLiteral("2"),
                            QStringLiteral("--force")});
    QCOMPARE(demo.exitCode, 0);
    QVERIFY(!r10::os::othersMayAccess(path));
    QFile::remove(path);
}

void R10phDbTest::forcedRebuildOnAFullDiskKeepsTheDatabase_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("init") << QStringList{QStringLiteral("init")};
    QTest::newRow("demo") << QStringList{QStringLiteral("demo"), QStringLiteral("--days"),
                                         QStringLiteral("1"), QStringLiteral("--animals-per-day"),
                                         QStringLiteral("5")};
}

// The old database has to survive a rebuild that runs out of space, so it must not be removed or
// overwritten before the new one is complete.
void R10phDbTest::forcedRebuildOnAFullDiskKeepsTheDatabase() {
    QFETCH(QStringList, arguments);
    r10::test::SmallDisk disk(qint64(2) * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString path = disk.filePath(QStringLiteral("host.db"));
    QCOMPARE(r10ph({QStringLiteral("db"), QStringLiteral("init"), path}).exitCode, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is kept in memory, so the comparison at the end is byte for byte.
    const QByteArray before = file.readAll();
    file.close();
    // Only now, with the database already there: on a full disk the first init could not have made
    // it.
    disk.fill(8192);

    // The first entry of the row is the command and the rest are its options, so the path goes in
    // between: db demo, the path, --days 1, --animals-per-day 5, --force.
    const Run run = r10ph(QStringList{QStringLiteral("db")} + arguments.mid(0, 1) + QStringList{path} +
                          arguments.mid(1) + QStringList{QStringLiteral("--force")});

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("Erro: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("Não foi possível criar o banco de dados \"%1\": não há "
                                             "espaço livre no disco. O arquivo anterior foi mantido.")
                                  .arg(path)),
             qPrintable(run.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // Nothing else is left beside it: no half-built file, no journal.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral(".filler"), QStringLiteral("host.db")}));
}

// --force onto a database another program has open (a host connected to it): Linux replaces the
// file and the program keeps the one it opened; Windows replaces no file in use, so the command
// fails, says why, and leaves the database and its folder as they were.
void R10phDbTest::forcedRebuildOfADatabaseInUse() {
    // A folder of its own, so the listing at the end shows what the command left and nothing from
    // other tests. It is declared before the session and so destroyed after it; Windows would not
    // remove a folder with an open file in it.
    QTemporaryDir folder(scratchPath(QStringLiteral("r10ph-in-use-XXXXXX")));
    const QString path = folder.filePath(QStringLiteral("host.db"));
    QCOMPARE(r10ph({QStringLiteral("db"), QStringLiteral("init"), path}).exitCode, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Stays open until the end of the test, so the command, running as another process, meets a
    // database in use.
    auto session = r10::hostdb::HostDatabase::open(path);

    const Run run = r10ph({QStringLiteral("db"), QStringLiteral("init"), path, QStringLiteral("--force")});

    const bool onWindows = QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
    QCOMPARE(run.exitCode, onWindows ? 1 : 0);
    if (onWindows)
        QVERIFY2(
            run.err.contains(QStringLiteral("Não foi possível substituir o banco de dados \"%1\": o arquivo "
                                            "está em uso. O arquivo anterior foi mantido.")
                                 .arg(path)),
            qPrintable(run.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One comparison for both outcomes: on Windows the bytes must be the same as before, elsewhere
    // they must differ, which shows that the file really was replaced.
    QCOMPARE(file.readAll() == before, onWindows);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("host.db")});
}

// The tests use no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(R10phDbTest)
#include "tst_r10phdb.moc"
