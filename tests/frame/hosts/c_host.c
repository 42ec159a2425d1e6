/* A host of the module in plain C, as a C or Delphi program would be: loads the module, binds the
 * exports by name and runs the steps given on its command line, in order, announcing each one on
 * standard error ("> step"), where the module writes its messages when there is no screen.
 *
 *   c_host LIBRARY STEP...
 *     connect=FILE   DBSyncXE with the bytes of FILE ("connect=-": a null pointer)
 *     company=N      SetEmpresa(N)
 *     report=M       Ex_F_RMapaRegistroPHV6 (M: 1 modal, 0 modeless)
 *     exit           LibExit
 *     unload         dlclose, FreeLibrary
 *     locale         prints the C locale and how numbers print and read, on standard output
 *     close=MS       from then on closes the module's windows every MS milliseconds, as a user
 *                    would, printing "closing window: TITLE" once for each (Windows)
 *     loop           shows the host's own window and runs the steps after it from inside its
 *                    message loop, one per turn, as the product's host runs its menu's commands
 *                    (Windows; the steps only that loop knows are in c_host_win.c)
 *
 * Like most C programs it never calls setlocale itself: its locale is "C" throughout. A call that
 * breaks the calling convention (the stack pointer moved) ends the host with status 4. */

#include "c_host.h"

#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char* readFile(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file)
        return NULL;
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char* text = calloc((size_t)size + 1, 1);
    if (text && fread(text, 1, (size_t)size, file) != (size_t)size) {
        free(text);
        text = NULL;
    }
    fclose(file);
    return text;
}

int runStep(Module* module, const char* step) {
    int broken = 0;
    fprintf(stderr, "> %s\n", step);
    if (strncmp(step, "connect=", 8) == 0) {
        char* text = strcmp(step + 8, "-") == 0 ? NULL : readFile(step + 8);
        if (!text && strcmp(step + 8, "-") != 0) {
            fprintf(stderr, "cannot read %s\n", step + 8);
            return 2;
        }
        broken = callDBSyncXE(module, text);
        free(text);
    } else if (strncmp(step, "company=", 8) == 0) {
        broken = callSetEmpresa(module, atof(step + 8));
    } else if (strncmp(step, "report=", 7) == 0) {
        broken = callReport(module, (unsigned char)atoi(step + 7));
    } else if (strcmp(step, "exit") == 0) {
        broken = callLibExit(module);
    } else if (strcmp(step, "unload") == 0) {
        if (unloadModule(module) != 0)
            fprintf(stderr, "the module could not be unloaded\n");
    } else if (strncmp(step, "close=", 6) == 0) {
        if (startClosingWindows((unsigned)atoi(step + 6)) != 0) {
            fprintf(stderr, "no windows to close on this system\n");
            return 2;
        }
    } else if (strcmp(step, "locale") == 0) {
        printf("LC_ALL=%s LC_NUMERIC=%s printf=%g strtod=%g\n", setlocale(LC_ALL, NULL),
               setlocale(LC_NUMERIC, NULL), 1.5, strtod("2.5", NULL));
    } else {
        fprintf(stderr, "unknown step %s\n", step);
        return 2;
    }
    return broken ? 4 : 0;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: c_host LIBRARY STEP...\n");
        return 2;
    }
    setvbuf(stdout, NULL, _IONBF, 0);
    setvbuf(stderr, NULL, _IONBF, 0);
    char error[512] = "";
    Module* module = loadModule(argv[1], error, sizeof error);
    if (!module) {
        fprintf(stderr, "%s\n", error);
        return 3;
    }

    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "loop") == 0) {
            fprintf(stderr, "> loop\n");
            const int status = runMessageLoop(module, (const char* const*)argv + i + 1, argc - i - 1);
            if (status != 0)
                return status;
            break;
        }
        const int status = runStep(module, argv[i]);
        if (status != 0)
            return status;
    }
    fprintf(stderr, "> end\n");
    return 0;
}
