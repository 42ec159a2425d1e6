#pragma once

#include <QSqlDatabase>
#include <QString>

namespace r10::hostdb {

// Makes a freshly opened SQLite connection a session of the embedded host database:
// checks the login (user name and password against the stored salted hashes), registers the
// stored routines as SQL functions bound to this session's state (current company, user,
// national-language settings, enabled role), and creates the session-private selection-list
// table CLAUSULA_IN. Throws r10::DatabaseError, like the server would, on a failed login or a
// file that is not a host database.
void attachSession(QSqlDatabase& db, const QString& user, const QString& password);

} // namespace r10::hostdb
