// r10ph: the module's command line. Each subcommand lives in its own source file and has one line
// in the table below.

#include "Console.h"
#include "platform/core/Error.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <exception>
#include <iterator>
#include <memory>

namespace r10::app {
int runDb(const QStringList& arguments);
int runReport(const QStringList& arguments);
int runSummary(const QStringList& arguments);
} // namespace r10::app

namespace {

struct Subcommand {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& arguments);
};

const Subcommand Subcommands[] = {
    {"db", "db init|demo|user add ...  cria e mantém o banco de dados embutido do host", &r10::app::runDb},
    {"report",
     "report --connection ARQUIVO --line ID --date DD/MM/AAAA ...  gera o Registro de pH (PDF, PNG, JSON ou "
     "impressora)",
     &r10::app::runReport},
    {"summary", "summary --connection ARQUIVO  resumo do banco de dados pela conexão do módulo",
     &r10::app::runSummary},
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
    // A report lays out text with fonts and paints pages, which takes a GUI application object;
    // without a display it draws offscreen. The other commands need neither.
    const bool gui = argc > 1 && qstrcmp(argv[1], "report") == 0;
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application;
    if (gui)
        application = std::make_unique<QGuiApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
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
