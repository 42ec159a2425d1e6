#include "frame/Exports.h"

#include "frame/ModuleState.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using r10::frame::ModuleState;

namespace {

// Once the module has started, the library stays in the process until it ends, even when the host
// unloads it: Qt and QtSql register process-wide clean-up (post routines, plugin loaders) on its
// behalf that nobody can withdraw, and that would otherwise run code unloaded with it.
void stayResident() {
    static bool resident = false;
    if (resident)
        return;
#if defined(_WIN32)
    HMODULE module = nullptr;
    resident = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                  reinterpret_cast<LPCWSTR>(&stayResident), &module) != 0;
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&stayResident), &info) != 0 && info.dli_fname)
        resident = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
#endif
}

ModuleState& startedModule() {
    stayResident();
    return ModuleState::running();
}

} // namespace

void R10_HOSTCALL DBSyncXE(void*, void*, const char* connectionText) {
    ModuleState::runExport([&] { startedModule().DBSyncXE(connectionText); });
}

void R10_HOSTCALL SetEmpresa(double codigo_empresa) {
    ModuleState::runExport([&] { startedModule().SetEmpresa(codigo_empresa); });
}

void R10_HOSTCALL Ex_F_RMapaRegistroPHV6(void*, unsigned char modal) {
    ModuleState::runExport([&] { startedModule().Ex_F_RMapaRegistroPHV6(modal != 0); });
}

void R10_HOSTCALL LibExit(void) {
    ModuleState::runExport([] { ModuleState::stop(); });
}
