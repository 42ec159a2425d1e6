/*
 * Answers questions about the running process through Win32. The module lookup by address serves
 * both the folder and the pinning; the other functions ask the system afresh on each call and keep
 * no state.
 */
#include "platform/os/Process.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <windows.h>

#include <psapi.h>
#include <shellapi.h>

#include <string>

namespace r10::os {

namespace {

// Looks the module up by an address inside it, so a DLL finds itself and not the host's
// executable; null when the lookup fails. The caller's flag decides what happens to the module's
// reference count.
HMODULE thisModule(DWORD flags) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | flags, reinterpret_cast<LPCWSTR>(&thisModule),
                       &module);
    return module;
}

} // namespace

QString moduleFolder() {
    const HMODULE module = thisModule(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT);
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        // A result as long as the buffer means the path was cut, so the call is repeated with
        // twice the room: 260, 520, 1040 characters.
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(name.size() * 2);
    }
    return QFileInfo(QDir::fromNativeSeparators(QString::fromStdWString(name))).absolutePath();
}

bool stayResident() {
    return thisModule(GET_MODULE_HANDLE_EX_FLAG_PIN) != nullptr;
}

bool screenReachable() {
    return true;
}

QStringList commandLineArguments(int, char**) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return {};
    // The array and its words are one block, so a single LocalFree on return releases both.
    const auto release = qScopeGuard([words] { LocalFree(words); });
    QStringList arguments;
    for (int i = 1; i < count; ++i)
        arguments.append(QString::fromWCharArray(words[i]));
    return arguments;
}

qint64 peakMemoryBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<qint64>(counters.PeakWorkingSetSize);
}

double processorSeconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    // A FILETIME comes in two 32-bit halves: high 1 with low 0 is 4,294,967,296 ticks, about 429.5
    // seconds.
    const auto ticks = [](const FILETIME& time) {
        return (quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7; // 100 ns ticks
}

} // namespace r10::os
