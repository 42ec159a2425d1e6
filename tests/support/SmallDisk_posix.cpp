/*
 * Gives a test a tmpfs of limited size, mounted in the constructor and detached in the destructor.
 * The folder is made before the mount is tried, so path() is set even where isMounted() stays
 * false. Call fill() only when isMounted() is true, since it writes until the file system holding
 * the folder refuses.
 */
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace r10::test {

namespace {
constexpr qint64 Block = 4096;
}

SmallDisk::SmallDisk(qint64 bytes) {
    QTemporaryDir folder(QDir(qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath()))
                             .filePath(QStringLiteral("small-disk-XXXXXX")));
    folder.setAutoRemove(false);
    m_path = folder.path();
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("mounting a small tmpfs needs root (CI runs as root)");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_skipReason =
            QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk() {
    // Detaching works even while files there are still open, and has to come before the folder is
    // removed.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    QDir(m_path).removeRecursively();
}

QString SmallDisk::filePath(const QString& name) const {
    return QDir(m_path).filePath(name);
}

void SmallDisk::fill(qint64 leaveFree) {
    const QByteArray name = QFile::encodeName(filePath(QStringLiteral(".filler")));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray zeros(Block, '\0');
    while (::write(fd, zeros.constData(), zeros.size()) == zeros.size()) {
    }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // Rounds up to whole blocks: 0 releases nothing, 1 releases 4096 bytes, 4097 releases 8192.
    const qint64 release = (leaveFree + Block - 1) / Block * Block;
    // A filler of 1048576 bytes with 8192 to release shrinks to 1040384; one no larger than the
    // release is emptied.
    if (::ftruncate(fd, size > release ? (size - release) / Block * Block : 0) != 0) {
        // The filler keeps its size: the disk stays full, which no test takes for more room.
    }
    ::close(fd);
}

} // namespace r10::test
