#include "frame/Exports.h"

#include "frame/ModuleState.h"

namespace {
// Made when the library loads and destroyed when it unloads.
r10::frame::ModuleState s_module;
} // namespace

void R10_HOSTCALL DBSyncXE(void*, void*, const char* connectionText) {
    s_module.DBSyncXE(connectionText);
}

void R10_HOSTCALL SetEmpresa(double codigo_empresa) {
    s_module.SetEmpresa(codigo_empresa);
}

void R10_HOSTCALL Ex_F_RMapaRegistroPHV6(void*, unsigned char modal) {
    s_module.Ex_F_RMapaRegistroPHV6(modal != 0);
}

void R10_HOSTCALL LibExit(void) {
    s_module.LibExit();
}
