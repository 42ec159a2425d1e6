/*
 * Decides which path an output may be written to and throws UserError for a target that must not
 * be replaced. checkFile builds on resolve and then examines the folder of the resolved target, so
 * a link is judged by where it leads; checkFolder works alone. Nothing is created or remembered
 * here: an answer holds for the file system as it was at the call.
 */
#include "platform/core/OutputTarget.h"

#include "platform/core/Error.h"
#include "platform/core/FilesInUse.h"
#include "platform/os/FileSystem.h"

#include <QFileInfo>

namespace r10 {

namespace {

QString kindOf(os::FileKind kind) {
    switch (kind) {
    case os::FileKind::Folder:
        return QStringLiteral("uma pasta");
    case os::FileKind::Device:
        return QStringLiteral("um dispositivo");
    case os::FileKind::Pipe:
        return QStringLiteral("um FIFO");
    case os::FileKind::Socket:
        return QStringLiteral("um socket");
    default:
        return QStringLiteral("um arquivo especial");
    }
}

} // namespace

QString OutputTarget::resolve(const QString& path) {
    QString target = path;
    if (os::isSymbolicLink(path)) {
        // canonicalFilePath follows the whole chain of links and is empty when its end does not
        // exist, so a dangling link is refused here instead of passing below as a new file.
        target = QFileInfo(path).canonicalFilePath();
        if (target.isEmpty())
            throw UserError(QStringLiteral("O destino \"%1\" é um link simbólico para um caminho que não "
                                           "existe; informe o caminho de um arquivo comum.")
                                .arg(path));
    }
    const os::FileKind kind = os::fileKind(target);
    // With nothing there to replace, the path passes without a look at its folder, which only
    // checkFile examines.
    if (kind == os::FileKind::Missing)
        return target;
    if (kind != os::FileKind::Regular)
        throw UserError(QStringLiteral("O destino \"%1\" já existe e é %2, não um arquivo comum; "
                                       "informe o caminho de um arquivo.")
                            .arg(path, kindOf(kind)));
    if (FilesInUse::contains(target))
        throw UserError(QStringLiteral("O destino \"%1\" é o banco de dados ou o arquivo de conexão em "
                                       "uso; informe outro arquivo.")
                            .arg(path));
    return target;
}

QString OutputTarget::checkFile(const QString& path) {
    QString target = resolve(path);
    // Taken from the target, not from path: for a link /a/x.pdf that leads to /b/y.pdf, the folder
    // checked is /b.
    const QString folder = QFileInfo(target).absolutePath();
    const os::FileKind kind = os::fileKind(folder);
    if (kind == os::FileKind::Missing)
        throw UserError(QStringLiteral("A pasta \"%1\" não existe; crie a pasta ou informe outro caminho "
                                       "para \"%2\".")
                            .arg(folder, path));
    if (kind != os::FileKind::Folder)
        throw UserError(
            QStringLiteral("\"%1\" não é uma pasta; informe outro caminho para \"%2\".").arg(folder, path));
    return target;
}

void OutputTarget::checkFolder(const QString& path) {
    const os::FileKind kind = os::fileKind(path);
    if (kind != os::FileKind::Missing && kind != os::FileKind::Folder)
        throw UserError(QStringLiteral("O destino \"%1\" já existe e não é uma pasta; informe uma pasta para "
                                       "as páginas.")
                            .arg(path));
}

} // namespace r10
