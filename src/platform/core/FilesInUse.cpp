#include "platform/core/FilesInUse.h"

#include <QFile>
#include <QMutex>
#include <QStringList>

#include <sys/stat.h>

namespace r10 {

namespace {

struct Registry {
    QMutex mutex;
    QStringList paths;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void FilesInUse::add(const QString& path) {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    if (!r.paths.contains(path))
        r.paths << path;
}

bool FilesInUse::contains(const QString& path) {
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return false;
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    // Compared as the files are now: a path in use may have been replaced since it was added.
    for (const QString& inUse : std::as_const(r.paths)) {
        struct stat current {};
        if (::stat(QFile::encodeName(inUse).constData(), &current) == 0 && sameFile(target, current))
            return true;
    }
    return false;
}

} // namespace r10
