/*
 * Chooses the text for an errno value in three steps: the fixed Portuguese texts, then the
 * caller's fallback, then the system's text. A fallback therefore never hides a known cause:
 * ENOSPC gives the disk-full text whatever the caller passes.
 */
#include "platform/core/SystemError.h"

#include <cerrno>
#include <cstring>

namespace r10 {

QString systemErrorText(int code, const QString& fallback) {
    switch (code) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário se esgotou");
    case EFBIG:
        return QStringLiteral("o arquivo excede o tamanho máximo permitido");
    // Codes that mean the same to the user share one text.
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case EROFS:
        return QStringLiteral("o sistema de arquivos é somente leitura");
    case EIO:
        return QStringLiteral("erro de entrada/saída no dispositivo");
    case ENOENT:
        return QStringLiteral("o arquivo ou a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("o caminho é uma pasta");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("arquivos abertos demais");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso");
    case EXDEV:
        return QStringLiteral("origem e destino estão em sistemas de arquivos diferentes");
    default:
        break;
    }
    if (!fallback.isEmpty())
        return fallback;
    // Zero is no error, and strerror() would describe it as success, so it gets a text of its own.
    // strerror() answers in the locale's encoding, hence fromLocal8Bit().
    return code == 0 ? QStringLiteral("erro desconhecido") : QString::fromLocal8Bit(std::strerror(code));
}

} // namespace r10
