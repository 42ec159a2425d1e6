/*
 * Reads the connection text into memory under a fixed size limit, accepting regular files only.
 * The checks run on the opened descriptor, not on the path, so they concern the very file that is
 * read. Every failure is thrown as a UserError giving the path and the reason.
 */
#include "ConnectionFile.h"

#include "platform/core/Error.h"
#include "platform/core/FilesInUse.h"
#include "platform/core/SystemError.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace r10::app {

namespace {

[[noreturn]] void refuse(const QString& path, const QString& reason) {
    throw UserError(
        QStringLiteral("Não foi possível ler o arquivo de conexão \"%1\": %2.").arg(path, reason));
}

} // namespace

QByteArray readConnectionFile(const QString& path) {
    if (path.isEmpty())
        throw UserError(QStringLiteral("Informe o arquivo com o texto de conexão em --connection."));
    // Not blocking: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuse(path, systemErrorText(errno));
    // Set up once the descriptor is valid; refuse() leaves by exception, and this closes the file
    // on those paths too.
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        refuse(path, systemErrorText(errno));
    if (!S_ISREG(status.st_mode))
        refuse(path, QStringLiteral("não é um arquivo comum"));
    if (status.st_size > MaxConnectionFileSize)
        refuse(path, QStringLiteral("o arquivo tem mais de %1 KB").arg(MaxConnectionFileSize / 1024));

    // Read no more than the limit even if the file grows meanwhile.
    QByteArray text(MaxConnectionFileSize + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < text.size()) {
        const ssize_t step = ::read(fd, text.data() + size, static_cast<size_t>(text.size() - size));
        // A signal interrupted the read before any data came; nothing is lost, so it is tried
        // again.
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            refuse(path, systemErrorText(errno));
        if (step == 0)
            break;
        size += step;
    }
    if (size > MaxConnectionFileSize)
        refuse(path, QStringLiteral("o arquivo tem mais de %1 KB").arg(MaxConnectionFileSize / 1024));
    text.truncate(size);
    // Reached only after a complete read, so a refused file is not added.
    FilesInUse::add(path);
    return text;
}

} // namespace r10::app
