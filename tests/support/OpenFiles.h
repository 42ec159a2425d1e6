#pragma once

#include <QString>

namespace r10::test {

// The files in folder the process holds open, named or not. On Linux it reads /proc/self/fd (an
// unlinked file reads "… (deleted)"); on Windows, where an open file keeps its name, it counts the
// files of the folder that cannot be opened for this process alone.
int openFilesIn(const QString& folder);

} // namespace r10::test
