/*
 * Sorts a subcommand's words in one pass into positional words, option values and switches, which
 * the other methods then only look up. Option names are kept without their dashes. Unknown options
 * and missing values fail in the constructor, while positional counts and number ranges are
 * checked only when a command asks for them.
 */
#include "CommandArguments.h"

#include "platform/core/Error.h"

namespace r10::app {

CommandArguments::CommandArguments(const QStringList& arguments, const QStringList& valueOptions,
                                   const QStringList& switches) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (!word.startsWith(QLatin1String("--"))) {
            m_positional << word;
            continue;
        }
        const QString name = word.mid(2);
        if (switches.contains(name)) {
            m_switches.insert(name);
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= arguments.size())
                throw UserError(QStringLiteral("A opção %1 precisa de um valor.").arg(word));
            // The next word is taken as the value even if it begins with dashes, and ++i keeps it
            // from being read again. An option given twice keeps its last value.
            m_values.insert(name, arguments.at(++i));
        } else {
            throw UserError(QStringLiteral("Opção desconhecida: %1").arg(word));
        }
    }
}

QString CommandArguments::positional(int index, const QString& name) const {
    if (index >= m_positional.size())
        throw UserError(QStringLiteral("Falta o argumento %1.").arg(name));
    return m_positional.at(index);
}

void CommandArguments::expectPositionalCount(int count) const {
    if (m_positional.size() > count)
        throw UserError(QStringLiteral("Argumento inesperado: %1").arg(m_positional.at(count)));
}

QString CommandArguments::value(const QString& option, const QString& fallback) const {
    return m_values.value(option, fallback);
}

// The minimum applies only to a given value; the fallback is returned unchecked. With a minimum of
// 1, "0", "abc" and "2.5" are all refused.
qint64 CommandArguments::number(const QString& option, qint64 fallback, qint64 minimum) const {
    if (!m_values.contains(option))
        return fallback;
    bool ok = false;
    const qint64 result = m_values.value(option).toLongLong(&ok);
    if (!ok || result < minimum)
        throw UserError(
            QStringLiteral("Valor inválido para --%1: \"%2\" (informe um número inteiro a partir de %3).")
                .arg(option, m_values.value(option))
                .arg(minimum));
    return result;
}

} // namespace r10::app
