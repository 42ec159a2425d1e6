/*
 * Counts descriptors, not distinct files, by comparing each link in /proc/self/fd with the
 * folder's path.
 */
#include "support/OpenFiles.h"

#include <QDir>
#include <QFileInfo>

namespace r10::test {

int openFilesIn(const QString& folder) {
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int count = 0;
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // The slash keeps /tmp/ab/x from counting for /tmp/a.
        if (QFileInfo(fds.filePath(fd)).symLinkTarget().startsWith(folder + QLatin1Char('/')))
            ++count;
    }
    return count;
}

} // namespace r10::test
