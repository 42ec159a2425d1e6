/*
 * Turns lists of values into rows and stores them under a key, using two query objects that live
 * as long as the writer and serve one key after another. The number, text and tally versions only
 * build rows and hand them to the row version of replace, which clears the key and then appends.
 * Append turns the rows into one value list per column and sends them as a single batch.
 */
#include "data/SelectionListWriter.h"

#include "platform/db/Connection.h"

#include <QDateTime>

namespace r10::data {

namespace {

// The column's values, an empty one as a null of the column's type: array binding types a column
// by its values, and a column of untyped nulls has none.
template <typename T> QVariantList column(const QList<SelectionRow>& rows, QVariant SelectionRow::*member) {
    QVariantList values;
    values.reserve(rows.size());
    for (const SelectionRow& row : rows) {
        const QVariant& value = row.*member;
        // A tally row (1, empty, "X") thus adds 1 to NUMERO, a null typed as QDateTime to DATA and
        // "X" to CARACTER.
        values << (value.isNull() ? QVariant(QMetaType::fromType<T>()) : value);
    }
    return values;
}

} // namespace

SelectionListWriter::SelectionListWriter(db::Connection& connection)
    : m_clear(connection, connection.sql(QStringLiteral("ClearClausulaIn")))
    , m_insert(connection, connection.sql(QStringLiteral("AddClausulaIn"))) {}

void SelectionListWriter::replace(int chave, const QList<SelectionRow>& rows) {
    // The order matters: clearing after the append would delete the new rows too. An empty list
    // leaves the key with no rows.
    clear(chave);
    append(chave, rows);
}

void SelectionListWriter::replace(int chave, const QList<qint64>& numeros) {
    QList<SelectionRow> rows;
    rows.reserve(numeros.size());
    for (qint64 numero : numeros)
        rows.append({numero, {}, {}});
    replace(chave, rows);
}

void SelectionListWriter::replace(int chave, const QStringList& caracteres) {
    QList<SelectionRow> rows;
    rows.reserve(caracteres.size());
    for (const QString& caracter : caracteres)
        rows.append({{}, {}, caracter});
    replace(chave, rows);
}

void SelectionListWriter::replaceTallies(int chave, const QStringList& caracteres) {
    QList<SelectionRow> rows;
    rows.reserve(caracteres.size());
    for (const QString& caracter : caracteres)
        rows.append({1, {}, caracter});
    replace(chave, rows);
}

void SelectionListWriter::clear(int chave) {
    m_clear.bind(QStringLiteral("CHAVE"), chave);
    m_clear.execute();
}

void SelectionListWriter::append(int chave, const QList<SelectionRow>& rows) {
    if (rows.isEmpty())
        return;
    // The four lists must have equal lengths, because position i in each forms one record; hence
    // the key is repeated per row. Two tallies under key 5 send CHAVE 5, 5 and NUMERO 1, 1.
    m_insert.executeBatch({{QStringLiteral("CHAVE"), QVariantList(rows.size(), chave)},
                           {QStringLiteral("NUMERO"), column<double>(rows, &SelectionRow::numero)},
                           {QStringLiteral("DATA"), column<QDateTime>(rows, &SelectionRow::data)},
                           {QStringLiteral("CARACTER"), column<QString>(rows, &SelectionRow::caracter)}});
}

} // namespace r10::data
