// r10ph: the module's command line. Each subcommand lives in its own source file and has one line
// in the table below.

#include "Console.h"
#include "platform/core/Error.h"

#include <QCoreApplication>
#include <QStringList>

#include <exception>
#include <iterator>

namespace r10::app {
int runDb(const QStringList& arguments);
} // namespace r10::app

namespace {

struct Subcommand {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& arguments);
};

const Subcommand Subcommands[] = {
    {"db", "db init|demo|user add ...  cria e mantém o banco de dados embutido do host", &r10::app::runDb},
};

int usage() {
    auto& err = r10::app::err();
    err << QStringLiteral("Uso: r10ph <comando> [argumentos]\nComandos:\n");
    for (const Subcommand& command : Subcommands)
        err << QStringLiteral("  ") << QString::fromUtf8(command.usage) << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty())
        return usage();
    const QString name = arguments.takeFirst();
    const auto command = std::find_if(std::begin(Subcommands), std::end(Subcommands),
                                      [&](const Subcommand& c) { return name == QLatin1String(c.name); });
    if (command == std::end(Subcommands)) {
        r10::app::err() << QStringLiteral("Comando desconhecido: %1").arg(name) << Qt::endl;
        return usage();
    }
    try {
        return command->run(arguments);
    } catch (const r10::Error& error) {
        r10::app::err() << QStringLiteral("Erro: ") << error.message() << Qt::endl;
    } catch (const r10::SilentAbort&) {
    } catch (const std::exception& error) {
        r10::app::err() << QStringLiteral("Erro: ") << QString::fromUtf8(error.what()) << Qt::endl;
    }
    return 1;
}
