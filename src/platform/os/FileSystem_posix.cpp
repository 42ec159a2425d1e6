/*
 * Answers questions about paths, and creates, shares and replaces files through direct POSIX
 * calls. A path goes through nativeName() before stat(), open(), mkdir(), chmod() or rename() sees
 * it, and when a call that changes something fails, the system's error for it goes back as a
 * SystemError. Nothing is kept between calls, so an answer holds only for the moment it was asked.
 */
#include "platform/os/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace r10::os {

namespace {

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

FileKind fileKind(const QString& path) {
    struct stat status {};
    // stat() follows links, and any failure counts as Missing: a path behind a folder that may not
    // be searched as well as one that does not exist.
    if (::stat(nativeName(path).constData(), &status) != 0)
        return FileKind::Missing;
    if (S_ISREG(status.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(status.st_mode))
        return FileKind::Folder;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return FileKind::Device;
    if (S_ISFIFO(status.st_mode))
        return FileKind::Pipe;
    if (S_ISSOCK(status.st_mode))
        return FileKind::Socket;
    return FileKind::Other;
}

bool isSymbolicLink(const QString& path) {
    struct stat status {};
    return ::lstat(nativeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::optional<FileIdentity> fileIdentity(const QString& path) {
    struct stat status {};
    if (::stat(nativeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino)};
}

SystemError createOwnerOnlyFile(const QString& path) {
    // O_EXCL makes an existing name fail with EEXIST, a dangling link included, and the umask can
    // only take bits away from 0600.
    const int fd = ::open(nativeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return SystemError::last();
    ::close(fd);
    return {};
}

SystemError createOwnerOnlyFolder(const QString& path) {
    if (::mkdir(nativeName(path).constData(), 0700) != 0)
        return SystemError::last();
    return {};
}

SystemError setSharing(const QString& path, Sharing sharing) {
    const QByteArray name = nativeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return SystemError::last();
    const bool folder = S_ISDIR(status.st_mode);
    // A folder needs its execute bits to be entered, so OwnerOnly gives it 0700 instead of 0600,
    // and ReadableByOthers 0755 instead of 0644.
    const mode_t mode = sharing == Sharing::OwnerOnly ? (folder ? 0700 : 0600) : (folder ? 0755 : 0644);
    if (::chmod(name.constData(), mode) != 0)
        return SystemError::last();
    return {};
}

bool othersMayAccess(const QString& path) {
    struct stat status {};
    if (::stat(nativeName(path).constData(), &status) != 0)
        return false;
    // The group counts as others, execute bits do not: 0640 gives true, 0711 gives false.
    return (status.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) != 0;
}

QString ownerOnlyHint() {
    return QStringLiteral("chmod 600");
}

SystemError replaceFile(const QString& from, const QString& to) {
    if (std::rename(nativeName(from).constData(), nativeName(to).constData()) != 0)
        return SystemError::last();
    return {};
}

std::unique_ptr<QFile> createTemporaryFile(const QString& folder, SystemError& error) {
    // Qt's temporary file is made with O_TMPFILE, and keeps no name as long as none is asked of it.
    auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("r10-XXXXXX")));
    // An error left by an earlier call must not pass for the reason open() failed.
    SystemError::clearLast();
    if (!file->open()) {
        error = SystemError::lastOrIoError();
        return nullptr;
    }
    return file;
}

SystemError replaceFailure(const QString&, const SystemError& error) {
    return error;
}

QByteArray fopenName(const QString& path) {
    return nativeName(path);
}

QString temporaryFolderVariable() {
    return QStringLiteral("TMPDIR");
}

} // namespace r10::os
