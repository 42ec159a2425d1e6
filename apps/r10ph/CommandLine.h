#pragma once

#include "platform/core/Error.h"

#include <QCommandLineParser>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace r10::app {

// The command was called the wrong way (an unknown option, a missing or malformed value, options
// that exclude each other): exit status 2, with a pointer to the command's help.
class UsageError : public UserError {
public:
    using UserError::UserError;
};

// The options and arguments of one r10ph command, read with QCommandLineParser: "--name value",
// "--name=value", "-name" for "--name", "--" before arguments that begin with a dash. Every
// command also takes -h/--help and --version. A single-value option given twice, an unknown
// option and a missing required one are usage errors with a Portuguese message.
class CommandLine {
public:
    // command: the words that call it ("r10ph db demo"); description: a Portuguese paragraph for
    // the help.
    CommandLine(const QString& command, const QString& description);

    // A required positional argument, in order; description says what the value is.
    CommandLine& argument(const QString& name, const QString& description);
    // An option taking one value (valueName in the help); required ones are checked by parse().
    CommandLine& option(const QString& name, const QString& valueName, const QString& description,
                        bool required = false);
    // An option taking one value that may be given several times.
    CommandLine& repeatable(const QString& name, const QString& valueName, const QString& description);
    // An option without a value.
    CommandLine& flag(const QString& name, const QString& description);
    // A paragraph printed after the options in the help (examples, notes).
    CommandLine& epilogue(const QString& text);
    // Everything from the first positional argument on stays positional (for the program's own
    // words, which name the command whose options follow).
    CommandLine& stopAtFirstArgument();

    // Reads arguments (without the program and command words). Throws UsageError. When help or
    // the version is asked for, nothing else is checked.
    void parse(const QStringList& arguments);

    bool helpRequested() const { return m_help; }
    bool versionRequested() const { return m_version; }
    QString help() const;
    // "Use \"r10ph report --help\" ...": the line that follows a usage error.
    QString helpHint() const;

    bool isSet(const QString& name) const;
    // The option's value, or fallback when it is absent.
    QString value(const QString& name, const QString& fallback = {}) const;
    QStringList values(const QString& name) const;
    // The positional arguments, and one of them (index < the declared count).
    QStringList arguments() const { return m_parser.positionalArguments(); }
    QString argument(int index) const { return arguments().value(index); }

    // The option's value as a whole number in [minimum, maximum]; fallback when it is absent.
    qint64 integer(const QString& name, qint64 minimum, qint64 maximum, qint64 fallback) const;
    // The option's value as a date (DD/MM/AAAA or AAAA-MM-DD); a null date when it is absent.
    QDate date(const QString& name) const;
    // Throws UsageError naming both options when more than one of names is set.
    void refuseTogether(const QStringList& names) const;

    // The text as a whole number in [minimum, maximum]; what names the value in the message.
    static qint64 parseInteger(const QString& text, const QString& what, qint64 minimum, qint64 maximum);
    // The text as a date, DD/MM/AAAA or AAAA-MM-DD.
    static QDate parseDate(const QString& text, const QString& what);

private:
    struct Declared {
        QString name;
        QString valueName;
        QString description;
        bool required = false;
        bool repeatable = false;
    };

    const Declared* declared(const QString& name) const;
    QString usageLine() const;
    [[noreturn]] void refuse(const QStringList& arguments) const;

    QString m_command;
    QString m_description;
    QString m_epilogue;
    QList<Declared> m_arguments;
    QList<Declared> m_options;
    QCommandLineParser m_parser;
    bool m_stopAtFirstArgument = false;
    bool m_help = false;
    bool m_version = false;
};

} // namespace r10::app
