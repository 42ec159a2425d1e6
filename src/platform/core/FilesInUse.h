#pragma once

#include <QString>

namespace r10 {

// The files the process works on and no output may replace: the host database it is connected
// to and the connection text it read. Files are compared as the system keeps them
// (os::FileIdentity), so another path, a hard link or a symbolic link to one of them counts as that file.
class FilesInUse {
public:
    static void add(const QString& path);
    // True when path names (or links to) a file added before. A path that does not exist is none.
    static bool contains(const QString& path);
};

} // namespace r10
