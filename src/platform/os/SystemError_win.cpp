/*
 * Supplies the Windows side of SystemError. Native codes here are Win32 error codes, held per
 * thread by the system, so last() must follow the failed call before another call can overwrite
 * the code.
 */
#include "platform/os/SystemError.h"

#include <windows.h>

namespace r10::os {

namespace {

// Not named by MinGW's headers.
constexpr DWORD ErrorDiskQuotaExceeded = 1295;

} // namespace

SystemError SystemError::fromNative(int code) {
    return SystemError(Domain::Native, code);
}

SystemError SystemError::last() {
    return fromNative(static_cast<int>(GetLastError()));
}

void SystemError::clearLast() {
    SetLastError(ERROR_SUCCESS);
}

SystemError SystemError::diskFull() {
    return fromNative(ERROR_DISK_FULL);
}

SystemError::Cause SystemError::cause() const {
    // The same number means different things in the two domains: 13 is EACCES as an errno value
    // but ERROR_INVALID_DATA as a Win32 code. Errno values must therefore leave before the switch
    // below.
    if (m_domain == Domain::Errno)
        return causeOfErrno(m_code);
    switch (static_cast<DWORD>(m_code)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Cause::DiskFull;
    case ErrorDiskQuotaExceeded:
        return Cause::QuotaExceeded;
    case ERROR_FILE_TOO_LARGE:
        return Cause::FileTooLarge;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return Cause::AccessDenied;
    case ERROR_WRITE_PROTECT:
        return Cause::ReadOnlyFileSystem;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
        return Cause::DeviceError;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return Cause::NotFound;
    case ERROR_DIRECTORY:
        return Cause::NotAFolder;
    case ERROR_FILENAME_EXCED_RANGE:
        return Cause::NameTooLong;
    case ERROR_TOO_MANY_OPEN_FILES:
        return Cause::TooManyOpenFiles;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return Cause::InUse;
    case ERROR_NOT_SAME_DEVICE:
        return Cause::CrossDevice;
    default:
        return Cause::Unknown;
    }
}

QString SystemError::systemText() const {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer, which is why its address is passed and LocalFree follows.
    // Inserts are ignored because there are no arguments to fill placeholders such as %1 in the
    // message.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(m_code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // System messages end in a line break, which trimmed() removes. With length 0 the buffer is
    // not read, and the text carries the bare number instead.
    QString text = length > 0 ? QString::fromWCharArray(buffer, static_cast<qsizetype>(length)).trimmed()
                              : QStringLiteral("erro %1 do sistema").arg(m_code);
    LocalFree(buffer);
    return text;
}

} // namespace r10::os
