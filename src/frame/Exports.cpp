#include "frame/Exports.h"

#include "frame/ModuleState.h"
#include "platform/os/Process.h"

using r10::frame::ModuleState;

namespace {

// Once the module has started, the library stays in the process until it ends, even when the host
// unloads it: Qt and QtSql register process-wide clean-up (post routines, plugin loaders) on its
// behalf that nobody can withdraw, and that would otherwise run code unloaded with it.
void stayResident() {
    static bool resident = false;
    if (!resident)
        resident = r10::os::stayResident();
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
