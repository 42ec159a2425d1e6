/*
 * Turns failure codes into causes, and causes into the Portuguese text the user reads, as far as
 * this does not depend on the system. The text is chosen by cause(), which hands errno values to
 * causeOfErrno(); a code without a known cause goes on to the caller's fallback and then to the
 * system's wording.
 */
#include "platform/os/SystemError.h"

#include <cerrno>
#include <cstring>

namespace r10::os {

SystemError SystemError::fromErrno(int code) {
    return SystemError(Domain::Errno, code);
}

SystemError SystemError::lastOrIoError() {
    const SystemError error = last();
    // Code 0 means that nothing was recorded. A code left over from an earlier call would be taken
    // for this failure, so clearLast() belongs before the calls in question.
    return error.failed() ? error : fromErrno(EIO);
}

SystemError::Cause SystemError::causeOfErrno(int code) {
    switch (code) {
    case ENOSPC:
        return Cause::DiskFull;
    case EFBIG:
        return Cause::FileTooLarge;
    case EACCES:
    case EPERM:
        return Cause::AccessDenied;
    case EROFS:
        return Cause::ReadOnlyFileSystem;
    case EIO:
        return Cause::DeviceError;
    case ENOENT:
        return Cause::NotFound;
    case ENOTDIR:
        return Cause::NotAFolder;
    case EISDIR:
        return Cause::IsAFolder;
    case ENAMETOOLONG:
        return Cause::NameTooLong;
    case EMFILE:
    case ENFILE:
        return Cause::TooManyOpenFiles;
    case EBUSY:
        return Cause::InUse;
    case EXDEV:
        return Cause::CrossDevice;
    // Zero ends here too, like every value not listed, which lets text() move on to its fallback.
    default:
        return Cause::Unknown;
    }
}

QString SystemError::text(const QString& fallback) const {
    switch (cause()) {
    case Cause::DiskFull:
        return QStringLiteral("não há espaço livre no disco");
    case Cause::QuotaExceeded:
        return QStringLiteral("a cota de disco do usuário se esgotou");
    case Cause::FileTooLarge:
        return QStringLiteral("o arquivo excede o tamanho máximo permitido");
    case Cause::AccessDenied:
        return QStringLiteral("permissão negada");
    case Cause::ReadOnlyFileSystem:
        return QStringLiteral("o sistema de arquivos é somente leitura");
    case Cause::DeviceError:
        return QStringLiteral("erro de entrada/saída no dispositivo");
    case Cause::NotFound:
        return QStringLiteral("o arquivo ou a pasta não existe");
    case Cause::NotAFolder:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case Cause::IsAFolder:
        return QStringLiteral("o caminho é uma pasta");
    case Cause::NameTooLong:
        return QStringLiteral("o nome do arquivo é longo demais");
    case Cause::TooManyOpenFiles:
        return QStringLiteral("arquivos abertos demais");
    case Cause::InUse:
        return QStringLiteral("o arquivo está em uso");
    case Cause::CrossDevice:
        return QStringLiteral("origem e destino estão em sistemas de arquivos diferentes");
    case Cause::Unknown:
        break;
    }
    // A known cause has already returned, so the fallback never replaces its text. It does come
    // before the message for code 0.
    if (!fallback.isEmpty())
        return fallback;
    if (m_code == 0)
        return QStringLiteral("erro desconhecido");
    // Errno and native codes may be numbered differently, so strerror is asked here only about
    // values marked as errno.
    return m_domain == Domain::Errno ? QString::fromLocal8Bit(std::strerror(m_code)) : systemText();
}

} // namespace r10::os
