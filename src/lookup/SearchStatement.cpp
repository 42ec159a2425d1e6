/*
 * Builds the text of a lookup query as a list of lines, so that condition and order can be swapped
 * without parsing the caller's SQL. wrap lays down five starting lines; setWhere and setOrderBy
 * then find their place by the marker comments and replace only their own part. condition produces
 * the text meant for setWhere, using Predicado and the quoting helpers.
 */
#include "lookup/SearchStatement.h"

namespace r10::lookup {

SearchStatement SearchStatement::wrap(const QString& sql, const QString& closing) {
    return SearchStatement({QStringLiteral("SELECT * FROM ("), sql, closing, WhereMarker, OrderByMarker});
}

int SearchStatement::lastLineWith(const QString& marker) const {
    // Searched from the end because the caller's SQL stands above the markers and may hold the
    // same text.
    for (int i = static_cast<int>(m_lines.size()) - 1; i >= 0; --i) {
        if (m_lines.at(i).contains(marker))
            return i;
    }
    return 0;
}

void SearchStatement::setWhere(const QString& condition) {
    const int where = lastLineWith(WhereMarker);
    const int orderBy = lastLineWith(OrderByMarker);
    if (where < orderBy)
        m_lines.remove(where, orderBy - where);
    m_lines.insert(where, WhereMarker);
    m_lines.insert(where + 1, QStringLiteral("WHERE ") + condition);
}

void SearchStatement::setOrderBy(const QString& column) {
    const int orderBy = lastLineWith(OrderByMarker);
    m_lines.remove(orderBy, m_lines.size() - orderBy);
    m_lines.append(OrderByMarker);
    m_lines.append(QStringLiteral("ORDER BY ") + quoteIdentifier(column));
}

QString SearchStatement::condition(const QString& column, CaseMode mode, const QString& operador,
                                   const QString& text) {
    const QString quoted = quoteIdentifier(column);
    switch (mode) {
    case CaseMode::Upper:
        // arg runs before the predicate is joined, so a %1 in the search text is not taken for a
        // placeholder.
        return QStringLiteral("UPPER(%1) ").arg(quoted) + Predicado(operador, asciiUpper(text));
    case CaseMode::Lower:
        return QStringLiteral("LOWER(%1) ").arg(quoted) + Predicado(operador, asciiLower(text));
    case CaseMode::Identical:
        break;
    }
    return quoted + QLatin1Char(' ') + Predicado(operador, text);
}

QString SearchStatement::Predicado(const QString& operador, const QString& valor) {
    // A blank value with Contendo gives LIKE '%%', which any non-null text matches.
    const QString value = valor.trimmed();
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE %1 ").arg(quoteLiteral(QLatin1Char('%') + value + QLatin1Char('%')));
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE %1 ").arg(quoteLiteral(value + QLatin1Char('%')));
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE %1 ").arg(quoteLiteral(QLatin1Char('%') + value));
    return operador + QLatin1Char(' ') + quoteLiteral(value) + QLatin1Char(' ');
}

QString SearchStatement::quoteLiteral(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString SearchStatement::quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString SearchStatement::asciiUpper(const QString& text) {
    QString result = text;
    for (QChar& ch : result) {
        // Accented letters pass through unchanged: ação becomes AçãO.
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    }
    return result;
}

QString SearchStatement::asciiLower(const QString& text) {
    QString result = text;
    for (QChar& ch : result) {
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() - 'A' + 'a');
    }
    return result;
}

} // namespace r10::lookup
