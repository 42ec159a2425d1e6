#pragma once

#include "platform/core/Error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace r10::hostdb {

// Makes a freshly opened SQLite connection a session of the embedded host database:
// checks the login (user name and password against the stored salted hashes), registers the
// stored routines as SQL functions bound to this session's state (current company, user,
// national-language settings, enabled role), and creates the session-private selection-list
// table CLAUSULA_IN. Throws r10::DatabaseError, like the server would, on a failed login or a
// file that is not a host database.
//
// Like the server, the session reaches the product's tables only through the role: until
// ENABLE_ROLE has enabled VORNA_USER with the role's password, every statement that reads or
// writes one of them is refused (see sessionError). Only the login data stays readable.
void attachSession(QSqlDatabase& db, const QString& user, const QString& password);

// A failed statement of a session as the server reports it: a statement the session's privileges
// refuse as "ORA-01031: privilégios insuficientes", anything else as the driver reported it.
DatabaseError sessionError(const QSqlError& error);

} // namespace r10::hostdb
