#pragma once

#include <QString>

namespace r10::os {

// The failure of a system call, as the system reported it: an errno value of the C library, or on
// Windows a Win32 error code. A default-constructed value is no failure.
class SystemError {
public:
    SystemError() = default;

    // A C library errno value (a failed fopen, rename, ...), on every system.
    static SystemError fromErrno(int code);
    // A code of the system's own calls: errno on POSIX, a Win32 error code (GetLastError) on
    // Windows; what sqlite3_system_errno() reports.
    static SystemError fromNative(int code);
    // The calling thread's last failure of the system's own calls (errno, GetLastError()).
    static SystemError last();
    // last(), or an input/output error when the system recorded none (a short read or write that
    // gave no reason).
    static SystemError lastOrIoError();
    // Clears that, so that a later last() tells whether the calls in between failed.
    static void clearLast();
    // "No space left on the device", in the system's own terms.
    static SystemError diskFull();

    bool failed() const { return m_code != 0; }
    int code() const { return m_code; }

    // The reason in Portuguese for the messages the user reads: the common causes of a failed
    // write or open have their own text; any other code falls back to fallback when one is
    // given, else to the system's own text.
    QString text(const QString& fallback = {}) const;

    // What a failure was, as far as the messages tell causes apart.
    enum class Cause {
        Unknown,
        DiskFull,
        QuotaExceeded,
        FileTooLarge,
        AccessDenied,
        ReadOnlyFileSystem,
        DeviceError,
        NotFound,
        NotAFolder,
        IsAFolder,
        NameTooLong,
        TooManyOpenFiles,
        InUse,
        CrossDevice,
    };
    Cause cause() const;

private:
    enum class Domain { Errno, Native };
    SystemError(Domain domain, int code)
        : m_domain(domain)
        , m_code(code) {}

    // The causes every C library names alike.
    static Cause causeOfErrno(int code);
    // The system's own wording of a native code neither cause() nor the caller names.
    QString systemText() const;

    Domain m_domain = Domain::Errno;
    int m_code = 0;
};

} // namespace r10::os
