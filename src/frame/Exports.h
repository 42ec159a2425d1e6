#pragma once

/* The functions the R10 module exports to its host, which binds them by these names. Plain C:
 * the host's own code includes this header, and nothing else of the module.
 *
 * Call order: load the library; DBSyncXE (again later to reconnect); SetEmpresa whenever the
 * user's company changes; Ex_F_RMapaRegistroPHV6 for each report; LibExit; unload.
 * Every call comes on the host's user-interface thread. None returns a value.
 *
 * Loading does nothing that can fail or touch the host: the module starts at the first call. When
 * the process has no Qt application object, that call makes one (a QApplication when a screen is
 * reachable: DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM set on Linux; else a QCoreApplication,
 * and no window can open); the host's C locale (LC_ALL, LC_NUMERIC, ...) stays as it was. Once
 * started, the library stays in the process even if the host unloads it.
 *
 * Failures never leave a call: no exception crosses these functions. Each failure is shown in the
 * module's error box when the process has a screen, else written to standard error as one line
 * "R10: <message>"; the call then returns normally and the module stays usable: a failed
 * DBSyncXE leaves the connection closed, or open with the session set-up incomplete when the
 * role, language or company step failed (statements on the product's tables are then refused by
 * the database); a later call reports what is missing ("A conexão com o banco de dados não está
 * aberta.").
 *
 * Windows: modal calls run their own event loop. Modeless windows need the host's thread to go on
 * pumping its messages: on Windows any message loop does (GetMessage, TranslateMessage for typed
 * text, DispatchMessage), Qt's posted events and timers being messages of a window of the thread;
 * on Linux the host runs a Qt event loop (QApplication::exec) or a GLib main loop (Qt uses GLib's
 * main context there). A host running none shows the window but it never responds.
 *
 * Exit: the module lets go of its windows, dialogs and connection on LibExit, or by itself when
 * the Qt application object quits or is destroyed, whichever comes first; a host may therefore
 * quit without LibExit. A host whose application object the module made should call LibExit. */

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

/* Opens the database connection with the host's parameter text: 8-bit lines in the system's own
 * encoding (the ANSI code page on Windows, UTF-8 on Linux; a text that begins with a UTF-8 byte
 * order mark is UTF-8), "SERVER NAME=", "USER NAME=", "PASSWORD=", "DEFAULT COMPANY=". An empty text (or a
 * null pointer) fails with "Texto de conexão vazio.". The first two arguments are not read. */
R10_EXPORT void R10_HOSTCALL DBSyncXE(void* application, void* screen, const char* connectionText);

/* Makes the company the database session's current company. */
R10_EXPORT void R10_HOSTCALL SetEmpresa(double codigo_empresa);

/* Opens a new pH register window. Modal (non-zero): refuses with a warning when the server's clock
 * and the local clock are more than three hours apart, else shows the window and returns when it
 * closes. Modeless (zero): shows the window and returns at once; the window lives until LibExit.
 * Without a screen it fails with a message saying so. The first argument is not read. */
R10_EXPORT void R10_HOSTCALL Ex_F_RMapaRegistroPHV6(void* application, unsigned char modal);

/* Releases the module's windows, dialogs, data module and connection, and the application object
 * the module made, if any; the host's last call before unloading. A later call starts the module
 * again. */
R10_EXPORT void R10_HOSTCALL LibExit(void);

#ifdef __cplusplus
}
#endif
