/* Loading with LoadLibrary; the exports are called as a Delphi host calls them, in its register
 * convention, written out in assembler so that this compiler's own idea of the convention plays
 * no part: the first three ordinal arguments in EAX, EDX and ECX, a double on the stack, and the
 * callee removes its stack arguments. The stack pointer is compared before and after each call. */

#include "c_host.h"

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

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
