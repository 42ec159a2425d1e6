/* Loading with LoadLibrary; the exports are called as a Delphi host calls them, in its register
 * convention, written out in assembler so that this compiler's own idea of the convention plays
 * no part: the first three ordinal arguments in EAX, EDX and ECX, a double on the stack, and the
 * callee removes its stack arguments. The stack pointer is compared before and after each call. */

#include "c_host.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <tlhelp32.h>

struct Module {
    HMODULE library;
    void* dbSyncXE;
    void* setEmpresa;
    void* report;
    void* libExit;
};

static void* bindExport(HMODULE library, const char* name, char* error, size_t errorSize) {
    void* function = (void*)GetProcAddress(library, name);
    if (!function)
        snprintf(error, errorSize, "export not found: %s", name);
    return function;
}

Module* loadModule(const char* path, char* error, size_t errorSize) {
    HMODULE library = LoadLibraryA(path);
    if (!library) {
        snprintf(error, errorSize, "LoadLibrary: error %lu", GetLastError());
        return NULL;
    }
    Module* module = calloc(1, sizeof *module);
    module->library = library;
    module->dbSyncXE = bindExport(library, "DBSyncXE", error, errorSize);
    module->setEmpresa = bindExport(library, "SetEmpresa", error, errorSize);
    module->report = bindExport(library, "Ex_F_RMapaRegistroPHV6", error, errorSize);
    module->libExit = bindExport(library, "LibExit", error, errorSize);
    if (!module->dbSyncXE || !module->setEmpresa || !module->report || !module->libExit) {
        free(module);
        return NULL;
    }
    return module;
}

int unloadModule(Module* module) {
    return FreeLibrary(module->library) ? 0 : 1;
}

/* Up to three ordinal arguments in EAX, EDX, ECX. ESI keeps the stack pointer across the call and
 * comes back as the difference (the callee must preserve ESI, EDI and EBX). */
static long callRegisters(void* function, void* eax, void* edx, void* ecx) {
    long moved;
    __asm__ volatile("movl %%esp, %%esi\n\t"
                     "call *%%edi\n\t"
                     "subl %%esp, %%esi\n\t"
                     : "=S"(moved), "+a"(eax), "+d"(edx), "+c"(ecx)
                     : "D"(function)
                     : "memory", "cc");
    return moved;
}

/* One double on the stack, pushed as its two halves. */
static long callDouble(void* function, double value) {
    long moved;
    __asm__ volatile("movl %%esp, %%esi\n\t"
                     "pushl 4(%%ebx)\n\t"
                     "pushl (%%ebx)\n\t"
                     "call *%%edi\n\t"
                     "subl %%esp, %%esi\n\t"
                     : "=S"(moved)
                     : "b"(&value), "D"(function)
                     : "eax", "ecx", "edx", "memory", "cc");
    return moved;
}

static int checked(long moved, const char* name) {
    if (moved == 0)
        return 0;
    fprintf(stderr, "ESP changed by %ld in %s\n", moved, name);
    return 1;
}

int callDBSyncXE(Module* module, const char* text) {
    return checked(callRegisters(module->dbSyncXE, NULL, NULL, (void*)text), "DBSyncXE");
}

int callSetEmpresa(Module* module, double company) {
    return checked(callDouble(module->setEmpresa, company), "SetEmpresa");
}

int callReport(Module* module, unsigned char modal) {
    return checked(callRegisters(module->report, NULL, (void*)(size_t)modal, (void*)0x5a5a5a5a),
                   "Ex_F_RMapaRegistroPHV6");
}

int callLibExit(Module* module) {
    return checked(callRegisters(module->libExit, (void*)0x5a5a5a5a, (void*)0x5a5a5a5a, (void*)0x5a5a5a5a),
                   "LibExit");
}

static HWND closed[64];
static int closedCount = 0;

static BOOL CALLBACK closeWindow(HWND window, LPARAM parameter) {
    (void)parameter;
    if (!IsWindowVisible(window) || !IsWindowEnabled(window))
        return TRUE;
    int known = 0;
    for (int i = 0; i < closedCount; ++i)
        known = known || closed[i] == window;
    if (!known && closedCount < 64) {
        closed[closedCount++] = window;
        char title[256] = "";
        GetWindowTextA(window, title, sizeof title);
        fprintf(stderr, "closing window: %s\n", title);
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

static void CALLBACK closeWindows(HWND window, UINT message, UINT_PTR id, DWORD time) {
    (void)window;
    (void)message;
    (void)id;
    (void)time;
    EnumThreadWindows(GetCurrentThreadId(), closeWindow, 0);
}

int startClosingWindows(unsigned milliseconds) {
    return SetTimer(NULL, 0, milliseconds, closeWindows) != 0 ? 0 : 1;
}

/* The host's own window and loop. The steps after "loop" run from the host window's timer, one per
 * turn, inside DispatchMessage. A step that calls the module stays on the stack while a window of
 * the module runs a loop of its own (a modal window, a lookup inside a modeless one): the timer
 * keeps coming through that loop and the steps after it run from there, as a user acts on a window
 * while the host's menu command that opened it has not returned. Besides the steps of c_host.c:
 *
 *   keys=K1+K2 K3...  presses keys through Windows' input queue (SendInput), as a keyboard does:
 *                     names as xdotool spells them (Tab, Return, Escape, F3, Next, Prior, Home, End,
 *                     Up, Down, Left, Right, space, BackSpace, Delete, a letter or digit), joined
 *                     by "+" to ctrl, alt and shift
 *   type=TEXT         types TEXT: a character of the keyboard layout by its keys, any
 *                     other as a Unicode packet (VK_PACKET), both turned into WM_CHAR by
 *                     TranslateMessage
 *   click=X,Y         a left click at X,Y of the active window's client area (SendInput)
 *   wait=TITLE        waits until the active window is titled TITLE
 *   gone=TITLE        waits until the thread has no window titled TITLE, hidden or not: the
 *                     module destroyed it
 *   windows           prints the thread's titled windows of Qt's classes, the module's, one each,
 *                     "window: TITLE (visible|hidden[, disabled][, active])", then "windows end"
 *   clipboard         prints the clipboard's text, "clipboard: TEXT", then empties it (an
 *                     empty line when a copy did not come)
 *   threads           prints the process's threads, "threads: N (MODULE, ...)", each by the
 *                     module its start address lies in
 *
 * A wait longer than WaitLimit, or a run longer than RunLimit (a call that never returns), ends
 * the host with status 5. */

static const DWORD StepMilliseconds = 100;
static const DWORD WaitLimit = 30000;
static const DWORD RunLimit = 180000;
static const UINT_PTR StepTimer = 1;

static struct {
    Module* module;
    const char* const* steps;
    int count;
    int next;         /* the step that runs at the next turn */
    int waitingSince; /* the step whose wait began at waitStart, or -1 */
    DWORD waitStart;
    int running; /* module calls on the stack */
    HWND host;
} loop;

static void fail(int status, const char* what, const char* step) {
    fprintf(stderr, "host: %s: %s\n", what, step);
    ExitProcess((UINT)status);
}

static DWORD WINAPI watchRun(LPVOID parameter) {
    (void)parameter;
    Sleep(RunLimit);
    fail(5, "still running after the run's limit", loop.next < loop.count ? loop.steps[loop.next] : "end");
    return 0;
}

/* The steps come in the ANSI code page, as every argument of a C program's main does on Windows, and
 * what the host prints goes out in it: titles and texts are compared and printed in that page. */
static int hasTitle(HWND window, const char* title) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return strcmp(text, title) == 0;
}

static BOOL CALLBACK findTitled(HWND window, LPARAM parameter) {
    const char** title = (const char**)parameter;
    if (window != loop.host && hasTitle(window, *title)) {
        *title = NULL;
        return FALSE;
    }
    return TRUE;
}

static int threadHasWindow(const char* title) {
    const char* searched = title;
    EnumThreadWindows(GetCurrentThreadId(), findTitled, (LPARAM)&searched);
    return searched == NULL;
}

static BOOL CALLBACK printWindow(HWND window, LPARAM parameter) {
    (void)parameter;
    char title[512] = "";
    char windowClass[64] = "";
    GetClassNameA(window, windowClass, sizeof windowClass);
    /* The module's windows are Qt's; the console's and the input method's are the system's. */
    if (strncmp(windowClass, "Qt", 2) != 0 || !GetWindowTextA(window, title, sizeof title))
        return TRUE;
    const int visible = IsWindowVisible(window) != 0;
    fprintf(stderr, "window: %s (%s%s%s)\n", title, visible ? "visible" : "hidden",
            visible && !IsWindowEnabled(window) ? ", disabled" : "",
            GetForegroundWindow() == window ? ", active" : "");
    return TRUE;
}

/* The module a thread started in: where its start address lies (Windows' own query,
 * ThreadQuerySetWin32StartAddress, 9). */
static void threadModule(DWORD id, char* name, size_t size) {
    typedef LONG(WINAPI * Query)(HANDLE, int, PVOID, ULONG, PULONG);
    const Query query =
        (Query)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread");
    snprintf(name, size, "?");
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
    void* start = NULL;
    HMODULE module = NULL;
    char path[MAX_PATH];
    if (thread && query && query(thread, 9, &start, sizeof start, NULL) == 0 &&
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           (LPCSTR)start, &module) &&
        GetModuleFileNameA(module, path, sizeof path)) {
        const char* base = strrchr(path, '\\');
        snprintf(name, size, "%s", base ? base + 1 : path);
    }
    if (thread)
        CloseHandle(thread);
}

/* "threads: N (MODULE, ...)": the process's threads, each by the module it started in. */
static void printThreads(void) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        fail(5, "no list of threads", "threads");
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    char list[2048] = "";
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId())
            continue;
        char name[MAX_PATH];
        threadModule(entry.th32ThreadID, name, sizeof name);
        const size_t used = strlen(list);
        snprintf(list + used, sizeof list - used, "%s%s", count ? ", " : "", name);
        ++count;
    }
    CloseHandle(snapshot);
    fprintf(stderr, "threads: %d (%s)\n", count, list);
}

static void printClipboard(void) {
    /* The module's copy may still hold the clipboard for a moment. */
    int open = 0;
    for (int attempt = 0; attempt < 20 && !(open = OpenClipboard(loop.host)); ++attempt)
        Sleep(50);
    if (!open)
        fail(5, "the clipboard stays taken", "clipboard");
    char ansi[4096] = "";
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* text = data ? GlobalLock(data) : NULL;
    if (text) {
        if (!WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof ansi, NULL, NULL))
            ansi[0] = '\0';
        GlobalUnlock(data);
    }
    EmptyClipboard();
    CloseClipboard();
    fprintf(stderr, "clipboard: %s\n", ansi);
}

static const struct {
    const char* name;
    WORD key;
    int extended;
} KeyNames[] = {
    {"Tab", VK_TAB, 0},        {"Return", VK_RETURN, 0}, {"Escape", VK_ESCAPE, 0}, {"space", VK_SPACE, 0},
    {"BackSpace", VK_BACK, 0}, {"Delete", VK_DELETE, 1}, {"Home", VK_HOME, 1},     {"End", VK_END, 1},
    {"Prior", VK_PRIOR, 1},    {"Next", VK_NEXT, 1},     {"Up", VK_UP, 1},         {"Down", VK_DOWN, 1},
    {"Left", VK_LEFT, 1},      {"Right", VK_RIGHT, 1},   {"ctrl", VK_CONTROL, 0},  {"alt", VK_MENU, 0},
    {"shift", VK_SHIFT, 0},
};

static void keyInput(INPUT* input, WORD key, int extended, int up) {
    ZeroMemory(input, sizeof *input);
    input->type = INPUT_KEYBOARD;
    input->ki.wVk = key;
    input->ki.wScan = (WORD)MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    input->ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
}

static int namedKey(const char* name, WORD* key, int* extended) {
    for (size_t i = 0; i < sizeof KeyNames / sizeof KeyNames[0]; ++i) {
        if (strcmp(KeyNames[i].name, name) == 0) {
            *key = KeyNames[i].key;
            *extended = KeyNames[i].extended;
            return 1;
        }
    }
    *extended = 0;
    if (name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        *key = (WORD)(VK_F1 + atoi(name + 1) - 1);
        return 1;
    }
    if (name[0] && !name[1]) {
        const SHORT scanned = VkKeyScanW((wchar_t)(unsigned char)name[0]);
        *key = LOBYTE(scanned);
        return scanned != -1;
    }
    return 0;
}

/* One combination, "ctrl+End": the keys down in order, then up in reverse. */
static void pressCombination(const char* combination, const char* step) {
    WORD keys[4];
    int extended[4];
    int count = 0;
    char name[32];
    for (const char* at = combination; *at && count < 4;) {
        const size_t length = strcspn(at, "+");
        if (length == 0 || length >= sizeof name)
            fail(2, "unknown key in", step);
        memcpy(name, at, length);
        name[length] = '\0';
        if (!namedKey(name, &keys[count], &extended[count]))
            fail(2, "unknown key in", step);
        ++count;
        at += length + (at[length] == '+');
    }
    INPUT inputs[8];
    for (int i = 0; i < count; ++i) {
        keyInput(&inputs[i], keys[i], extended[i], 0);
        keyInput(&inputs[2 * count - 1 - i], keys[i], extended[i], 1);
    }
    if (SendInput((UINT)(2 * count), inputs, sizeof inputs[0]) != (UINT)(2 * count))
        fail(5, "SendInput refused", step);
}

static void pressKeys(const char* list, const char* step) {
    char combination[64];
    for (const char* at = list; *at;) {
        const size_t length = strcspn(at, " ");
        if (length >= sizeof combination)
            fail(2, "unknown key in", step);
        if (length > 0) {
            memcpy(combination, at, length);
            combination[length] = '\0';
            pressCombination(combination, step);
        }
        at += length + (at[length] == ' ');
    }
}

static void typeText(const char* ansi, const char* step) {
    wchar_t text[256];
    if (!MultiByteToWideChar(CP_ACP, 0, ansi, -1, text, 256))
        fail(2, "text too long in", step);
    for (const wchar_t* at = text; *at; ++at) {
        INPUT inputs[8];
        UINT count = 0;
        const SHORT scanned = VkKeyScanW(*at);
        if (scanned != -1 && HIBYTE(scanned) <= 1) {
            if (HIBYTE(scanned) & 1)
                keyInput(&inputs[count++], VK_SHIFT, 0, 0);
            keyInput(&inputs[count++], LOBYTE(scanned), 0, 0);
            keyInput(&inputs[count++], LOBYTE(scanned), 0, 1);
            if (HIBYTE(scanned) & 1)
                keyInput(&inputs[count++], VK_SHIFT, 0, 1);
        } else {
            for (int up = 0; up < 2; ++up) {
                ZeroMemory(&inputs[count], sizeof inputs[count]);
                inputs[count].type = INPUT_KEYBOARD;
                inputs[count].ki.wScan = *at;
                inputs[count].ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
                ++count;
            }
        }
        if (SendInput(count, inputs, sizeof inputs[0]) != count)
            fail(5, "SendInput refused", step);
    }
}

static void click(const char* where, const char* step) {
    POINT point;
    HWND window = GetForegroundWindow();
    if (sscanf(where, "%ld,%ld", &point.x, &point.y) != 2 || !window)
        fail(2, "no place to click in", step);
    ClientToScreen(window, &point);
    INPUT inputs[3];
    ZeroMemory(inputs, sizeof inputs);
    for (int i = 0; i < 3; ++i)
        inputs[i].type = INPUT_MOUSE;
    inputs[0].mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    inputs[0].mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    if (SendInput(3, inputs, sizeof inputs[0]) != 3)
        fail(5, "SendInput refused", step);
}

/* Whether a waiting step's condition holds; -1 when the step is no wait. */
static int waitHolds(const char* step) {
    if (strncmp(step, "wait=", 5) == 0) {
        HWND active = GetForegroundWindow();
        return active && hasTitle(active, step + 5);
    }
    if (strncmp(step, "gone=", 5) == 0)
        return !threadHasWindow(step + 5);
    return -1;
}

static void runLoopStep(const char* step) {
    if (strncmp(step, "keys=", 5) == 0) {
        pressKeys(step + 5, step);
    } else if (strncmp(step, "type=", 5) == 0) {
        typeText(step + 5, step);
    } else if (strncmp(step, "click=", 6) == 0) {
        click(step + 6, step);
    } else if (strcmp(step, "windows") == 0) {
        EnumThreadWindows(GetCurrentThreadId(), printWindow, 0);
        fprintf(stderr, "windows end\n");
    } else if (strcmp(step, "clipboard") == 0) {
        printClipboard();
    } else if (strcmp(step, "threads") == 0) {
        printThreads();
    } else {
        ++loop.running;
        const int status = runStep(loop.module, step);
        --loop.running;
        if (status != 0)
            ExitProcess((UINT)status);
        fprintf(stderr, "returned: %s\n", step);
        return;
    }
}

static void nextTurn(void) {
    if (loop.next >= loop.count) {
        if (loop.running > 0)
            fail(5, "the steps ended while a call has not returned", loop.steps[loop.count - 1]);
        KillTimer(loop.host, StepTimer);
        PostQuitMessage(0);
        return;
    }
    const int step = loop.next;
    const int holds = waitHolds(loop.steps[step]);
    if (holds == 0) {
        if (loop.waitingSince != step) {
            loop.waitingSince = step;
            loop.waitStart = GetTickCount();
        } else if (GetTickCount() - loop.waitStart > WaitLimit) {
            fail(5, "waited in vain", loop.steps[step]);
        }
        return;
    }
    /* Before the step runs: a step that stays on the stack lets the next ones run. */
    ++loop.next;
    if (holds == 1)
        fprintf(stderr, "> %s\n", loop.steps[step]);
    else
        runLoopStep(loop.steps[step]);
}

static LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == StepTimer) {
        nextTurn();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int runMessageLoop(Module* module, const char* const* steps, int count) {
    loop.module = module;
    loop.steps = steps;
    loop.count = count;
    loop.waitingSince = -1;
    WNDCLASSW windowClass;
    ZeroMemory(&windowClass, sizeof windowClass);
    windowClass.lpfnWndProc = hostWindowProc;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"R10TestHost";
    if (!RegisterClassW(&windowClass))
        return 2;
    loop.host = CreateWindowExW(0, L"R10TestHost", L"Host R10", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                                160, NULL, NULL, windowClass.hInstance, NULL);
    if (!loop.host || !SetTimer(loop.host, StepTimer, StepMilliseconds, NULL))
        return 2;
    HANDLE watch = CreateThread(NULL, 0, watchRun, NULL, 0, NULL);
    if (!watch)
        return 2;
    CloseHandle(watch);

    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, NULL, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(loop.host);
    fprintf(stderr, "host: loop ended\n");
    return got < 0 ? 2 : 0;
}
