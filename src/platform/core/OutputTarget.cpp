/*
 * Decides whether an output may go where the user points, before anything is written. resolve()
 * first follows a symbolic link to its end, then checks what exists there: its kind, and whether
 * FilesInUse holds it. Messages quote the path as the user gave it, even when the link's target is
 * at fault.
 */
#include "platform/core/OutputTarget.h"

#include "platform/core/Error.h"
#include "platform/core/FilesInUse.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace r10 {

namespace {

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("uma pasta");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("um dispositivo");
    if (S_ISFIFO(mode))
        return QStringLiteral("um FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("um socket");
    return QStringLiteral("um arquivo especial");
}

} // namespace

QString OutputTarget::resolve(const QString& path) {
    QString target = path;
    struct stat status {};
    // lstat() describes the link itself, where stat() would already have followed it.
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
        target = QFileInfo(path).canonicalFilePath();
        // canonicalFilePath() is empty when the link leads nowhere; without this check an empty
        // path would be returned as the target.
        if (target.isEmpty())
            throw UserError(QStringLiteral("O destino \"%1\" é um link simbólico para um caminho que não "
                                           "existe; informe o caminho de um arquivo comum.")
                                .arg(path));
    }
    if (::stat(QFile::encodeName(target).constData(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            throw UserError(QStringLiteral("O destino \"%1\" já existe e é %2, não um arquivo comum; "
                                           "informe o caminho de um arquivo.")
                                .arg(path, kindOf(status.st_mode)));
        if (FilesInUse::contains(target))
            throw UserError(QStringLiteral("O destino \"%1\" é o banco de dados ou o arquivo de conexão em "
                                           "uso; informe outro arquivo.")
                                .arg(path));
    }
    return target;
}

} // namespace r10
