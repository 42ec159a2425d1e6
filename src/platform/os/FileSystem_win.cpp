/*
 * Answers questions about paths, and creates, shares and replaces files through the Win32 API.
 * Pipe and device names are recognised by their spelling before the system is asked; other
 * questions go to the file's attributes, to a query handle that follows links, or to its access
 * list. Files and folders for the user alone get their AccessList in the creating call, while
 * setSharing() puts the same kind of list on an existing file. Win32 reports most failures through
 * the thread's last error, so that is read before another system call can overwrite it.
 */
#include "platform/os/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <windows.h>

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>

#include <array>
#include <cerrno>
#include <string>
#include <vector>

namespace r10::os {

namespace {

// Paths longer than MAX_PATH reach the system only with the \\?\ prefix.
std::wstring nativeName(const QString& path) {
    // The system does not normalise a path behind the prefix, so separators and dot parts are
    // settled first. A relative path cannot carry the prefix, and one that starts with two
    // backslashes (a network share, or a path already prefixed) is left as it is.
    QString native = QDir::toNativeSeparators(QDir::cleanPath(path));
    if (native.size() >= MAX_PATH && QDir::isAbsolutePath(path) && !native.startsWith(QLatin1String("\\\\")))
        native.prepend(QLatin1String("\\\\?\\"));
    return native.toStdWString();
}

bool isPipeName(const QString& path) {
    return QDir::toNativeSeparators(path).startsWith(QLatin1String("\\\\.\\pipe\\"), Qt::CaseInsensitive);
}

// The names Windows keeps for its devices in every folder (NUL, CON, COM1, "nul.txt" too), and
// the device namespace \\.\.
bool isDeviceName(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QLatin1String("\\\\.\\")))
        return true;
    // For C:\tmp\nul.txt the last part is nul.txt, and cutting at the first dot and raising the
    // case leaves NUL. The cut at the colon handles a drive without a separator: C:con gives CON.
    QString base = native.section(QLatin1Char('\\'), -1).section(QLatin1Char(':'), -1);
    base = base.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    if (base == QLatin1String("CON") || base == QLatin1String("PRN") || base == QLatin1String("AUX") ||
        base == QLatin1String("NUL") || base == QLatin1String("CONIN$") || base == QLatin1String("CONOUT$"))
        return true;
    // Just one digit from 1 to 9 makes a port name: COM1 and LPT9 match, COM0 and COM10 do not.
    return base.size() == 4 &&
           (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))) &&
           base.at(3) >= QLatin1Char('1') && base.at(3) <= QLatin1Char('9');
}

// A handle that only reads a file's attributes: it follows links, opens folders too and lets
// everyone else go on reading, writing and deleting.
HANDLE openForQuery(const QString& path) {
    // The access mask 0 asks for no right to the content, so a file that others hold open can
    // still be queried. Without FILE_FLAG_BACKUP_SEMANTICS CreateFileW refuses to open a folder.
    return CreateFileW(nativeName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<BY_HANDLE_FILE_INFORMATION> fileInformation(const QString& path) {
    const HANDLE handle = openForQuery(path);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto close = qScopeGuard([handle] { CloseHandle(handle); });
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information))
        return std::nullopt;
    return information;
}

// The security identifier of the user the process runs as.
class CurrentUser {
public:
    CurrentUser() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return;
        const auto close = qScopeGuard([token] { CloseHandle(token); });
        DWORD size = 0;
        // Called without a buffer, this fails on purpose and only reports the size needed; the
        // second call fills the buffer. An empty buffer afterwards stands for failure, and sid()
        // then returns null.
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        m_buffer.resize(size);
        if (size == 0 || !GetTokenInformation(token, TokenUser, m_buffer.data(), size, &size))
            m_buffer.clear();
    }
    // Points into m_buffer, where the system stores the identifier behind the TOKEN_USER
    // structure, so it is valid only as long as this object lives.
    PSID sid() const {
        return m_buffer.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(m_buffer.data())->User.Sid;
    }

private:
    std::vector<char> m_buffer;
};

// A security identifier Windows knows by kind (Everyone, the system account, Administrators).
class WellKnownSid {
public:
    explicit WellKnownSid(WELL_KNOWN_SID_TYPE type) {
        DWORD size = SECURITY_MAX_SID_SIZE;
        if (!CreateWellKnownSid(type, nullptr, m_buffer.data(), &size))
            m_buffer.fill(0);
    }
    PSID sid() { return m_buffer.data(); }

private:
    std::array<char, SECURITY_MAX_SID_SIZE> m_buffer{};
};

// The access list of a file the user alone opens, or that everyone may also read.
class AccessList {
public:
    // Failures are kept in m_error instead of thrown. Callers must check error() before they use
    // acl() or attributes(): after a failure the list may be null, and Windows reads a null list
    // as full access for everyone.
    explicit AccessList(Sharing sharing) {
        std::array<EXPLICIT_ACCESS_W, 2> entries{};
        entries[0].grfAccessPermissions = GENERIC_ALL;
        entries[0].grfAccessMode = SET_ACCESS;
        // Matters for folders: files and folders made inside later inherit the entry. The second
        // entry gets the same setting through the copy below.
        entries[0].grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
        entries[0].Trustee.TrusteeForm = TRUSTEE_IS_SID;
        entries[0].Trustee.TrusteeType = TRUSTEE_IS_USER;
        entries[0].Trustee.ptstrName = static_cast<LPWSTR>(m_user.sid());
        entries[1] = entries[0];
        entries[1].grfAccessPermissions = GENERIC_READ;
        entries[1].Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
        entries[1].Trustee.ptstrName = static_cast<LPWSTR>(m_everyone.sid());
        // Both entries are always filled in; the count decides whether the one for Everyone takes
        // part.
        const ULONG count = sharing == Sharing::OwnerOnly ? 1 : 2;
        m_error = m_user.sid() ? SetEntriesInAclW(count, entries.data(), nullptr, &m_acl) : ERROR_NO_TOKEN;
        if (m_error == ERROR_SUCCESS &&
            !(InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) &&
              SetSecurityDescriptorDacl(&m_descriptor, TRUE, m_acl, FALSE) &&
              SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)))
            m_error = GetLastError();
        m_attributes.nLength = sizeof m_attributes;
        m_attributes.lpSecurityDescriptor = &m_descriptor;
        m_attributes.bInheritHandle = FALSE;
    }
    ~AccessList() {
        if (m_acl)
            LocalFree(m_acl);
    }
    // A copy would free m_acl twice, and its m_attributes would still point to the descriptor of
    // the object it was copied from.
    AccessList(const AccessList&) = delete;
    AccessList& operator=(const AccessList&) = delete;

    SystemError error() const {
        return m_error == ERROR_SUCCESS ? SystemError() : SystemError::fromNative(static_cast<int>(m_error));
    }
    PACL acl() const { return m_acl; }
    SECURITY_ATTRIBUTES* attributes() { return &m_attributes; }

private:
    CurrentUser m_user;
    WellKnownSid m_everyone{WinWorldSid};
    PACL m_acl = nullptr;
    DWORD m_error = ERROR_SUCCESS;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
};

// Rights that reach a file's content. An entry that grants only FILE_READ_ATTRIBUTES, for example,
// does not match. The generic rights are listed too because an entry can hold them in that form.
constexpr ACCESS_MASK ContentAccess =
    FILE_READ_DATA | FILE_WRITE_DATA | FILE_APPEND_DATA | GENERIC_READ | GENERIC_WRITE | GENERIC_ALL;

} // namespace

FileKind fileKind(const QString& path) {
    // Must come before the device check: a pipe's name starts with the device prefix too and would
    // be reported as Device.
    if (isPipeName(path))
        return FileKind::Pipe;
    if (isDeviceName(path))
        return FileKind::Device;
    const DWORD attributes = GetFileAttributesW(nativeName(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FileKind::Missing;
    DWORD target = attributes;
    // The attributes read so far are those of the link itself. Opening the path follows the link,
    // so a dangling one fails here and counts as Missing.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        const auto information = fileInformation(path);
        if (!information)
            return FileKind::Missing;
        target = information->dwFileAttributes;
    }
    if (target & FILE_ATTRIBUTE_DIRECTORY)
        return FileKind::Folder;
    if (target & FILE_ATTRIBUTE_DEVICE)
        return FileKind::Device;
    return FileKind::Regular;
}

bool isSymbolicLink(const QString& path) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(nativeName(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    // The search describes the link, not its target. dwReserved0 holds a reparse tag only when the
    // reparse attribute is set, hence the order of the tests; reparse points of other kinds are
    // not links.
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

std::optional<FileIdentity> fileIdentity(const QString& path) {
    if (isPipeName(path) || isDeviceName(path))
        return std::nullopt;
    const auto information = fileInformation(path);
    if (!information)
        return std::nullopt;
    // The high half must be widened before the shift, since a 32-bit value cannot be shifted by
    // 32. High 2 and low 5 give 2 * 4294967296 + 5 = 8589934597.
    return FileIdentity{information->dwVolumeSerialNumber,
                        (quint64(information->nFileIndexHigh) << 32) | information->nFileIndexLow};
}

SystemError createOwnerOnlyFile(const QString& path) {
    AccessList access(Sharing::OwnerOnly);
    if (const SystemError error = access.error(); error.failed())
        return error;
    // The access list goes in with the creation, so there is no moment at which the file exists
    // with wider access. CREATE_NEW fails when the name is taken, leaving the file there
    // untouched.
    const HANDLE handle = CreateFileW(nativeName(path).c_str(), GENERIC_WRITE, 0, access.attributes(),
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return SystemError::last();
    CloseHandle(handle);
    return {};
}

SystemError createOwnerOnlyFolder(const QString& path) {
    AccessList access(Sharing::OwnerOnly);
    if (const SystemError error = access.error(); error.failed())
        return error;
    if (!CreateDirectoryW(nativeName(path).c_str(), access.attributes()))
        return SystemError::last();
    return {};
}

SystemError setSharing(const QString& path, Sharing sharing) {
    const AccessList access(sharing);
    if (const SystemError error = access.error(); error.failed())
        return error;
    // SetNamedSecurityInfoW takes a writable name, hence the local copy. It returns its error code
    // directly, so the last error is not consulted.
    std::wstring name = nativeName(path);
    const DWORD result = SetNamedSecurityInfoW(
        name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
        nullptr, access.acl(), nullptr);
    return result == ERROR_SUCCESS ? SystemError() : SystemError::fromNative(static_cast<int>(result));
}

bool othersMayAccess(const QString& path) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring name = nativeName(path);
    if (GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // owner and dacl point into descriptor, so it may be freed only after the loop is done with
    // them.
    const auto release = qScopeGuard([descriptor] { LocalFree(descriptor); });
    if (!dacl)
        return true; // no access list at all: everyone may do everything
    const CurrentUser user;
    WellKnownSid system(WinLocalSystemSid);
    WellKnownSid administrators(WinBuiltinAdministratorsSid);
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry))
            continue;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Only entries that grant something to this very file count: an inherit-only entry applies
        // to what is created inside a folder, not to the folder itself.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
            continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (!(allowed->Mask & ContentAccess))
            continue;
        // The identifier is stored inside the entry itself, and SidStart is merely its first four
        // bytes.
        PSID sid = &allowed->SidStart;
        const bool trusted = (owner && EqualSid(sid, owner)) || (user.sid() && EqualSid(sid, user.sid())) ||
                             EqualSid(sid, system.sid()) || EqualSid(sid, administrators.sid());
        if (!trusted)
            return true;
    }
    return false;
}

QString ownerOnlyHint() {
    return QStringLiteral("em Propriedades > Segurança, deixe só o seu usuário");
}

SystemError replaceFile(const QString& from, const QString& to) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy.
    // MOVEFILE_WRITE_THROUGH holds the return back until the move has reached the disk.
    if (!MoveFileExW(nativeName(from).c_str(), nativeName(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return replaceFailure(to, SystemError::last());
    return {};
}

SystemError replaceFailure(const QString& target, const SystemError& error) {
    // Only "access denied" is ambiguous, so any other error goes back unchanged. If the probe
    // below opens the target, or fails for a reason other than sharing, the original error stands
    // as well.
    if (error.cause() != SystemError::Cause::AccessDenied)
        return error;
    // Opened for this process alone: refused while any other handle is open on the file.
    const HANDLE handle = CreateFileW(nativeName(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return error;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? SystemError::fromNative(ERROR_SHARING_VIOLATION)
                                                     : error;
}

std::unique_ptr<QFile> createTemporaryFile(const QString& folder, SystemError& error) {
    // Only a name already taken leads to another attempt with a new random name; any other failure
    // ends the search at once. After 16 taken names the caller gets ERROR_FILE_EXISTS.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QDir(folder).filePath(
            QStringLiteral("r10-") + QString::number(QRandomGenerator::global()->generate64(), 36) +
            QStringLiteral(".tmp"));
        const HANDLE handle =
            CreateFileW(nativeName(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            error = SystemError::last();
            return nullptr;
        }
        // Ownership moves in steps: until this succeeds the handle must be closed with
        // CloseHandle(), afterwards _close() on the descriptor closes both, and once QFile has
        // opened it with AutoCloseHandle the QFile does. That last close also deletes the file.
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
        if (descriptor < 0) {
            CloseHandle(handle);
            error = SystemError::fromErrno(EMFILE);
            return nullptr;
        }
        auto file = std::make_unique<QFile>();
        if (!file->open(descriptor, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
            _close(descriptor);
            error = SystemError::fromErrno(EIO);
            return nullptr;
        }
        return file;
    }
    error = SystemError::fromNative(ERROR_FILE_EXISTS);
    return nullptr;
}

QByteArray fopenName(const QString& path) {
    const auto inCodePage = [](const QString& text) -> std::optional<QByteArray> {
        const std::wstring wide = QDir::toNativeSeparators(text).toStdWString();
        // For UTF-8, WideCharToMultiByte accepts neither WC_NO_BEST_FIT_CHARS nor the lossy flag,
        // and nothing needs replacing there anyway.
        if (GetACP() == CP_UTF8)
            return QString::fromStdWString(wide).toUtf8();
        BOOL lossy = FALSE;
        // Without WC_NO_BEST_FIT_CHARS a letter could silently become a similar one and name a
        // different file. The length -1 includes the final zero: a.db gives size 5, and chop(1)
        // leaves the 4 bytes of the name.
        const int size =
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, &lossy);
        QByteArray bytes(size, Qt::Uninitialized);
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, bytes.data(), size, nullptr,
                            &lossy);
        bytes.chop(1);
        if (lossy || size == 0)
            return std::nullopt;
        return bytes;
    };
    if (auto bytes = inCodePage(path))
        return *bytes;
    // Only the folder is shortened, because a short name can be asked only for something that
    // exists, and the file may still have to be created.
    const QFileInfo info(path);
    const std::wstring folder = nativeName(info.absolutePath());
    std::wstring shortFolder(MAX_PATH, L'\0');
    const DWORD length =
        GetShortPathNameW(folder.c_str(), shortFolder.data(), static_cast<DWORD>(shortFolder.size()));
    // On success the length leaves out the final zero; when the buffer is too small it is the size
    // required, which is not below 260. So 0 and anything from 260 up mean there is no short name
    // to use.
    if (length > 0 && length < shortFolder.size()) {
        shortFolder.resize(length);
        if (auto bytes =
                inCodePage(QString::fromStdWString(shortFolder) + QLatin1Char('\\') + info.fileName()))
            return *bytes;
    }
    return path.toLocal8Bit(); // fopen() then fails and says why
}

QString temporaryFolderVariable() {
    return QStringLiteral("TMP");
}

} // namespace r10::os
