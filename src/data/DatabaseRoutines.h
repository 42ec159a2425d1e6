#pragma once

#include "data/TGlobal_Library.h"

#include <QDateTime>
#include <QImage>
#include <QVariant>

#include <optional>

namespace r10::data {

// Small routines that reach the database without a designed query. Each runs on the given
// connection, by default the module's main connection, through a query object of its own.

// The logo of the session's current company (a BMP image in EMPRESA.LOGOTIPO). Nothing when the
// company has no row or no logo, and also on any failure, database or image: the logo is optional
// decoration and its caller is not told why it is missing.
std::optional<QImage> GetLogoEmpresa(db::Connection& connection = TGlobal_Library::mainConnection());

// The database server's current date and time (whole seconds). Database errors reach the caller.
QDateTime GetServerDateTime(db::Connection& connection = TGlobal_Library::mainConnection());

// Selection lists: the rows of CLAUSULA_IN under one key, private to the database session. Both
// routines write through SelectionListWriter, one statement each.
//
// Deletes every row of the key.
void ClearClausulaIn(int Chave, db::Connection& connection = TGlobal_Library::mainConnection());
// Inserts one row under the key; the value's type chooses the column:
//   short, int, float, double, uchar          -> NUMERO
//   QDate, QDateTime                          -> DATA
//   QString, QByteArray (8-bit Latin-1 text)  -> CARACTER
// Any other type (bool, signed char, ushort, uint, 64-bit integers, lists, a null or invalid
// variant...) throws r10::Error "Tipo de dado inválido!" before anything reaches the database.
// There is no fixed-point currency type in Qt, so none is accepted as such.
void AddClausulaIn(int Chave, const QVariant& Dados,
                   db::Connection& connection = TGlobal_Library::mainConnection());

} // namespace r10::data
