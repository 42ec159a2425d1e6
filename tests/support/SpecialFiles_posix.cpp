/*
 * Makes each special file with one system or Qt call and reports failure by the return value
 * alone. A name already taken makes the call fail; nothing is replaced.
 */
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace r10::test {

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool makeSymbolicLink(const QString& target, const QString& link) {
    return QFile::link(target, link);
}

bool makeHardLink(const QString& existing, const QString& link) {
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
}

QString deviceIn(const QString& folder) {
    QString path = QDir(folder).filePath(QStringLiteral("device"));
    // Major 1, minor 3 is Linux's number for the null device; the umask still narrows the 0666
    // mode.
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        return {};
    return path;
}

QString endlessDevice() {
    return QStringLiteral("/dev/zero");
}

} // namespace r10::test
