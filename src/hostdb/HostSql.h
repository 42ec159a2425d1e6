#pragma once

#include <QString>

namespace r10::hostdb {

// The text of one of the host database's own statements, kept as the resource
// ":/hostdb/sql/<name>.sql" (name may hold a folder, e.g. "session/concatena_destino").
// Throws r10::Error when there is no such resource.
QString hostSql(const QString& name);

} // namespace r10::hostdb
