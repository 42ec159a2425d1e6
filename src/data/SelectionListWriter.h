#pragma once

#include "platform/db/Query.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace r10::db {
class Connection;
}

namespace r10::data {

// One row of a selection list. A value row fills one of NUMERO, DATA and CARACTER; a tally row
// (keys 5 and 6) fills CARACTER and NUMERO, the quantity. A column left as a null QVariant stays
// empty.
struct SelectionRow {
    QVariant numero;
    QVariant data;
    QVariant caracter;
};

// The one writer of selection lists: the rows of CLAUSULA_IN under one key (CHAVE), private to the
// database session. Every write is one delete and/or one batched insert of the fixed statements
// "ClearClausulaIn" and "AddClausulaIn"; the values travel as bound parameters. Rows are stored in
// the order given, duplicates included. Database failures travel as r10::DatabaseError.
class SelectionListWriter {
public:
    explicit SelectionListWriter(db::Connection& connection);
    SelectionListWriter(const SelectionListWriter&) = delete;
    SelectionListWriter& operator=(const SelectionListWriter&) = delete;

    // Replaces the key's list by the rows: one delete, then one insert (none for no rows).
    void replace(int chave, const QList<SelectionRow>& rows);
    // Numbers in NUMERO (chamber codes, lot numbers).
    void replace(int chave, const QList<qint64>& numeros);
    // Texts in CARACTER, exactly as given (qualification acronyms).
    void replace(int chave, const QStringList& caracteres);
    // Tallies: each text in CARACTER with NUMERO = 1, what Q_Legenda and qLegendaAnomalias read.
    void replaceTallies(int chave, const QStringList& caracteres);

    // Deletes every row of the key.
    void clear(int chave);
    // Adds the rows after the key's list: one insert (none for no rows).
    void append(int chave, const QList<SelectionRow>& rows);

private:
    db::Query m_clear;
    db::Query m_insert;
};

} // namespace r10::data
