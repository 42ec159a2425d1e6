#pragma once

#include <QString>
#include <QStringList>

namespace r10::lookup {

// The statement of a lookup dialog: the caller's SELECT wrapped as a derived table, followed by
// two marker comments after which the dialogs put their search condition and their order.
//
// The search value and the column name come from the user and are pasted into the text (the
// statement is rebuilt per search): values always as single-quoted literals with quotes doubled,
// column names double-quoted with double quotes doubled.
class SearchStatement {
public:
    enum class CaseMode { Upper, Lower, Identical };

    static constexpr QLatin1StringView WhereMarker{"/* Clausula WHERE */"};
    static constexpr QLatin1StringView OrderByMarker{"/* Clausula ORDER BY */"};

    // "SELECT * FROM (", sql as one line, closing (the closing parenthesis, with an alias when
    // wanted), then the two markers.
    static SearchStatement wrap(const QString& sql, const QString& closing);

    // Replaces the condition between the markers: from the last line holding the WHERE marker up
    // to (not including) the last holding the ORDER BY marker.
    void setWhere(const QString& condition);
    // Replaces everything from the last ORDER BY marker on by an ascending order on column.
    void setOrderBy(const QString& column);
    void append(const QString& line) { m_lines.append(line); }

    const QStringList& lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

    // The search condition: the column expression of the case mode and the predicate of the
    // operator for text (converted to the case mode, letters a to z only).
    static QString condition(const QString& column, CaseMode mode, const QString& operador,
                             const QString& text);
    // "LIKE '%v%' ", "LIKE 'v%' ", "LIKE '%v' " for Contendo, Iniciado, Finalizado; otherwise
    // the operator followed by the literal. The value is trimmed first; % and _ keep their
    // pattern meaning.
    static QString Predicado(const QString& operador, const QString& valor);

    static QString quoteLiteral(const QString& value);
    static QString quoteIdentifier(const QString& name);
    // Upper/lower case of the letters a to z only, as the dialogs compare names and search texts.
    static QString asciiUpper(const QString& text);
    static QString asciiLower(const QString& text);

private:
    explicit SearchStatement(QStringList lines)
        : m_lines(std::move(lines)) {}
    int lastLineWith(const QString& marker) const;

    QStringList m_lines;
};

} // namespace r10::lookup
