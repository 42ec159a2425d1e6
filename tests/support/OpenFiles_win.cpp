#include "support/OpenFiles.h"

#include <QDir>

#include <windows.h>

namespace r10::test {

int openFilesIn(const QString& folder) {
    int count = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = QDir::toNativeSeparators(dir.filePath(name));
        // No sharing at all: refused while any other handle is open on the file.
        const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ, 0,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        else if (GetLastError() == ERROR_SHARING_VIOLATION)
            ++count;
    }
    return count;
}

} // namespace r10::test
