#pragma once

#include <QString>

namespace r10::db {

// The SQL dialect of a connection. Statement texts live in resource files per dialect:
// ":/sql/<dialect>/<name>.sql".
enum class Dialect { Oracle, Sqlite };

QString dialectName(Dialect dialect);

// The fixed text of a named statement for a dialect, read once from the resources.
// Throws r10::Error when the statement does not exist.
QString sqlText(Dialect dialect, const QString& name);

} // namespace r10::db
