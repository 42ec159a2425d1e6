#pragma once

#include <QString>

namespace r10::test {

// Files of the kinds an output must never replace or a connection file must never be, made the
// way the system makes them. Each returns false (or an empty path) where the system has no such
// file or the test may not make one.

// A FIFO at path (POSIX only; Windows keeps its pipes in a namespace of their own).
bool makeFifo(const QString& path);
// A symbolic link at link to target (which may be missing or a folder); on Windows one the
// process may make (developer mode or the privilege to).
bool makeSymbolicLink(const QString& target, const QString& link);
// A second name for the file existing.
bool makeHardLink(const QString& existing, const QString& link);
// A device in folder: a character device node like /dev/null (needs root), or on Windows the
// name NUL, which names the null device in every folder.
QString deviceIn(const QString& folder);
// A device that reads without end: /dev/zero; on Windows the null device, which a reader must
// refuse all the same.
QString endlessDevice();

} // namespace r10::test
