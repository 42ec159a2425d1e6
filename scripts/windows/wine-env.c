/* Wine leaves out of a Windows program's environment every Unix variable whose name begins with
 * QT_ (so that a Linux desktop's Qt settings do not reach Windows programs). wine-run.sh hands
 * them over in R10_WINE_ENV instead, one NAME=VALUE a line; this starter sets them and runs the
 * rest of its own command line, with the same standard handles, and ends with its exit code. */

#include <windows.h>

static const wchar_t* afterFirstArgument(const wchar_t* line) {
    int quoted = 0;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
        if (*line == L'"')
            quoted = !quoted;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

static void setVariables(wchar_t* list) {
    for (wchar_t* line = list; line && *line;) {
        wchar_t* end = line;
        while (*end && *end != L'\n')
            ++end;
        const int last = *end == L'\0';
        *end = L'\0';
        wchar_t* equals = line;
        while (*equals && *equals != L'=')
            ++equals;
        if (*equals == L'=' && equals != line) {
            *equals = L'\0';
            SetEnvironmentVariableW(line, equals + 1);
        }
        line = last ? end : end + 1;
    }
}

int main(void) {
    static wchar_t list[32768];
    if (GetEnvironmentVariableW(L"R10_WINE_ENV", list, sizeof list / sizeof list[0]) > 0)
        setVariables(list);
    SetEnvironmentVariableW(L"R10_WINE_ENV", NULL);

    const wchar_t* tail = afterFirstArgument(GetCommandLineW());
    static wchar_t command[32768];
    lstrcpynW(command, tail, sizeof command / sizeof command[0]);
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, command, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process))
        return 126;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)code;
}
