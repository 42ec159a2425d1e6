/*
 * Makes links through Win32 calls, after turning the separators into backslashes, and answers for
 * devices with the reserved name NUL, so no device is created.
 */
#include "support/SpecialFiles.h"

#include "platform/os/FileSystem.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace r10::test {

bool makeFifo(const QString&) {
    return false;
}

bool makeSymbolicLink(const QString& target, const QString& link) {
    // Windows keeps file links and folder links apart, so the kind follows what the target is now;
    // a missing target gets a file link.
    const DWORD folder = QFileInfo(target).isDir() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    // Wine says yes and makes nothing: the link counts only once the system shows it.
    return CreateSymbolicLinkW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(link).utf16()),
                               reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
                               folder | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
           os::isSymbolicLink(link);
}

bool makeHardLink(const QString& existing, const QString& link) {
    // CreateHardLinkW takes the new name first, the reverse of this function's parameters.
    return CreateHardLinkW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(link).utf16()),
                           reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(existing).utf16()),
                           nullptr) != 0;
}

QString deviceIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("NUL"));
}

QString endlessDevice() {
    return QStringLiteral("NUL");
}

} // namespace r10::test
