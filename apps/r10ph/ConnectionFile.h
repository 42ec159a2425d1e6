#pragma once

#include <QString>

namespace r10::frame {
class ModuleSession;
}

namespace r10::app {

// The largest connection file read: a few key=value lines need far less.
constexpr qsizetype MaxConnectionFileSize = qsizetype{64} * 1024;

// Connects session as DBSyncXE does, with the connection text of the file given with --connection:
// the same 8-bit key=value lines the host hands over. Only a regular file of at most
// MaxConnectionFileSize bytes is read (never a device or FIFO, which could be endless or block), and
// only when no other user may read it (it holds a password); it then counts as a file in use,
// which no output may replace. The text read is wiped once the session has logged in or failed to.
// Throws r10::UserError with a Portuguese message when no file is named or it cannot be read, and
// what the connection throws.
void connectWithFile(frame::ModuleSession& session, const QString& path);

} // namespace r10::app
