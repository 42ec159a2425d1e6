#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace r10::app {

// The arguments of one subcommand: positional words and "--name value" options (or "--name" alone
// for a switch). Every failure throws r10::UserError with a Portuguese message.
class CommandArguments {
public:
    // valueOptions take a value; switches do not; any other "--word" is refused.
    CommandArguments(const QStringList& arguments, const QStringList& valueOptions,
                     const QStringList& switches);

    const QStringList& positional() const { return m_positional; }
    // Throws when there is no positional argument at index; name says what was expected.
    QString positional(int index, const QString& name) const;
    // Throws when there are more positional arguments than expected.
    void expectPositionalCount(int count) const;

    bool has(const QString& option) const { return m_values.contains(option) || m_switches.contains(option); }
    QString value(const QString& option, const QString& fallback = {}) const;
    // A whole number of at least minimum; fallback when the option is absent.
    qint64 number(const QString& option, qint64 fallback, qint64 minimum) const;

private:
    QStringList m_positional;
    QHash<QString, QString> m_values;
    QSet<QString> m_switches;
};

} // namespace r10::app
