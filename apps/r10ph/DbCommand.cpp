// r10ph db: creates and keeps the embedded host database (SQLite).

#include "Command.h"
#include "Console.h"
#include "hostdb/DemoDataGenerator.h"
#include "hostdb/HostDatabase.h"
#include "platform/core/Error.h"
#include "platform/core/RolePassword.h"
#include "platform/core/Secret.h"
#include "platform/os/Console.h"
#include "platform/os/FileSystem.h"

#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringList>

#include <limits>

namespace r10::app {

namespace {

// What "db demo" accepts: beyond these the generator would take hours or wrap its numbers.
constexpr qint64 MaxDemoDays = 3660;
// With MaxDemoDays this bounds a database at 3660 × 100000 = 366,000,000 animals, a total that
// still fits a signed 32-bit int. Raising either limit means checking that product again, as well
// as the casts to int in demo().
constexpr qint64 MaxAnimalsPerDay = 100000;
constexpr qint64 MinChambers = 6; // the reference plan of each line
constexpr qint64 MaxChambers = 200;
// The largest signed 32-bit value; parseCompanies() accepts codes from 1 up to it.
constexpr qint64 MaxCompany = 2147483647;

// The last day a stored slaughter date can have: four-digit years.
QDate lastDate() {
    // Serves both the range check in demo() and the message that explains a refusal.
    return QDate(9999, 12, 31);
}

// The one positional argument of the three commands here, which each of them reads back as
// argument(0).
const QString FileArgument = QStringLiteral("ARQUIVO");

// Checked before anything else runs, so that a refused command changes nothing. A symbolic link
// is never followed: the database it leads to, perhaps another program's, would be replaced.
void refuseExisting(const QString& path, bool force) {
    // Comes before the existence test and ignores force. QFileInfo::exists() follows links, so a
    // link whose target is missing would count as a free path there.
    if (os::isSymbolicLink(path))
        throw UserError(QStringLiteral("O arquivo \"%1\" é um link simbólico; um banco de dados não é criado "
                                       "através de um link. Informe o caminho do próprio arquivo.")
                            .arg(path));
    if (!force && QFileInfo::exists(path))
        throw UserError(
            QStringLiteral("O arquivo \"%1\" já existe; use --force para substituí-lo.").arg(path));
}

void declareInit(CommandLine& line) {
    line.argument(FileArgument, QStringLiteral("o arquivo do banco de dados a criar"))
        .flag(QStringLiteral("force"), QStringLiteral("substitui o arquivo se ele já existir"));
}

// Declared ahead because init() calls it before its definition; demo() shares it.
QString rolePasswordForNewDatabase();

// The order matters: the path is refused first, then the password is settled, and only then does
// the build start. A refused path therefore leaves no new password in the setting file, and a
// password that cannot be obtained stops the command before a database is begun.
int init(const CommandLine& args) {
    const QString path = args.argument(0);
    refuseExisting(path, args.isSet(QStringLiteral("force")));
    const QString rolePassword = rolePasswordForNewDatabase();
    // The callback fills in the new database while build() runs. It captures by reference, which
    // holds because rolePassword outlives the call.
    hostdb::HostDatabase::build(path, [&](hostdb::HostDatabase& database) {
        database.setRolePassword(hostdb::HostDatabase::DefaultRole, rolePassword);
    });
    out() << QStringLiteral("Banco de dados criado: %1").arg(path) << Qt::endl;
    return 0;
}

// The role password from the setting; a new random one, saved to the owner-only setting file, when
// none is configured yet. The password itself is never printed.
QString rolePasswordForNewDatabase() {
    // A configured password is reused as it is, so databases created one after another with the
    // same setting share one role password.
    if (const auto configured = RolePassword::find())
        return *configured;
    QByteArray bytes(18, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    QString password =
        QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // Saved before it is returned, so the caller never gives a database a password that the
    // setting file failed to take.
    RolePassword::write(password);
    out() << QStringLiteral("Senha da role gerada e gravada em %1 (somente o dono pode ler).")
                 .arg(RolePassword::settingFilePath())
          << Qt::endl;
    return password;
}

void declareDemo(CommandLine& line) {
    // The defaults shown in the help come from the same default-constructed options that demo()
    // starts from, so changing one there updates both.
    const hostdb::DemoOptions defaults;
    line.argument(FileArgument, QStringLiteral("o arquivo do banco de dados a criar"))
        .option(QStringLiteral("days"), QStringLiteral("N"),
                QStringLiteral("dias de abate seguidos, de 1 a %1 (padrão: %2)")
                    .arg(MaxDemoDays)
                    .arg(defaults.days))
        .option(QStringLiteral("animals-per-day"), QStringLiteral("N"),
                QStringLiteral("animais abatidos por dia, nas duas empresas, de 1 a %1 (padrão: %2)")
                    .arg(MaxAnimalsPerDay)
                    .arg(defaults.animalsPerDay))
        .option(QStringLiteral("chambers"), QStringLiteral("N"),
                QStringLiteral("câmaras de resfriamento de cada linha por dia, de %1 a %2 (padrão: as que "
                               "os animais enchem com cerca de %3 carcaças por abertura: %4 para %5 "
                               "animais por dia, %6 para 20.000, %7 para 100.000)")
                    .arg(MinChambers)
                    .arg(MaxChambers)
                    .arg(hostdb::DemoOptions::CarcassesPerOpening)
                    .arg(hostdb::DemoOptions::chambersFor(defaults.animalsPerDay))
                    .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(defaults.animalsPerDay))
                    .arg(hostdb::DemoOptions::chambersFor(20000))
                    .arg(hostdb::DemoOptions::chambersFor(100000)))
        .option(QStringLiteral("seed"), QStringLiteral("N"),
                QStringLiteral("semente dos dados; a mesma semente gera as mesmas linhas (padrão: %1)")
                    .arg(defaults.seed))
        .option(QStringLiteral("start"), QStringLiteral("DATA"),
                QStringLiteral("primeiro dia de abate, DD/MM/AAAA ou AAAA-MM-DD (padrão: %1)")
                    .arg(defaults.start.toString(QStringLiteral("dd/MM/yyyy"))))
        .flag(QStringLiteral("force"), QStringLiteral("substitui o arquivo se ele já existir"));
}

// Reads and checks every option before it touches the path or the password setting, so a mistyped
// value costs nothing. Each option left out keeps the value DemoOptions was constructed with,
// except the chambers, which follow from the number of animals.
int demo(const CommandLine& args) {
    const QString path = args.argument(0);
    hostdb::DemoOptions options;
    options.days = static_cast<int>(args.integer(QStringLiteral("days"), 1, MaxDemoDays, options.days));
    // Has to be read before the chambers, whose default is computed from this value and not from
    // the default number of animals.
    options.animalsPerDay = static_cast<int>(
        args.integer(QStringLiteral("animals-per-day"), 1, MaxAnimalsPerDay, options.animalsPerDay));
    // The seed is parsed as a signed number, so it runs from 0 to 2^63 - 1 although the field is
    // unsigned; within that range neither cast changes the value.
    options.seed = static_cast<quint64>(args.integer(
        QStringLiteral("seed"), 0, std::numeric_limits<qint64>::max(), static_cast<qint64>(options.seed)));
    // A big day gets the chambers it would fill, not six openings of thousands of carcasses each.
    options.chambers =
        static_cast<int>(args.integer(QStringLiteral("chambers"), MinChambers, MaxChambers,
                                      hostdb::DemoOptions::chambersFor(options.animalsPerDay)));
    if (args.isSet(QStringLiteral("start")))
        options.start = args.date(QStringLiteral("start"));
    // The first day counts as one of the days, hence the - 1. Starting on 31/12/9999, daysTo()
    // gives 0: one day passes (0 < 0 is false) and two days are refused (0 < 1).
    if (options.start.daysTo(lastDate()) < options.days - 1)
        throw UsageError(
            QStringLiteral("Os %1 dias a partir de %2 passariam de %3; escolha um início ou menos dias.")
                .arg(options.days)
                .arg(options.start.toString(QStringLiteral("dd/MM/yyyy")),
                     lastDate().toString(QStringLiteral("dd/MM/yyyy"))));
    refuseExisting(path, args.isSet(QStringLiteral("force")));
    const QString rolePassword = rolePasswordForNewDatabase();
    // The rows and the role password are both set inside the one build() callback, so the database
    // is complete when the callback returns.
    hostdb::HostDatabase::build(path, [&](hostdb::HostDatabase& database) {
        hostdb::DemoDataGenerator(options).fill(database);
        database.setRolePassword(hostdb::HostDatabase::DefaultRole, rolePassword);
    });
    const QString days =
        options.days == 1 ? QStringLiteral("1 dia") : QStringLiteral("%1 dias").arg(options.days);
    const QString animals = options.animalsPerDay == 1
                                ? QStringLiteral("1 animal")
                                : QStringLiteral("%1 animais").arg(options.animalsPerDay);
    // The four texts go into a single arg() call, which replaces all the markers in one pass.
    // Chained calls would also replace a "%2" that happened to be part of the path.
    out() << QStringLiteral("Banco de demonstração criado: %1 (%2 a partir de %3, %4 por dia).")
                 .arg(path, days, options.start.toString(QStringLiteral("dd/MM/yyyy")), animals)
          << Qt::endl;
    out() << QStringLiteral("Crie um usuário com: r10ph db user add %1 --user NOME --companies 1,2").arg(path)
          << Qt::endl;
    return 0;
}

// Turns "1, 2" into the codes 1 and 2. Empty parts are skipped, so "1,,2" gives the same list,
// while "," leaves nothing and is refused. Order and duplicates are kept: "1,1" yields two
// entries.
QList<qint64> parseCompanies(const QString& text) {
    QList<qint64> companies;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        companies << CommandLine::parseInteger(item.trimmed(), QStringLiteral("--companies"), 1, MaxCompany);
    if (companies.isEmpty())
        throw UsageError(QStringLiteral("Informe as empresas do usuário em --companies (ex.: 1,2)."));
    return companies;
}

// The password never comes from the command line, where other users of the machine could see it.
// Its bytes are read in the system's encoding, as the module reads the connection text, so that
// both hash the same characters.
QString readUserPassword() {
    // A variable that is set but empty counts as not set, and the password is then read from
    // standard input.
    const QByteArray fromEnvironment = qgetenv("R10_USER_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);

    const bool terminal = os::isTerminal(os::StandardStream::Input);
    // The prompt goes to standard error, which keeps standard output for the command's result, and
    // is flushed because it ends without a line break.
    if (terminal)
        err() << QStringLiteral("Senha: ") << Qt::flush;
    QString password = os::readLine(true).value_or(QString());
    // Without echo the Enter key shows nothing either, so the line of the prompt is ended here.
    if (terminal)
        err() << Qt::endl;
    return password;
}

// Both options are declared as required by the final true; userAdd() still checks for values that
// are present but blank.
void declareUserAdd(CommandLine& line) {
    line.argument(FileArgument, QStringLiteral("o arquivo do banco de dados"))
        .option(QStringLiteral("user"), QStringLiteral("NOME"),
                QStringLiteral("nome do usuário (gravado em maiúsculas)"), true)
        .option(
            QStringLiteral("companies"), QStringLiteral("LISTA"),
            QStringLiteral("códigos das empresas que o usuário pode ver, separados por vírgula (ex.: 1,2)"),
            true)
        .epilogue(QStringLiteral("A senha é lida da entrada padrão (sem eco num terminal) ou da variável de "
                                 "ambiente R10_USER_PASSWORD,\nnunca da linha de comando."));
}

int userAdd(const CommandLine& args) {
    const QString path = args.argument(0);
    const QString user = args.value(QStringLiteral("user"));
    if (user.trimmed().isEmpty())
        throw UsageError(QStringLiteral("Informe o usuário em --user."));
    const QList<qint64> companies = parseCompanies(args.value(QStringLiteral("companies")));
    // Opened before the password is asked for, so a file that cannot be opened is reported before
    // anyone types a secret.
    auto database = hostdb::HostDatabase::open(path);
    // Not const, because the guard below overwrites it on every way out, including an exception
    // from addUser().
    QString password = readUserPassword();
    // Hashed, it is wiped: no copy outlives the command in its memory.
    const auto wipe = qScopeGuard([&password] { wipeSecret(password); });
    database.addUser(user, password, companies);
    // Trims and upper-cases the name for the message only; addUser() receives it as typed. If the
    // stored form of the name changes, this line has to follow.
    out() << QStringLiteral("Usuário %1 gravado em %2.").arg(user.trimmed().toUpper(), path) << Qt::endl;
    return 0;
}

} // namespace

// Pairs each declare function with the function that reads its options. They agree only through
// the option names written out in both, so a renamed option must change in the two places.
QList<Command> dbCommands() {
    return {
        {QStringLiteral("db init"), QStringLiteral("cria um banco de dados do host vazio (SQLite)"), false,
         &declareInit, &init},
        {QStringLiteral("db demo"),
         QStringLiteral("cria um banco de dados do host com dias de abate de demonstração"), false,
         &declareDemo, &demo},
        {QStringLiteral("db user add"),
         QStringLiteral("grava um usuário do banco de dados do host e as empresas que ele pode ver"), false,
         &declareUserAdd, &userAdd},
    };
}

} // namespace r10::app
