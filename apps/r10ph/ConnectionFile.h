#pragma once

#include <QByteArray>
#include <QString>

namespace r10::app {

// The largest connection file read: a few key=value lines need far less.
constexpr qsizetype MaxConnectionFileSize = qsizetype{64} * 1024;

// The connection text a command hands to the module's DBSyncXE, read from the file given with
// --connection: the same 8-bit key=value lines the host hands over. Only a regular file of at most
// MaxConnectionFileSize bytes is read (never a device or FIFO, which could be endless or block), and
// only when no other user may read it (it holds a password); it then counts as a file in use,
// which no output may replace. Throws r10::UserError with a
// Portuguese message when no file is named or it cannot be read.
QByteArray readConnectionFile(const QString& path);

} // namespace r10::app
