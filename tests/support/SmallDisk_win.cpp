#include "support/SmallDisk.h"

#include <QDir>
#include <QTemporaryDir>

namespace r10::test {

// Windows has no small file system a test could mount by itself: the tests that fill a disk run in
// the Linux build.
SmallDisk::SmallDisk(qint64) {
    QTemporaryDir folder(QDir(qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath()))
                             .filePath(QStringLiteral("small-disk-XXXXXX")));
    folder.setAutoRemove(false);
    m_path = folder.path();
    m_skipReason =
        QStringLiteral("Windows has no small file system a test can mount (the Linux build runs it)");
}

SmallDisk::~SmallDisk() {
    QDir(m_path).removeRecursively();
}

QString SmallDisk::filePath(const QString& name) const {
    return QDir(m_path).filePath(name);
}

void SmallDisk::fill(qint64) {}

} // namespace r10::test
