/* The system's part of the C host (c_host_posix.c, c_host_win.c): loading the module and calling
 * its exports the way a host of that system does. */
#pragma once

#include <stddef.h>

typedef struct Module Module;

/* NULL when the module cannot be loaded or lacks an export; error then says why. */
Module* loadModule(const char* path, char* error, size_t errorSize);
/* 0 when the system let go of the module. */
int unloadModule(Module* module);

/* Each returns 0, or non-zero when the call broke the calling convention (it says so). */
int callDBSyncXE(Module* module, const char* text);
int callSetEmpresa(Module* module, double company);
int callReport(Module* module, unsigned char modal);
int callLibExit(Module* module);

/* From now on, while the module runs a message loop, closes every visible window of the thread
 * every milliseconds as a user would (WM_CLOSE), printing "closing window: TITLE" once for each.
 * 0 when the system has such windows to close. */
int startClosingWindows(unsigned milliseconds);
