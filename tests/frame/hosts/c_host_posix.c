/* Loading with dlopen; the exports are plain C functions. */

#include "c_host.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

/* dlsym returns an untyped pointer, so the casts in loadModule rely on these signatures matching
   the module's exports; the compiler cannot check them. */
typedef void (*DBSyncXEFunction)(void*, void*, const char*);
typedef void (*SetEmpresaFunction)(double);
typedef void (*ReportFunction)(void*, unsigned char);
typedef void (*LibExitFunction)(void);

struct Module {
    void* library;
    DBSyncXEFunction dbSyncXE;
    SetEmpresaFunction setEmpresa;
    ReportFunction report;
    LibExitFunction libExit;
};

/* Writes error only on failure, so the last missing name wins: without SetEmpresa and LibExit, the
   message names LibExit. */
static void* bindExport(void* library, const char* name, char* error, size_t errorSize) {
    void* function = dlsym(library, name);
    if (!function)
        snprintf(error, errorSize, "export not found: %s", name);
    return function;
}

Module* loadModule(const char* path, char* error, size_t errorSize) {
    /* RTLD_NOW resolves the module's undefined symbols here, so a missing one fails the load
       instead of a later step. */
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        snprintf(error, errorSize, "dlopen: %s", dlerror());
        return NULL;
    }
    Module* module = calloc(1, sizeof *module);
    module->library = library;
    module->dbSyncXE = (DBSyncXEFunction)bindExport(library, "DBSyncXE", error, errorSize);
    module->setEmpresa = (SetEmpresaFunction)bindExport(library, "SetEmpresa", error, errorSize);
    module->report = (ReportFunction)bindExport(library, "Ex_F_RMapaRegistroPHV6", error, errorSize);
    module->libExit = (LibExitFunction)bindExport(library, "LibExit", error, errorSize);
    if (!module->dbSyncXE || !module->setEmpresa || !module->report || !module->libExit) {
        free(module);
        return NULL;
    }
    return module;
}

/* The bound pointers are stale once the library is unmapped, so no step that calls an export may
   follow. */
int unloadModule(Module* module) {
    if (dlclose(module->library) != 0) {
        fprintf(stderr, "dlclose: %s\n", dlerror());
        return 1;
    }
    return 0;
}

/* text is NULL for "connect=-". No stack pointer is compared here, so the call wrappers return 0
   and runStep never turns them into status 4. */
int callDBSyncXE(Module* module, const char* text) {
    module->dbSyncXE(NULL, NULL, text);
    return 0;
}

int callSetEmpresa(Module* module, double company) {
    module->setEmpresa(company);
    return 0;
}

int callReport(Module* module, unsigned char modal) {
    module->report(NULL, modal);
    return 0;
}

int callLibExit(Module* module) {
    module->libExit();
    return 0;
}

/* Non-zero makes runStep end a "close=" step with status 2. */
int startClosingWindows(unsigned milliseconds) {
    (void)milliseconds;
    return 1;
}

/* main returns this 2 at once, so the steps after "loop" do not run. */
int runMessageLoop(Module* module, const char* const* steps, int count) {
    (void)module;
    (void)steps;
    (void)count;
    fprintf(stderr, "no message loop of its own on this system\n");
    return 2;
}
