/* The system's part of the C host (c_host_posix.c, c_host_win.c): loading the module and calling
 * its exports the way a host of that system does. */
#pragma once

#include <stddef.h>

typedef struct Module Module;

/* NULL when the module cannot be loaded or lacks an export; error then says why. */
Module* loadModule(const char* path, char* error, size_t errorSize);
/* 0 when the system let go of the module. */
int unloadModule(Module* module);

/* Runs one step of the command line (see c_host.c), announced as "> step": 0 when it ran, else
 * the status the host ends with (2 a wrong step, 4 a call that broke the calling convention). */
int runStep(Module* module, const char* step);

/* Each returns 0, or non-zero when the call broke the calling convention (it says so). */
int callDBSyncXE(Module* module, const char* text);
int callSetEmpresa(Module* module, double company);
int callReport(Module* module, unsigned char modal);
int callLibExit(Module* module);

/* From now on, while the module runs a message loop, closes every visible window of the thread
 * every milliseconds as a user would (WM_CLOSE), printing "closing window: TITLE" once for each.
 * 0 when the system has such windows to close. */
int startClosingWindows(unsigned milliseconds);

/* Shows the host's own main window, "Host R10", and pumps the thread's messages with GetMessage,
 * TranslateMessage and DispatchMessage as the product's host does, running the steps one per turn
 * of that loop from the host window's timer, that is from inside DispatchMessage, as a command of
 * the host's menu runs (see c_host_win.c). The loop ends when the steps are done. Returns 0, or the
 * status the host ends with (2 when the system has no such loop). */
int runMessageLoop(Module* module, const char* const* steps, int count);
