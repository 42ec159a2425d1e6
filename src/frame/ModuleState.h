#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QApplication;

namespace r10 {
class QtTranslations;
}

namespace r10::data {
class TGlobal_Library;
}

namespace r10::lookup {
class TF_PesquisaGlobal7;
class TF_PesquisaGlobal7Report;
} // namespace r10::lookup

namespace r10::ph {
class TF_RMapaRegistroPHV6;
}

namespace r10::frame {

// The module inside its host process, from load to unload, and the work behind the exports.
//
// Making it is the library's load:
//   1. module-level initialisations: the traceability field maps are built;
//   2. the main start-up step, in order: the application object (the module makes its own
//      QApplication when the host has none), Global_Library, the lookup dialogs
//      F_PesquisaGlobal7 and F_PesquisaGlobal7Report (not under a host whose application object
//      has no widgets), the short date format "dd/mm/yyyy".
// Nothing touches the database. Destroying it is the unload: what LibExit did not destroy goes,
// then the module's windows, the field maps and the module's own application object.
//
// One instance per process; a second throws r10::Error. In the shared library it is a static
// object, so the load runs while the dynamic loader initialises the library, before the
// namespace-scope objects of the static layer libraries exist and before their Qt resources
// (the .sql texts) are registered, and the unload after those objects are gone: code reached from
// the start-up step or the unload must not rely on either (function-local statics are fine).
//
// All calls come on the host's user-interface thread. Nothing is caught: failures leave as
// exceptions of the module's own types (r10::Error and its kinds) for the host to handle.
class ModuleState {
public:
    ModuleState();
    ~ModuleState();
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

    // Takes the host's connection text (see ConnectionText; null reads as empty), sets the
    // server, user, password and "DEFAULT COMPANY" of DBXConnection and opens it, which prepares
    // the session. An open connection is closed first, so a second call reconnects.
    void DBSyncXE(const char* connectionText);
    // Makes the company the session's current one.
    void SetEmpresa(double codigo_empresa);
    // Makes a new pH register window owned by the owner window and reads the server's clock, then
    // the local one. Modal: when the two are more than 0.125 day apart, warns "Data/hora do
    // servidor é muito diferente do computador local." and shows nothing; otherwise shows the
    // window modally; either way the window is destroyed before the call returns. Modeless:
    // shows the window and returns; closing it only hides it, and it lives until LibExit.
    void Ex_F_RMapaRegistroPHV6(bool modal);
    // Destroys the report windows still alive, the lookup dialogs and Global_Library, in that order, each
    // module-wide reference cleared before its object goes. The host's last call before unloading.
    void LibExit();

    // The hidden window the module's windows are owned by: made by the first DBSyncXE, never
    // shown. Null before that, and when the host's application object has no widgets (a
    // command-line host with a QCoreApplication).
    QWidget* ownerWindow() const { return m_ownerWindow.get(); }

    // The module's lookup dialogs, on DBXConnection. Null after LibExit, and when the host's
    // application object has no widgets.
    lookup::TF_PesquisaGlobal7* F_PesquisaGlobal7() const { return m_F_PesquisaGlobal7.get(); }
    lookup::TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report() const {
        return m_F_PesquisaGlobal7Report.get();
    }

    // The window of the latest report call, while it lives.
    ph::TF_RMapaRegistroPHV6* F_RMapaRegistroPHV6() const;

    // The local clock the modal report call compares with the server's; the computer's by default.
    using Clock = std::function<QDateTime()>;
    void setLocalClock(Clock clock) { m_localClock = std::move(clock); }

private:
    void startUp();
    static bool hasWidgets();
    void ensureOwnerWindow();
    data::TGlobal_Library& globalLibrary() const;

    std::unique_ptr<QApplication> m_ownApplication;
    std::unique_ptr<QtTranslations> m_qtTranslations; // Qt's own texts in Portuguese
    std::unique_ptr<QWidget> m_ownerWindow;
    std::unique_ptr<data::TGlobal_Library> m_globalLibrary;
    std::unique_ptr<lookup::TF_PesquisaGlobal7> m_F_PesquisaGlobal7;
    std::unique_ptr<lookup::TF_PesquisaGlobal7Report> m_F_PesquisaGlobal7Report;
    QPointer<ph::TF_RMapaRegistroPHV6> m_F_RMapaRegistroPHV6;
    Clock m_localClock = [] { return QDateTime::currentDateTime(); };
};

} // namespace r10::frame
