/* A host of the module in plain C, as a C or Delphi program would be: loads libr10.so, binds the
 * exports by name and runs the steps given on its command line, in order, announcing each one on
 * standard error ("> step"), where the module writes its messages when there is no screen.
 *
 *   c_host LIBRARY STEP...
 *     connect=FILE   DBSyncXE with the bytes of FILE ("connect=-": a null pointer)
 *     company=N      SetEmpresa(N)
 *     report=M       Ex_F_RMapaRegistroPHV6 (M: 1 modal, 0 modeless)
 *     exit           LibExit
 *     unload         dlclose
 *     locale         prints the C locale and how numbers print and read, on standard output
 *
 * Like most C programs it never calls setlocale itself: its locale is "C" throughout. */

#include <dlfcn.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void (*DBSyncXEFunction)(void*, void*, const char*);
typedef void (*SetEmpresaFunction)(double);
typedef void (*ReportFunction)(void*, unsigned char);
typedef void (*LibExitFunction)(void);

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

static void* bind(void* library, const char* name) {
    void* function = dlsym(library, name);
    if (!function) {
        fprintf(stderr, "export not found: %s\n", name);
        exit(3);
    }
    return function;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: c_host LIBRARY STEP...\n");
        return 2;
    }
    setvbuf(stdout, NULL, _IONBF, 0);
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 3;
    }
    const DBSyncXEFunction dbSyncXE = (DBSyncXEFunction)bind(library, "DBSyncXE");
    const SetEmpresaFunction setEmpresa = (SetEmpresaFunction)bind(library, "SetEmpresa");
    const ReportFunction report = (ReportFunction)bind(library, "Ex_F_RMapaRegistroPHV6");
    const LibExitFunction libExit = (LibExitFunction)bind(library, "LibExit");

    for (int i = 2; i < argc; ++i) {
        const char* step = argv[i];
        fprintf(stderr, "> %s\n", step);
        if (strncmp(step, "connect=", 8) == 0) {
            char* text = strcmp(step + 8, "-") == 0 ? NULL : readFile(step + 8);
            if (!text && strcmp(step + 8, "-") != 0) {
                fprintf(stderr, "cannot read %s\n", step + 8);
                return 2;
            }
            dbSyncXE(NULL, NULL, text);
            free(text);
        } else if (strncmp(step, "company=", 8) == 0) {
            setEmpresa(atof(step + 8));
        } else if (strncmp(step, "report=", 7) == 0) {
            report(NULL, (unsigned char)atoi(step + 7));
        } else if (strcmp(step, "exit") == 0) {
            libExit();
        } else if (strcmp(step, "unload") == 0) {
            if (dlclose(library) != 0)
                fprintf(stderr, "dlclose: %s\n", dlerror());
        } else if (strcmp(step, "locale") == 0) {
            printf("LC_ALL=%s LC_NUMERIC=%s printf=%g strtod=%g\n", setlocale(LC_ALL, NULL),
                   setlocale(LC_NUMERIC, NULL), 1.5, strtod("2.5", NULL));
        } else {
            fprintf(stderr, "unknown step %s\n", step);
            return 2;
        }
    }
    fprintf(stderr, "> end\n");
    return 0;
}
