#pragma once

#include <QByteArray>
#include <QString>

namespace r10::app {

// The connection text a command hands to the module's DBSyncXE, read from the file given with
// --connection: the same 8-bit key=value lines the host hands over. Throws r10::UserError with a
// Portuguese message when no file is named or it cannot be read.
QByteArray readConnectionFile(const QString& path);

} // namespace r10::app
