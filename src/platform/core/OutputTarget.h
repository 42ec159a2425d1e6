#pragma once

#include <QString>

namespace r10 {

// Where a new file may take the place of the one the user names. A target that exists must be a
// regular file: a folder, device, FIFO or socket is never replaced by a file, a symbolic link is
// followed only to a regular file, and a file in use (FilesInUse) is never an output.
class OutputTarget {
public:
    // The path to write: path itself, or the regular file a symbolic link at path leads to.
    // Throws r10::UserError with a Portuguese message when path may not be replaced.
    static QString resolve(const QString& path);
    // Before any work is done for a new file at path: resolve(path), and the folder it goes into
    // exists. Throws r10::UserError with a Portuguese message otherwise.
    static QString checkFile(const QString& path);
    // Before any work is done for a folder of new files: path is a folder, or nothing yet (it is
    // then created with its parents). Throws r10::UserError when it is anything else.
    static void checkFolder(const QString& path);
};

} // namespace r10
