#include "ConnectionFile.h"

#include "frame/ModuleSession.h"
#include "platform/core/Error.h"
#include "platform/core/FilesInUse.h"
#include "platform/core/Secret.h"
#include "platform/os/FileSystem.h"
#include "platform/os/SystemError.h"

#include <QByteArray>
#include <QFile>
#include <QScopeGuard>

#include <cerrno>

namespace r10::app {

namespace {

[[noreturn]] void refuse(const QString& path, const QString& reason) {
    throw UserError(
        QStringLiteral("Não foi possível ler o arquivo de conexão \"%1\": %2.").arg(path, reason));
}

void refuseOversized(const QString& path) {
    refuse(path, QStringLiteral("o arquivo tem mais de %1 KB").arg(MaxConnectionFileSize / 1024));
}

QByteArray readConnectionFile(const QString& path) {
    if (path.isEmpty())
        throw UserError(QStringLiteral("Informe o arquivo com o texto de conexão em --connection."));
    // Asked before opening: opening a FIFO would wait for a writer, a device could be endless.
    switch (os::fileKind(path)) {
    case os::FileKind::Regular:
        break;
    case os::FileKind::Missing:
        refuse(path, os::SystemError::fromErrno(ENOENT).text());
    default:
        refuse(path, QStringLiteral("não é um arquivo comum"));
    }
    // It holds the user's password, as the role's setting file holds the role's.
    if (os::othersMayAccess(path))
        refuse(path, QStringLiteral("o arquivo guarda uma senha e pode ser lido por outros usuários; "
                                    "restrinja-o ao dono (%1)")
                         .arg(os::ownerOnlyHint()));
    QFile file(path);
    os::SystemError::clearLast();
    // Unbuffered: the text holds a password, and a read buffer would keep a copy of it.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        refuse(path, os::SystemError::last().text(file.errorString()));
    if (file.size() > MaxConnectionFileSize)
        refuseOversized(path);
    // Read no more than the limit even if the file grows meanwhile.
    os::SystemError::clearLast();
    QByteArray text = file.read(MaxConnectionFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        refuse(path, os::SystemError::last().text(file.errorString()));
    if (text.size() > MaxConnectionFileSize)
        refuseOversized(path);
    FilesInUse::add(path);
    return text;
}

} // namespace

void connectWithFile(frame::ModuleSession& session, const QString& path) {
    QByteArray text = readConnectionFile(path);
    const auto wipe = qScopeGuard([&text] { wipeSecret(text); });
    session.connect(text.constData());
}

} // namespace r10::app
