// r10ph db: creates and keeps the embedded host database (SQLite).

#include "CommandArguments.h"
#include "Console.h"
#include "hostdb/DemoDataGenerator.h"
#include "hostdb/HostDatabase.h"
#include "platform/core/Error.h"
#include "platform/core/RolePassword.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace r10::app {

namespace {

const QString Usage = QStringLiteral(
    "Uso:\n"
    "  r10ph db init ARQUIVO [--force]\n"
    "  r10ph db demo ARQUIVO [--days N] [--animals-per-day N] [--seed N] [--start AAAA-MM-DD]\n"
    "                      [--chambers N] [--force]\n"
    "  r10ph db user add ARQUIVO --user NOME --companies 1,2\n"
    "      (senha lida da entrada padrão ou da variável de ambiente R10_USER_PASSWORD)");

// Checked before anything else runs, so that a refused command changes nothing.
void refuseExisting(const QString& path, bool force) {
    if (!force && QFileInfo::exists(path))
        throw UserError(
            QStringLiteral("O arquivo \"%1\" já existe; use --force para substituí-lo.").arg(path));
}

void removeExisting(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw UserError(QStringLiteral("Não foi possível substituir o arquivo \"%1\".").arg(path));
}

QString rolePasswordForNewDatabase();

int init(const QStringList& arguments) {
    const CommandArguments args(arguments, {}, {QStringLiteral("force")});
    const QString path = args.positional(0, QStringLiteral("ARQUIVO"));
    args.expectPositionalCount(1);
    refuseExisting(path, args.has(QStringLiteral("force")));
    const QString rolePassword = rolePasswordForNewDatabase();
    removeExisting(path);
    try {
        hostdb::HostDatabase::create(path).setRolePassword(hostdb::HostDatabase::DefaultRole, rolePassword);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    out() << QStringLiteral("Banco de dados criado: %1").arg(path) << Qt::endl;
    return 0;
}

// The role password from the setting; a new random one, saved to the owner-only setting file, when
// none is configured yet. The password itself is never printed.
QString rolePasswordForNewDatabase() {
    if (const auto configured = RolePassword::find())
        return *configured;
    QByteArray bytes(18, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    const QString password =
        QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    RolePassword::write(password);
    out() << QStringLiteral("Senha da role gerada e gravada em %1 (somente o dono pode ler).")
                 .arg(RolePassword::settingFilePath())
          << Qt::endl;
    return password;
}

int demo(const QStringList& arguments) {
    const CommandArguments args(arguments,
                                {QStringLiteral("days"), QStringLiteral("animals-per-day"),
                                 QStringLiteral("seed"), QStringLiteral("start"), QStringLiteral("chambers")},
                                {QStringLiteral("force")});
    const QString path = args.positional(0, QStringLiteral("ARQUIVO"));
    args.expectPositionalCount(1);
    hostdb::DemoOptions options;
    options.days = static_cast<int>(args.number(QStringLiteral("days"), options.days, 1));
    options.animalsPerDay =
        static_cast<int>(args.number(QStringLiteral("animals-per-day"), options.animalsPerDay, 1));
    options.seed =
        static_cast<quint64>(args.number(QStringLiteral("seed"), static_cast<qint64>(options.seed), 0));
    // The generator itself says how few chambers it accepts.
    options.chambers = static_cast<int>(args.number(QStringLiteral("chambers"), options.chambers, 1));
    if (args.has(QStringLiteral("start"))) {
        options.start = QDate::fromString(args.value(QStringLiteral("start")), QStringLiteral("yyyy-MM-dd"));
        if (!options.start.isValid())
            throw UserError(QStringLiteral("Data inicial inválida: \"%1\" (use AAAA-MM-DD).")
                                .arg(args.value(QStringLiteral("start"))));
    }
    refuseExisting(path, args.has(QStringLiteral("force")));
    const QString rolePassword = rolePasswordForNewDatabase();
    removeExisting(path);
    try {
        auto database = hostdb::HostDatabase::create(path);
        hostdb::DemoDataGenerator(options).fill(database);
        database.setRolePassword(hostdb::HostDatabase::DefaultRole, rolePassword);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    out() << QStringLiteral("Banco de demonstração criado: %1 (%2 dias a partir de %3, %4 animais por dia).")
                 .arg(path)
                 .arg(options.days)
                 .arg(options.start.toString(QStringLiteral("dd/MM/yyyy")))
                 .arg(options.animalsPerDay)
          << Qt::endl;
    out() << QStringLiteral("Crie um usuário com: r10ph db user add %1 --user NOME --companies 1,2").arg(path)
          << Qt::endl;
    return 0;
}

QList<qint64> parseCompanies(const QString& text) {
    QList<qint64> companies;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 company = item.trimmed().toLongLong(&ok);
        if (!ok)
            throw UserError(QStringLiteral("Código de empresa inválido: \"%1\"").arg(item));
        companies << company;
    }
    if (companies.isEmpty())
        throw UserError(QStringLiteral("Informe as empresas do usuário em --companies (ex.: 1,2)."));
    return companies;
}

// The password never comes from the command line, where other users of the machine could see it.
// Its bytes are read in the system's encoding, as the module reads the connection text, so that
// both hash the same characters.
QString readUserPassword() {
    const QByteArray fromEnvironment = qgetenv("R10_USER_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);

    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        err() << QStringLiteral("Senha: ") << Qt::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        line.push_back(static_cast<char>(c));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        err() << Qt::endl;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
}

int userAdd(const QStringList& arguments) {
    const CommandArguments args(arguments, {QStringLiteral("user"), QStringLiteral("companies")}, {});
    const QString path = args.positional(0, QStringLiteral("ARQUIVO"));
    args.expectPositionalCount(1);
    const QString user = args.value(QStringLiteral("user"));
    if (user.trimmed().isEmpty())
        throw UserError(QStringLiteral("Informe o usuário em --user."));
    const QList<qint64> companies = parseCompanies(args.value(QStringLiteral("companies")));
    auto database = hostdb::HostDatabase::open(path);
    database.addUser(user, readUserPassword(), companies);
    out() << QStringLiteral("Usuário %1 gravado em %2.").arg(user.trimmed().toUpper(), path) << Qt::endl;
    return 0;
}

} // namespace

int runDb(const QStringList& arguments) {
    const QString action = arguments.value(0);
    if (action == QLatin1String("init"))
        return init(arguments.mid(1));
    if (action == QLatin1String("demo"))
        return demo(arguments.mid(1));
    if (action == QLatin1String("user") && arguments.value(1) == QLatin1String("add"))
        return userAdd(arguments.mid(2));
    err() << Usage << Qt::endl;
    return 2;
}

} // namespace r10::app
