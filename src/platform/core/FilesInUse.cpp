#include "platform/core/FilesInUse.h"

#include "platform/os/FileSystem.h"

#include <QMutex>
#include <QStringList>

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

} // namespace

void FilesInUse::add(const QString& path) {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    if (!r.paths.contains(path))
        r.paths << path;
}

bool FilesInUse::contains(const QString& path) {
    const auto target = os::fileIdentity(path);
    if (!target)
        return false;
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    // Compared as the files are now: a path in use may have been replaced since it was added.
    for (const QString& inUse : std::as_const(r.paths)) {
        if (os::fileIdentity(inUse) == target)
            return true;
    }
    return false;
}

} // namespace r10
