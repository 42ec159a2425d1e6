/*
 * Keeps a query's rows in memory as an editable table with a cursor. open() runs the provider made
 * by setQuery(), which either loads the whole result or leaves the query in m_reading, so that
 * rows arrive as the cursor needs them. Both ways go through startReading(), which maps columns to
 * fields, and appendCurrentRow(), which checks and converts values. Work that needs the full set,
 * such as counting or sorting, calls readRest() first. Changes are made in m_buffer between edit()
 * or append() and post(), which stores them in m_rows; nothing here writes them to the database.
 */
#include "platform/db/ClientDataSet.h"

#include "platform/core/Error.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace r10::db {

namespace {

// The column's declared type decides; if the driver reports none, the type of the sample from the
// first row does. A type not listed becomes String.
FieldType typeOf(const QSqlField& field, const QVariant& sample) {
    const int id = field.metaType().id() != QMetaType::UnknownType ? field.metaType().id() : sample.typeId();
    switch (id) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// Nulls sort before other values and equal each other, so locate() with a null finds the first
// record where the field is null.
int compareValues(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const auto order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

} // namespace

ClientDataSet::ClientDataSet(const QString& name)
    : m_name(name) {}

void ClientDataSet::addField(const FieldDef& field) {
    // Stored rows are indexed by field position, so the field list must not grow under them.
    if (isActive())
        throw Error(QStringLiteral("%1: não é possível definir campos com a tabela aberta").arg(m_name));
    m_fields.push_back(field);
}

void ClientDataSet::clearFields() {
    close();
    m_fields.clear();
}

int ClientDataSet::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

FieldDef& ClientDataSet::fieldByName(const QString& name) {
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("%1: Campo '%2' não encontrado").arg(m_name, name));
    return m_fields[i];
}

const FieldDef& ClientDataSet::fieldByName(const QString& name) const {
    return const_cast<ClientDataSet*>(this)->fieldByName(name);
}

// The provider keeps the bare pointer: the query must exist whenever open() runs and, when rows
// are read on demand, until reading stops. A null query removes the provider, and open() then
// gives an empty table.
void ClientDataSet::setQuery(Query* query, Fetch fetch) {
    if (!query) {
        m_provider = nullptr;
        return;
    }
    m_provider = [query, fetch](ClientDataSet& self) {
        query->execute();
        if (fetch == Fetch::All) {
            self.loadFrom(*query);
            query->close();
        } else {
            self.startReading(*query);
        }
    };
}

void ClientDataSet::open() {
    if (isActive())
        return;
    m_rows.clear();
    m_state = State::Browse;
    try {
        if (m_provider)
            m_provider(*this);
    } catch (...) {
        // Puts the state back to Inactive and closes a query still being read, so a failed
        // provider leaves no half-loaded table.
        close();
        throw;
    }
    sortRows();
    first();
}

// The field definitions, index field and provider survive, so the next open() uses them again.
void ClientDataSet::close() {
    stopReading();
    m_state = State::Inactive;
    m_rows.clear();
    m_buffer.clear();
    m_current = -1;
    m_eof = m_bof = true;
}

void ClientDataSet::loadFrom(Query& query) {
    startReading(query);
    readRest();
    sortRows();
    first();
}

void ClientDataSet::startReading(Query& query) {
    stopReading();
    const QSqlRecord record = query.record();
    const int columns = record.count();
    // The first row is fetched before the fields are built because typeOf() may need its values.
    // It is stored at the end of this method, since another next() would skip it.
    const bool hasRow = query.next();
    // Fields defined beforehand, or left from an earlier opening, are kept as they are.
    if (m_fields.empty()) {
        for (int c = 0; c < columns; ++c)
            m_fields.push_back(
                FieldDef{record.fieldName(c), typeOf(record.field(c), hasRow ? query.value(c) : QVariant())});
    }
    // m_targets[c] is the field that receives column c, or -1 if no field has its name. With
    // fields ID and NAME, the columns NAME, X, ID give 1, -1, 0.
    m_targets.assign(columns, -1);
    for (int c = 0; c < columns; ++c)
        m_targets[c] = fieldIndex(record.fieldName(c));
    if (!hasRow) {
        query.close();
        return;
    }
    m_reading = &query;
    auto stop = qScopeGuard([this] { stopReading(); });
    appendCurrentRow();
    stop.dismiss();
}

// Fetches one more row, and is const because recordCount() reads through it. The guard closes the
// query both at the end of the rows and when a value is refused.
bool ClientDataSet::readRow() const {
    if (!m_reading)
        return false;
    auto stop = qScopeGuard([this] { stopReading(); });
    if (!m_reading->next())
        return false;
    appendCurrentRow();
    stop.dismiss();
    return true;
}

void ClientDataSet::readRest() const {
    while (readRow()) {
    }
}

void ClientDataSet::stopReading() const {
    if (m_reading)
        std::exchange(m_reading, nullptr)->close();
}

void ClientDataSet::appendCurrentRow() const {
    const Query& query = *m_reading;
    // A field without a column in the query stays null.
    QVector<QVariant> row(fieldCount());
    int notANumber = -1;
    for (int c = 0; c < static_cast<int>(m_targets.size()); ++c) {
        const int f = m_targets[c];
        if (f < 0)
            continue;
        const QVariant value = query.value(c);
        if (notANumber < 0 && !readsAsNumber(value, m_fields[f]))
            notANumber = c;
        row[f] = convert(value, m_fields[f]);
    }
    if (notANumber >= 0)
        throw DatabaseError(
            QStringLiteral("O valor \"%1\" do campo %2 não é um número (%3, linha %4: %5). Corrija o "
                           "registro no banco de dados.")
                .arg(query.value(notANumber).toString(), query.record().fieldName(notANumber),
                     m_name.isEmpty() ? QStringLiteral("consulta") : m_name)
                .arg(m_rows.size() + 1)
                .arg(describe(row, m_targets[notANumber])));
    m_rows.push_back(std::move(row));
}

// Only text and byte arrays bound for a numeric field are tested, because convert() would quietly
// turn "abc" into 0. Nulls pass and stay null.
bool ClientDataSet::readsAsNumber(const QVariant& value, const FieldDef& field) {
    if (field.type != FieldType::Float && field.type != FieldType::Integer)
        return true;
    if (value.isNull() || (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray))
        return true;
    bool ok = false;
    value.toString().trimmed().toDouble(&ok);
    return ok;
}

QString ClientDataSet::describe(const QVector<QVariant>& row, int except) const {
    QStringList values;
    // Six filled fields at most, to keep the message short.
    for (int f = 0; f < fieldCount() && values.size() < 6; ++f) {
        if (f != except && !row[f].isNull())
            values << m_fields[f].name + QLatin1Char('=') + row[f].toString();
    }
    return values.join(QStringLiteral(", "));
}

QVariant ClientDataSet::convert(const QVariant& value, const FieldDef& field) const {
    if (value.isNull())
        return QVariant();
    switch (field.type) {
    case FieldType::String: {
        // Fifteen significant digits hide binary rounding: 0.30000000000000004 becomes "0.3".
        QString text = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 15)
                                                           : value.toString();
        // A size of 0 means no limit; with size 5, "ABCDEFG" is cut to "ABCDE".
        if (field.size > 0 && text.size() > field.size)
            text.truncate(field.size);
        return text;
    }
    case FieldType::Integer:
        return value.toLongLong();
    case FieldType::Float:
        return value.toDouble();
    case FieldType::DateTime: {
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        // Other values are parsed as text, first with a space between date and time, then as ISO
        // 8601. Text that fits neither becomes null, without an error.
        const QString text = value.toString();
        QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(text, Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Blob:
        return value.toByteArray();
    }
    return value;
}

void ClientDataSet::checkBrowse() const {
    if (m_state == State::Inactive)
        throw Error(QStringLiteral("%1: a tabela não está aberta").arg(m_name));
}

void ClientDataSet::first() {
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
}

void ClientDataSet::last() {
    readRest();
    m_current = static_cast<int>(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
}

// Counting fetches the rows not read yet, so it ends reading on demand and can throw for a bad
// value in a later row.
int ClientDataSet::recordCount() const {
    readRest();
    return static_cast<int>(m_rows.size());
}

void ClientDataSet::next() {
    // A row is fetched only when the cursor stands on the last one loaded. At the end m_current
    // stays put and only m_eof changes: with 3 rows, the third next() after first() leaves it at
    // 2.
    if (m_current + 1 < static_cast<int>(m_rows.size()) || readRow()) {
        ++m_current;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void ClientDataSet::prior() {
    if (m_current > 0) {
        --m_current;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void ClientDataSet::moveTo(int row) {
    if (row < 0 || row >= recordCount())
        throw Error(QStringLiteral("%1: registro %2 inexistente").arg(m_name).arg(row));
    m_current = row;
    m_bof = m_eof = false;
}

bool ClientDataSet::locate(const QString& field, const QVariant& value) {
    checkBrowse();
    const int f = fieldIndex(field);
    if (f < 0)
        throw Error(QStringLiteral("%1: Campo '%2' não encontrado").arg(m_name, field));
    // Converted like the stored values, so that the text "12" finds the integer 12.
    const QVariant wanted = convert(value, m_fields[f]);
    // recordCount() loads the remaining rows on the first pass, so the search covers the whole
    // result. Without a match the cursor stays where it was.
    for (int r = 0; r < recordCount(); ++r) {
        if (compareValues(m_rows[r][f], wanted) == 0) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

QVariant ClientDataSet::value(int fieldIndex) const {
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        throw Error(QStringLiteral("%1: campo %2 inexistente").arg(m_name).arg(fieldIndex));
    // During an edit or insert the pending values are read, not the stored row.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(fieldIndex);
    if (m_current < 0)
        return QVariant();
    return m_rows[m_current][fieldIndex];
}

QVariant ClientDataSet::value(const QString& field) const {
    const int f = fieldIndex(field);
    if (f < 0)
        throw Error(QStringLiteral("%1: Campo '%2' não encontrado").arg(m_name, field));
    return value(f);
}

void ClientDataSet::append() {
    checkBrowse();
    // The remaining rows must come in first, or they would land after the new record.
    readRest();
    if (m_state != State::Browse)
        post();
    m_buffer = QVector<QVariant>(fieldCount());
    m_state = State::Insert;
}

void ClientDataSet::edit() {
    checkBrowse();
    if (m_current < 0)
        throw Error(QStringLiteral("%1: não há registro para editar").arg(m_name));
    // Works on a copy, so that cancel() has only to drop it.
    m_buffer = m_rows[m_current];
    m_state = State::Edit;
}

void ClientDataSet::setValue(const QString& field, const QVariant& value) {
    if (m_state != State::Edit && m_state != State::Insert)
        throw Error(QStringLiteral("%1: a tabela não está em edição").arg(m_name));
    const int f = fieldIndex(field);
    if (f < 0)
        throw Error(QStringLiteral("%1: Campo '%2' não encontrado").arg(m_name, field));
    m_buffer[f] = convert(value, m_fields[f]);
}

void ClientDataSet::post() {
    // Checked before anything is stored: a missing value leaves state and buffer as they are, and
    // the user can fill it in and post again.
    for (int f = 0; f < fieldCount(); ++f) {
        if (m_fields[f].required && m_buffer.value(f).isNull())
            throw Error(QStringLiteral("O campo '%1' precisa de um valor").arg(m_fields[f].name));
    }
    if (m_state == State::Insert) {
        m_rows.push_back(m_buffer);
        m_current = recordCount() - 1;
    } else if (m_state == State::Edit) {
        m_rows[m_current] = m_buffer;
    } else {
        return;
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_bof = m_eof = false;
    if (!m_indexField.isEmpty()) {
        // Sorting moves the rows, so the posted one is looked up again by its values to keep the
        // cursor on it.
        const auto posted = m_rows[m_current];
        sortRows();
        m_current = static_cast<int>(std::find(m_rows.begin(), m_rows.end(), posted) - m_rows.begin());
    }
}

void ClientDataSet::cancel() {
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
    m_buffer.clear();
}

void ClientDataSet::emptyDataSet() {
    checkBrowse();
    // Without this, next() would go on bringing in rows of the old query.
    stopReading();
    m_rows.clear();
    m_state = State::Browse;
    first();
}

// An empty name ends the sorting but leaves the rows in their present order. On an open table the
// cursor returns to the first record.
void ClientDataSet::setIndexFieldName(const QString& field) {
    if (!field.isEmpty() && fieldIndex(field) < 0)
        throw Error(QStringLiteral("%1: Campo '%2' não encontrado").arg(m_name, field));
    m_indexField = field;
    if (isActive()) {
        sortRows();
        first();
    }
}

void ClientDataSet::sortRows() {
    if (m_indexField.isEmpty())
        return;
    // Rows fetched after the sort would be appended out of order, so an index field rules out
    // reading on demand.
    readRest();
    const int f = fieldIndex(m_indexField);
    // Stable, so rows with equal index values keep the order they had, at first that of the query.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [f](const QVector<QVariant>& a, const QVector<QVariant>& b) {
                         return compareValues(a[f], b[f]) < 0;
                     });
}

} // namespace r10::db
