#pragma once

#include <QString>

namespace r10::host {

// Shows a report archive in the module's preview window, without the module's exports and without
// any database: the window of `r10host --archive FILE`. Returns the program's exit status (0
// when shown, 1 when the file could not be opened, with the reason on standard error).
int showArchive(const QString& filePath);

} // namespace r10::host
