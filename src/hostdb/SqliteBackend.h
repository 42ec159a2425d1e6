#pragma once

namespace r10::hostdb {

// Registers the embedded host database as the backend of "sqlite:PATH" connections
// (db::registerBackend): the file must exist, the user and password are checked by it, and the
// session gets the stored routines and its own CLAUSULA_IN (attachSession). Programs and tests
// call it at start-up, before their first connection opens; calling it again changes nothing.
void registerSqliteBackend();

} // namespace r10::hostdb
