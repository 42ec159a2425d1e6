#pragma once

/* The functions the R10 module exports to its host, which binds them by these names. Plain C:
 * the host's own code includes this header, and nothing else of the module.
 *
 * Call order: load the library; DBSyncXE (again later to reconnect); SetEmpresa whenever the
 * user's company changes; Ex_F_RMapaRegistroPHV6 for each report; LibExit; unload.
 * Every call comes on the host's user-interface thread. None returns a value; a failure leaves
 * the call as a C++ exception derived from std::exception whose what() is the message (UTF-8). */

/* On 32-bit Windows the host calls with its register convention: the first three ordinal
 * arguments in EAX, EDX and ECX, the rest on the stack, popped by the callee. Floating-point
 * arguments always travel on the stack. */
#if defined(_WIN32) && defined(__i386__) && defined(__GNUC__)
#define R10_HOSTCALL __attribute__((regparm(3), stdcall))
#else
#define R10_HOSTCALL
#endif

#if defined(_WIN32)
#define R10_EXPORT __declspec(dllexport)
#else
#define R10_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the database connection with the host's parameter text: 8-bit lines in the system's
 * ANSI code page, "SERVER NAME=", "USER NAME=", "PASSWORD=", "DEFAULT COMPANY=" (a null pointer
 * reads as an empty text). The first two arguments are not read. */
R10_EXPORT void R10_HOSTCALL DBSyncXE(void* application, void* screen, const char* connectionText);

/* Makes the company the database session's current company. */
R10_EXPORT void R10_HOSTCALL SetEmpresa(double codigo_empresa);

/* Opens a new pH register window. Modal (non-zero): refuses with a warning when the server's clock
 * and the local clock are more than three hours apart, else shows the window and returns when it
 * closes. Modeless (zero): shows the window and returns at once; the window lives until LibExit.
 * The first argument is not read. */
R10_EXPORT void R10_HOSTCALL Ex_F_RMapaRegistroPHV6(void* application, unsigned char modal);

/* Releases the module's dialogs and data module; the host's last call before unloading. */
R10_EXPORT void R10_HOSTCALL LibExit(void);

#ifdef __cplusplus
}
#endif
