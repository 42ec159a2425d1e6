/*
 * Runs SQL with named parameters by turning them into positional ones. setSql() scans the text
 * once, writes each ":name" as '?' and records which parameter each '?' stands for; execute() and
 * executeBatch() bind from that record. The QSqlQuery is made at the first execution and prepared
 * once per text, and next() and value() then read its rows. When the connection closes, a listener
 * drops the QSqlQuery but leaves the text and bound values, so a later execution prepares again.
 */
#include "platform/db/Query.h"

#include "platform/core/Error.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>

#include <algorithm>

namespace r10::db {

namespace {

// A digit cannot start a name, so the colon in 12:30 or :1 is copied as it stands.
bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

} // namespace

Query::Query(Connection& connection, const QString& sqlText)
    : m_connection(connection) {
    // The listener captures this, so the destructor has to unregister it, and the connection has
    // to outlive the query.
    m_closeListener = m_connection.addCloseListener([this] { release(); });
    setSql(sqlText);
}

Query::~Query() {
    m_connection.removeCloseListener(m_closeListener);
}

void Query::setSql(const QString& sqlText) {
    // The prepared statement belongs to the old text, so it goes before the new text is scanned.
    release();
    m_sql = sqlText;
    m_positionalSql.clear();
    m_names.clear();
    m_occurrences.clear();
    m_positionalSql.reserve(sqlText.size());

    const int n = sqlText.size();
    int i = 0;
    // Copies the text from i up to end and moves i there; the scan loop relies on i having
    // advanced.
    auto copyUntil = [&](int end) {
        m_positionalSql += QStringView(sqlText).mid(i, end - i);
        i = end;
    };
    // Qt's driver layer scans the text again for ":name" placeholders and quotes, without knowing
    // comments: a comment holding a colon or a quote character would become a parameter or open a
    // literal there. Such a comment goes to the driver as a blank; any other (the statement tags)
    // stays as written.
    auto copyComment = [&](int end) {
        const QStringView comment = QStringView(sqlText).mid(i, end - i);
        const bool confusing = std::any_of(comment.begin(), comment.end(), [](QChar ch) {
            return ch == QLatin1Char(':') || ch == QLatin1Char('\'') || ch == QLatin1Char('"') ||
                   ch == QLatin1Char('`') || ch == QLatin1Char('[');
        });
        if (confusing) {
            m_positionalSql += QLatin1Char(' ');
            i = end;
        } else {
            copyUntil(end);
        }
    };
    while (i < n) {
        const QChar c = sqlText.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote does not end the literal: in 'a'':b' the scan steps over the middle
            // pair and stops at the last quote, so :b is no parameter. An unclosed literal runs to
            // the end of the text, where qMin keeps the copy within bounds.
            int end = i + 1;
            while (end < n) {
                if (sqlText.at(end) == c) {
                    if (end + 1 < n && sqlText.at(end + 1) == c) {
                        end += 2; // doubled quote inside the literal
                        continue;
                    }
                    break;
                }
                ++end;
            }
            copyUntil(qMin(end + 1, n));
        } else if (c == QLatin1Char('-') && i + 1 < n && sqlText.at(i + 1) == QLatin1Char('-')) {
            // The newline is left out of the comment, so it still separates the lines when the
            // comment is replaced by a blank.
            const int end = sqlText.indexOf(QLatin1Char('\n'), i);
            copyComment(end < 0 ? n : end);
        } else if (c == QLatin1Char('/') && i + 1 < n && sqlText.at(i + 1) == QLatin1Char('*')) {
            const int end = sqlText.indexOf(QStringLiteral("*/"), i + 2);
            copyComment(end < 0 ? n : end + 2);
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sqlText.at(i + 1)) &&
                   (i == 0 || sqlText.at(i - 1) != QLatin1Char(':'))) {
            // Neither colon of "a::b" gets here: the first is not followed by a name, and the
            // second follows a colon.
            int end = i + 1;
            while (end < n && isNameChar(sqlText.at(end)))
                ++end;
            const QString name = sqlText.mid(i + 1, end - i - 1);
            // Repeated names share one entry. For "a = :Id or b = :id or c = :x" the names are Id
            // and x, the occurrences 0, 0, 1, and the text sent is "a = ? or b = ? or c = ?".
            int index = parameterIndex(name);
            if (index < 0) {
                index = static_cast<int>(m_names.size());
                m_names.push_back(name);
            }
            m_occurrences.push_back(index);
            m_positionalSql += QLatin1Char('?');
            i = end;
        } else {
            m_positionalSql += c;
            ++i;
        }
    }
    // Execution does not check that a parameter was bound; one that never was travels as this
    // empty variant.
    m_values.assign(m_names.size(), QVariant());
}

QStringList Query::parameterNames() const {
    QStringList names;
    for (const auto& name : m_names)
        names << name;
    return names;
}

int Query::parameterIndex(const QString& name) const {
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void Query::bind(const QString& name, const QVariant& value) {
    const int index = parameterIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
    m_values[index] = value;
}

QVariant Query::boundValue(const QString& name) const {
    const int index = parameterIndex(name);
    // An unknown name gives an empty variant here, whereas bind() throws.
    return index < 0 ? QVariant() : m_values[index];
}

QVariant Query::toDriverValue(const QVariant& value) const {
    // Nulls pass unchanged, which keeps the type they carry.
    if (m_connection.dialect() != Dialect::Sqlite || value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        // A date gets a midnight time, so 5 March 2024 becomes '2024-03-05 00:00:00'. Dates and
        // date-times then have the same width and compare as text in time order.
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QSqlQuery& Query::cursor() {
    if (!m_query) {
        // database() throws when the connection is closed, so executing on a closed connection
        // fails here. Forward-only has to be set before the statement runs, and it limits reading
        // to next().
        m_query = std::make_unique<QSqlQuery>(m_connection.database());
        m_query->setForwardOnly(true);
    }
    return *m_query;
}

QSqlQuery& Query::preparedCursor() {
    QSqlQuery& q = cursor();
    // Ends the previous result but keeps the prepared statement, ready for new values.
    q.finish();
    // The per-opening statements of a report run hundreds of times with the same text; parsing
    // it again each time cost more than running it.
    if (!m_prepared) {
        if (!q.prepare(m_positionalSql))
            m_connection.throwSqlError(q.lastError());
        // Set only after prepare() succeeds, so a failed text is prepared again at the next
        // execution.
        m_prepared = true;
    }
    return q;
}

void Query::execute() {
    QSqlQuery& q = preparedCursor();
    // One value may fill several places: with occurrences 0, 0, 1 the first parameter goes to
    // positions 0 and 1, the second to position 2.
    for (int position = 0; position < static_cast<int>(m_occurrences.size()); ++position)
        q.bindValue(position, toDriverValue(m_values[m_occurrences[position]]));
    // Counted before the run, so a statement that fails counts too.
    m_connection.countStatement();
    if (!q.exec())
        m_connection.throwSqlError(q.lastError());
}

std::vector<QVariantList> Query::batchColumns(const BatchValues& values) const {
    std::vector<QVariantList> columns(m_names.size());
    // Catches keys such as "id" and "ID": the map holds them as two entries, but both lead to the
    // same parameter.
    std::vector<bool> given(m_names.size(), false);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int index = parameterIndex(it.key());
        if (index < 0)
            throw Error(QStringLiteral("Parâmetro '%1' não encontrado").arg(it.key()));
        if (given[index])
            throw Error(QStringLiteral("Parâmetro '%1' informado mais de uma vez").arg(m_names[index]));
        // Each list is measured against the first, which is enough to make them all equal in
        // length.
        if (it->size() != values.cbegin()->size())
            throw Error(
                QStringLiteral("Listas de valores de tamanhos diferentes para os parâmetros '%1' e '%2'")
                    .arg(values.cbegin().key(), it.key()));
        given[index] = true;
        columns[index].reserve(it->size());
        for (const QVariant& v : *it)
            columns[index] << toDriverValue(v);
    }
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (!given[i])
            throw Error(QStringLiteral("Parâmetro '%1' sem valores").arg(m_names[i]));
    }
    return columns;
}

void Query::executeBatch(const BatchValues& values) {
    // Checked and converted before the cursor is touched, so bad input leaves an open result as it
    // was and counts no statement.
    const std::vector<QVariantList> columns = batchColumns(values);
    QSqlQuery& q = preparedCursor();
    for (int position = 0; position < static_cast<int>(m_occurrences.size()); ++position)
        q.bindValue(position, columns[m_occurrences[position]]);
    m_connection.countStatement();
    if (!q.execBatch())
        m_connection.throwSqlError(q.lastError());
}

bool Query::next() {
    if (!m_query || !m_query->isActive())
        return false;
    if (m_query->next())
        return true;
    // A row that fails to come (a host function's error, a damaged page) is an error, not the end.
    if (m_query->lastError().isValid())
        m_connection.throwSqlError(m_query->lastError());
    return false;
}

bool Query::isActive() const {
    return m_query && m_query->isActive();
}

QSqlRecord Query::record() const {
    return isActive() ? m_query->record() : QSqlRecord();
}

QVariant Query::value(int column) const {
    return isActive() ? m_query->value(column) : QVariant();
}

QVariant Query::value(const QString& column) const {
    // An inactive cursor also gives -1, so reading by name without a result reports the column as
    // not found.
    const int index = isActive() ? m_query->record().indexOf(column) : -1;
    if (index < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado").arg(column));
    return m_query->value(index);
}

void Query::close() {
    if (m_query)
        m_query->finish();
}

void Query::release() {
    m_query.reset();
    // The flag must fall with the statement: left true, it would make preparedCursor() skip
    // preparing the next QSqlQuery.
    m_prepared = false;
}

} // namespace r10::db
