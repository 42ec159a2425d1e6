#pragma once

#include "platform/os/SystemError.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace r10::os {

// What a path names, as the system sees it.
enum class FileKind {
    Missing,
    Regular,
    Folder,
    Device, // a terminal, a disk, /dev/null; on Windows NUL, CON, COM1, \\.\… as well
    Pipe,   // a FIFO; on Windows a named pipe
    Socket,
    Other,
};

// What path leads to, symbolic links followed (a dangling link is Missing).
FileKind fileKind(const QString& path);
// Whether path itself is a symbolic link (on Windows a symbolic link or a junction).
bool isSymbolicLink(const QString& path);

// One file as the system keeps it, whatever path, hard link or symbolic link reaches it: device and
// inode on POSIX, volume serial number and file index on Windows.
struct FileIdentity {
    quint64 volume = 0;
    quint64 index = 0;
    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && index == other.index;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};
// The identity of the file path leads to; none when it does not exist or cannot be reached.
std::optional<FileIdentity> fileIdentity(const QString& path);

// Who besides its owner may open a file.
enum class Sharing {
    OwnerOnly,        // the user alone: mode 0600 (0700 for a folder); on Windows a protected ACL with
                      // one entry, the user's
    ReadableByOthers, // other users may read it too: mode 0644; on Windows Everyone may read
};
// Creates the file path, which must not exist yet, readable and writable by the user alone from
// its first byte.
SystemError createOwnerOnlyFile(const QString& path);
// Creates the folder path (its parent must exist), open to the user alone.
SystemError createOwnerOnlyFolder(const QString& path);
// Sets who may open an existing file.
SystemError setSharing(const QString& path, Sharing sharing);
// Whether users other than the owner may read or write the file. On Windows the system account
// and the Administrators group do not count: they can take any file.
bool othersMayAccess(const QString& path);

// How a user narrows a file to its owner by hand, for the message that asks for it.
QString ownerOnlyHint();

// Puts the file from in the place of to, replacing a file there, in one step of the file system
// (both must be on it). Every handle on either file must be closed first; on Windows a target
// another program holds open is not replaced (the failure is then the file being in use).
SystemError replaceFile(const QString& from, const QString& to);
// Why a file could not take target's place, when the system reported error: on Windows "access
// denied" for a target another program holds open is the file being in use.
SystemError replaceFailure(const QString& target, const SystemError& error);

// A new temporary file in folder, open for reading and writing, that goes with the process however
// the process ends: without a name on Linux (O_TMPFILE); on Windows deleted by the system when its
// last handle closes (FILE_FLAG_DELETE_ON_CLOSE), and open to no one else meanwhile. Null, with
// error set, when it cannot be made.
std::unique_ptr<QFile> createTemporaryFile(const QString& folder, SystemError& error);

// The bytes the C library's fopen() opens path by, for libraries that take only a char* file name:
// UTF-8 on POSIX; on Windows the ANSI code page, or the folder's short (8.3) name when it holds a
// letter the code page lacks (the last part of path must then be plain ASCII).
QByteArray fopenName(const QString& path);

// The environment variable that moves the folder of temporary files (TMPDIR, TMP).
QString temporaryFolderVariable();

} // namespace r10::os
