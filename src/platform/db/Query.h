#pragma once

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace r10::db {

class Connection;

// A statement with named parameters (":name") on a connection.
//
// Parameters are bound by name without regard to letter case, and one name binds every occurrence
// in the text. Names inside quoted literals, quoted identifiers and comments are not parameters.
// Dates bound to a SQLite connection travel as ISO text 'YYYY-MM-DD HH:MM:SS', the embedded
// host database's date form. Every execution counts one statement on the connection.
class Query {
public:
    explicit Query(Connection& connection, const QString& sqlText = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Connection& connection() const { return m_connection; }

    // Replaces the text (closes an open cursor and forgets bound values).
    void setSql(const QString& sqlText);
    const QString& sql() const { return m_sql; }
    // Distinct parameter names in order of first appearance, as written in the text.
    QStringList parameterNames() const;
    bool hasParameter(const QString& name) const { return parameterIndex(name) >= 0; }

    // Throws r10::Error when the text has no parameter of that name.
    void bind(const QString& name, const QVariant& value);
    QVariant boundValue(const QString& name) const;

    // Runs the statement; a SELECT leaves its cursor before the first row.
    void execute();
    // Array binding: the values of each parameter, one per row, keyed by parameter name (any letter
    // case); a null of the column's type where a row has no value keeps the column's type.
    using BatchValues = QMap<QString, QVariantList>;
    // Runs the statement once for each row of values. Throws r10::Error, before anything reaches
    // the database, when a name is not a parameter of the text or names one twice, when a
    // parameter has no list, or when the lists differ in length. Counts one statement.
    void executeBatch(const BatchValues& values);

    // The next row; false at the end. Throws r10::DatabaseError when the row fails to come.
    bool next();
    bool isActive() const;
    QSqlRecord record() const;
    QVariant value(int column) const;
    // Throws r10::Error when the result has no such column (compared without regard to case).
    QVariant value(const QString& column) const;
    // Ends the cursor; the prepared text stays for the next execution until the text changes or
    // the connection closes.
    void close();

private:
    int parameterIndex(const QString& name) const;
    QVariant toDriverValue(const QVariant& value) const;
    // The lists of executeBatch by parameter index, in the driver's forms.
    std::vector<QVariantList> batchColumns(const BatchValues& values) const;
    QSqlQuery& cursor();
    // The cursor, finished, with the text prepared once until the text or the cursor changes.
    QSqlQuery& preparedCursor();
    // Drops the statement itself, as its connection closes or its text changes.
    void release();

    Connection& m_connection;
    QString m_sql;
    QString m_positionalSql;        // the text with every parameter turned into '?'
    std::vector<QString> m_names;   // distinct names, first spelling kept
    std::vector<int> m_occurrences; // for each '?', the index into m_names
    std::vector<QVariant> m_values;
    std::unique_ptr<QSqlQuery> m_query;
    bool m_prepared = false;
    int m_closeListener = -1;
};

} // namespace r10::db
