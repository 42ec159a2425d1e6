// r10ph: the module's command line. Each command lives in its own source file and offers itself
// through one of the functions listed in allCommands().
//
// Exit status: 0 done, 1 the work failed, 2 the command was called the wrong way.

#include "Command.h"
#include "Console.h"
#include "platform/core/Error.h"
#include "platform/core/QtMessages.h"
#include "platform/core/QtTranslations.h"
#include "platform/core/Version.h"
#include "platform/os/Process.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <memory>

namespace r10::app {

namespace {

QList<Command> allCommands() {
    return dbCommands() + reportCommands() + archiveCommands() + summaryCommands();
}

QStringList wordsOf(const Command& command) {
    return command.words.split(QLatin1Char(' '));
}

// The command called by the leading words of arguments, the longest that matches; null for none.
const Command* find(const QList<Command>& commands, const QStringList& arguments) {
    const Command* found = nullptr;
    for (const Command& command : commands) {
        const QStringList words = wordsOf(command);
        if (words == arguments.mid(0, words.size()) && (!found || words.size() > wordsOf(*found).size()))
            found = &command;
    }
    return found;
}

QString commandList(const QList<Command>& commands, const QString& prefix) {
    QString text;
    for (const Command& command : commands) {
        if (prefix.isEmpty() || command.words.startsWith(prefix + QLatin1Char(' ')))
            text += QStringLiteral("  r10ph %1\n      %2\n").arg(command.words, command.summary);
    }
    return text;
}

// The program's own line: "r10ph [--help|--version] COMANDO ...", or the commands of a group
// ("r10ph db") when prefix names one.
void declareProgram(CommandLine& line, const QList<Command>& commands, const QString& prefix) {
    line.argument(QStringLiteral("COMANDO"),
                  QStringLiteral("um dos comandos abaixo, seguido das suas opções"))
        .stopAtFirstArgument()
        .epilogue(QStringLiteral("Comandos:\n") + commandList(commands, prefix) +
                  QStringLiteral("\nAjuda de um comando: r10ph COMANDO --help (ou r10ph help COMANDO)."));
}

bool isGroup(const QList<Command>& commands, const QString& prefix) {
    return !prefix.isEmpty() && !commandList(commands, prefix).isEmpty();
}

// Answers --help and --version; false when neither was asked for.
bool answered(const CommandLine& line) {
    if (line.helpRequested())
        out() << line.help() << Qt::flush;
    else if (line.versionRequested())
        out() << QStringLiteral("r10ph %1").arg(QCoreApplication::applicationVersion()) << Qt::endl;
    else
        return false;
    return true;
}

int refused(const CommandLine& line, const UsageError& error) {
    err() << QStringLiteral("Erro: ") << error.message() << Qt::endl << line.helpHint() << Qt::endl;
    return 2;
}

int runCommand(const Command& command, const QStringList& arguments) {
    CommandLine line(QStringLiteral("r10ph ") + command.words, command.summary);
    command.declare(line);
    try {
        line.parse(arguments);
        if (answered(line))
            return 0;
        return command.run(line);
    } catch (const UsageError& error) {
        return refused(line, error);
    } catch (const DatabaseError& error) {
        // The driver's text may be English: a Portuguese sentence says what it is about.
        err() << QStringLiteral("Erro: Falha no banco de dados: ") << error.message() << Qt::endl;
    } catch (const Error& error) {
        err() << QStringLiteral("Erro: ") << error.message() << Qt::endl;
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        err() << QStringLiteral("Erro inesperado: ") << QString::fromUtf8(error.what()) << Qt::endl;
    }
    return 1;
}

// No command matched: the program's own options, "help [COMANDO]", a group's list, or a refusal.
int runProgram(const QList<Command>& commands, QStringList arguments) {
    const bool helpWord = arguments.value(0) == QLatin1String("help");
    if (helpWord)
        arguments.removeFirst();
    if (const Command* command = find(commands, arguments); helpWord && command)
        return runCommand(*command, {QStringLiteral("--help")});
    // The words before the first option name the group ("db", "db user").
    QStringList words;
    for (const QString& word : arguments) {
        if (word.startsWith(QLatin1Char('-')))
            break;
        words.append(word);
    }
    QString prefix = words.join(QLatin1Char(' '));
    while (!prefix.isEmpty() && !isGroup(commands, prefix))
        prefix = prefix.section(QLatin1Char(' '), 0, -2);
    CommandLine line(
        prefix.isEmpty() ? QStringLiteral("r10ph") : QStringLiteral("r10ph ") + prefix,
        prefix.isEmpty()
            ? QStringLiteral("Linha de comando do módulo R10 (Registro de pH em Meias Carcaças).")
            : QStringLiteral("Comandos de \"r10ph %1\".").arg(prefix));
    declareProgram(line, commands, prefix);
    const QStringList rest = arguments.mid(prefix.isEmpty() ? 0 : prefix.count(QLatin1Char(' ')) + 1);
    if (rest.isEmpty()) {
        (helpWord ? out() : err()) << line.help() << Qt::flush;
        return helpWord ? 0 : 2;
    }
    try {
        line.parse(rest);
    } catch (const UsageError& error) {
        return refused(line, error);
    }
    if (answered(line))
        return 0;
    const QString unknown = (prefix.isEmpty() ? QString() : prefix + QLatin1Char(' ')) + line.argument(0);
    err() << QStringLiteral("Comando desconhecido: %1").arg(unknown) << Qt::endl << line.help() << Qt::flush;
    return 2;
}

} // namespace

} // namespace r10::app

int main(int argc, char** argv) {
    using namespace r10::app;
    const QStringList arguments = r10::os::commandLineArguments(argc, argv);
    const QList<Command> commands = allCommands();
    const Command* command = find(commands, arguments);

    r10::routeQtMessages();
    // A report lays out text with fonts and paints pages, which takes a GUI application object;
    // without a display it draws offscreen. The other commands need neither.
    const bool gui = command && command->gui;
    if (gui && !r10::os::screenReachable())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application;
    if (gui)
        application = std::make_unique<QGuiApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("r10ph"));
    QCoreApplication::setApplicationVersion(r10::version());
    const r10::QtTranslations translations;

    if (command)
        return runCommand(*command, arguments.mid(wordsOf(*command).size()));
    return runProgram(commands, arguments);
}
