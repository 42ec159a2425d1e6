/*
 * Supplies the POSIX side of SystemError, where native codes are errno values as well, so the
 * cause is found without looking at the domain.
 */
#include "platform/os/SystemError.h"

#include <cerrno>
#include <cstring>

namespace r10::os {

SystemError SystemError::fromNative(int code) {
    return SystemError(Domain::Native, code);
}

SystemError SystemError::last() {
    return fromNative(errno);
}

void SystemError::clearLast() {
    errno = 0;
}

SystemError SystemError::diskFull() {
    return fromNative(ENOSPC);
}

SystemError::Cause SystemError::cause() const {
    switch (m_code) {
    // causeOfErrno() lists neither of these two and would answer Unknown.
    case EDQUOT:
        return Cause::QuotaExceeded;
    case ETXTBSY:
        return Cause::InUse;
    default:
        return causeOfErrno(m_code);
    }
}

QString SystemError::systemText() const {
    return QString::fromLocal8Bit(std::strerror(m_code));
}

} // namespace r10::os
