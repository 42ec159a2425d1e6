/*
 * Keeps two records of a command's options in step: the declared lists serve the help and the
 * Portuguese messages, while QCommandLineParser splits the words. A command first declares its
 * arguments and options, then parse() reads the words, and after that the getters answer from the
 * parser. Presence and count are checked in parse(); number ranges and date forms only when a
 * getter asks for the value. Wrong calls found here end in a thrown UsageError.
 */
#include "CommandLine.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace r10::app {

namespace {

// Puts back the dashes the parser strips from a name: x becomes -x, linha becomes --linha.
QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Two columns: the names, then the description; a description's own line breaks stay indented.
QString table(const QList<QPair<QString, QString>>& rows) {
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    // A name longer than 28 does not widen the column; its description starts on the next line, at
    // the same indent. With width 10, a name of 6 characters takes 2 + 6 + 6 = 14 columns before
    // its description, which equals indent, width + 4.
    width = std::min<qsizetype>(width, 28);
    QString text;
    for (const auto& row : rows) {
        const QString indent = QString(width + 4, QLatin1Char(' '));
        QString description = row.second;
        description.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
        text += QStringLiteral("  ") + row.first;
        if (row.first.size() > width)
            text += QLatin1Char('\n') + indent;
        else
            text += QString(width - row.first.size() + 2, QLatin1Char(' '));
        text += description + QLatin1Char('\n');
    }
    return text;
}

} // namespace

CommandLine::CommandLine(const QString& command, const QString& description)
    : m_command(command)
    , m_description(description) {
    // "-line 1" reads as "--line 1": there are no one-letter options to bundle.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // These two are registered with the parser but not in m_options, so the duplicate check in
    // parse() passes over them and help() adds their rows itself.
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    m_parser.addOption(QCommandLineOption(QStringLiteral("version")));
}

CommandLine& CommandLine::argument(const QString& name, const QString& description) {
    m_arguments.append({name, {}, description});
    return *this;
}

CommandLine& CommandLine::option(const QString& name, const QString& valueName, const QString& description,
                                 bool required) {
    // Both records need the option: without this one it would have no help row and no checks,
    // without the next the parser would refuse it as unknown. valueName must not be empty, because
    // an empty one marks a flag in parse(), refuse() and help().
    m_options.append({name, valueName, description, required, false});
    m_parser.addOption(QCommandLineOption(name, description, valueName));
    return *this;
}

CommandLine& CommandLine::repeatable(const QString& name, const QString& valueName,
                                     const QString& description) {
    m_options.append({name, valueName, description, false, true});
    m_parser.addOption(QCommandLineOption(name, description, valueName));
    return *this;
}

CommandLine& CommandLine::flag(const QString& name, const QString& description) {
    m_options.append({name, {}, description});
    m_parser.addOption(QCommandLineOption(name, description));
    return *this;
}

CommandLine& CommandLine::epilogue(const QString& text) {
    m_epilogue = text;
    return *this;
}

// Sets both halves of the rule: the parser leaves later words such as --pdf as they are, and
// parse() accepts more words than there are declared arguments.
CommandLine& CommandLine::stopAtFirstArgument() {
    m_stopAtFirstArgument = true;
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    return *this;
}

// Returns null for a name not in m_options, help and version included. The pointer leads into that
// list, so it must not be kept while further options are declared.
const CommandLine::Declared* CommandLine::declared(const QString& name) const {
    const auto found =
        std::find_if(m_options.begin(), m_options.end(), [&](const Declared& s) { return s.name == name; });
    return found == m_options.end() ? nullptr : &*found;
}

void CommandLine::parse(const QStringList& arguments) {
    // The parser skips the first word as the program name, so m_command fills that place; without
    // it the first real argument would be lost.
    if (!m_parser.parse(QStringList{m_command} + arguments))
        refuse(arguments);
    // Read only once the parser has accepted the words: an unknown option beside --help is still
    // refused, a missing argument is not.
    m_help = m_parser.isSet(QStringLiteral("help"));
    m_version = m_parser.isSet(QStringLiteral("version"));
    if (m_help || m_version)
        return;

    for (const Declared& option : m_options) {
        // A flag counts as an empty list, so repeating it is accepted. For --dpi 100 --dpi 200 the
        // list holds two values, and the message shows both.
        const QStringList given = option.valueName.isEmpty() ? QStringList() : m_parser.values(option.name);
        if (!option.repeatable && given.size() > 1)
            throw UsageError(
                QStringLiteral("A opção --%1 foi informada mais de uma vez (%2); informe-a uma vez só.")
                    .arg(option.name, given.join(QStringLiteral(", "))));
    }
    for (const Declared& option : m_options) {
        if (option.required && !m_parser.isSet(option.name))
            throw UsageError(
                QStringLiteral("Falta a opção --%1 %2: %3.")
                    .arg(option.name, option.valueName, option.description.section(QLatin1Char('\n'), 0, 0)));
    }
    // The number given is also the index of the first missing argument: with two declared and one
    // given, at(1) is the one to name. For a surplus, the declared count is the index of the first
    // extra word.
    const QStringList positional = m_parser.positionalArguments();
    if (positional.size() < m_arguments.size()) {
        const Declared& missing = m_arguments.at(positional.size());
        throw UsageError(QStringLiteral("Falta o argumento %1: %2.").arg(missing.name, missing.description));
    }
    if (!m_stopAtFirstArgument && positional.size() > m_arguments.size())
        throw UsageError(
            QStringLiteral("Argumento inesperado: \"%1\".").arg(positional.at(m_arguments.size())));
}

// QCommandLineParser says what went wrong in English; the same causes are found again here to say
// them in Portuguese.
void CommandLine::refuse(const QStringList& arguments) const {
    // Settled first, so the loop below need not tell an unknown name from a flag.
    if (!m_parser.unknownOptionNames().isEmpty())
        throw UsageError(
            QStringLiteral("Opção desconhecida: %1").arg(dashed(m_parser.unknownOptionNames().first())));
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (word == QLatin1String("--"))
            break;
        // A lone dash is a positional word, not an option.
        if (!word.startsWith(QLatin1Char('-')) || word.size() < 2)
            continue;
        // Both --dpi=300 and -dpi=300 give dpi.
        const QString name =
            word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
        const Declared* option = declared(name);
        const bool takesValue = option && !option->valueName.isEmpty();
        const bool hasValue = word.contains(QLatin1Char('='));
        if (!takesValue && hasValue)
            throw UsageError(QStringLiteral("A opção --%1 não leva valor.").arg(name));
        // Only the last word can lack its value; elsewhere the parser takes the next word as the
        // value, even one that begins with a dash.
        if (takesValue && !hasValue && i + 1 == arguments.size())
            throw UsageError(
                QStringLiteral("A opção --%1 precisa de um valor (%2).").arg(name, option->valueName));
        // Steps over the value, so in --dpi -5 the -5 is not examined as an option.
        if (takesValue && !hasValue)
            ++i;
    }
    // Reached when no cause above matched; the parser's own text is then the only explanation
    // left.
    throw UsageError(QStringLiteral("Argumentos inválidos (%1).").arg(m_parser.errorText()));
}

QString CommandLine::usageLine() const {
    QString line = QStringLiteral("Uso: ") + m_command;
    for (const Declared& argument : m_arguments)
        line += QLatin1Char(' ') + argument.name;
    // Only required options are spelled out; the others are covered by the closing [opções].
    for (const Declared& option : m_options) {
        if (option.required)
            line += QStringLiteral(" --%1 %2").arg(option.name, option.valueName);
    }
    if (m_stopAtFirstArgument)
        return line + QStringLiteral(" [argumentos]");
    return line + QStringLiteral(" [opções]");
}

QString CommandLine::help() const {
    QString text = usageLine() + QStringLiteral("\n\n") + m_description + QStringLiteral("\n");
    if (!m_arguments.isEmpty()) {
        QList<QPair<QString, QString>> rows;
        for (const Declared& argument : m_arguments)
            rows.append({argument.name, argument.description});
        text += QStringLiteral("\nArgumentos:\n") + table(rows);
    }
    QList<QPair<QString, QString>> rows;
    for (const Declared& option : m_options) {
        QString names = QStringLiteral("--") + option.name;
        if (!option.valueName.isEmpty())
            names += QLatin1Char(' ') + option.valueName;
        QString description = option.description;
        if (option.required)
            description += QStringLiteral(" (obrigatória)");
        if (option.repeatable)
            description += QStringLiteral(" (pode ser repetida)");
        rows.append({names, description});
    }
    rows.append({QStringLiteral("-h, --help"), QStringLiteral("mostra esta ajuda")});
    rows.append({QStringLiteral("--version"), QStringLiteral("mostra a versão do r10ph")});
    text += QStringLiteral("\nOpções:\n") + table(rows);
    if (!m_epilogue.isEmpty())
        text += QLatin1Char('\n') + m_epilogue + QLatin1Char('\n');
    return text + QStringLiteral("\nCódigo de saída: 0 concluído, 1 falha, 2 uso incorreto.\n");
}

QString CommandLine::helpHint() const {
    return QStringLiteral("Use \"%1 --help\" para ver as opções.").arg(m_command);
}

bool CommandLine::isSet(const QString& name) const {
    return m_parser.isSet(name);
}

QString CommandLine::value(const QString& name, const QString& fallback) const {
    // An option given as --pdf= is set, so it yields an empty text and not the fallback.
    return m_parser.isSet(name) ? m_parser.value(name) : fallback;
}

QStringList CommandLine::values(const QString& name) const {
    return m_parser.values(name);
}

qint64 CommandLine::integer(const QString& name, qint64 minimum, qint64 maximum, qint64 fallback) const {
    // The fallback is returned as it is, without a check against the bounds.
    if (!m_parser.isSet(name))
        return fallback;
    return parseInteger(m_parser.value(name), QStringLiteral("--") + name, minimum, maximum);
}

QDate CommandLine::date(const QString& name) const {
    if (!m_parser.isSet(name))
        return {};
    return parseDate(m_parser.value(name), QStringLiteral("--") + name);
}

void CommandLine::refuseTogether(const QStringList& names) const {
    QStringList given;
    for (const QString& name : names) {
        if (m_parser.isSet(name))
            given.append(QStringLiteral("--") + name);
    }
    // One name or none passes. With three set, the first two are joined by a comma and the last
    // follows the "e": --pdf, --png e --json.
    if (given.size() > 1)
        throw UsageError(QStringLiteral("As opções %1 e %2 não podem ser usadas juntas; escolha uma.")
                             .arg(given.mid(0, given.size() - 1).join(QStringLiteral(", ")), given.last()));
}

qint64 CommandLine::parseInteger(const QString& text, const QString& what, qint64 minimum, qint64 maximum) {
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // ok is false for text such as 12.5 and for numbers too large for qint64, so both get the same
    // message as a value out of range.
    if (!ok || number < minimum || number > maximum)
        throw UsageError(
            QStringLiteral("Valor inválido para %1: \"%2\" (informe um número inteiro de %3 a %4).")
                .arg(what, text)
                .arg(minimum)
                .arg(maximum));
    return number;
}

QDate CommandLine::parseDate(const QString& text, const QString& what) {
    static const QRegularExpression brazilian(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    QDate date;
    // The pattern picks the format, so 05/03/2024 is read as 5 March. Text matching neither
    // pattern leaves date null, and 31/02/2024 matches but is no real day; both fail the isValid()
    // check.
    if (brazilian.match(text).hasMatch())
        date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    else if (iso.match(text).hasMatch())
        date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw UsageError(
            QStringLiteral("Data inválida para %1: \"%2\" (use DD/MM/AAAA ou AAAA-MM-DD).").arg(what, text));
    return date;
}

} // namespace r10::app
