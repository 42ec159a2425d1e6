#pragma once

#include <QDateTime>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class QCoreApplication;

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

class ModuleSession;

// The module inside its host process, from its start-up to its end, and the work behind the
// exports.
//
// Loading the library does nothing: the exports start the module at the first call that needs
// it (running()). Making a ModuleState is that start-up, in order: the traceability field maps;
// the application object when the process has none (a QApplication when a screen is reachable,
// else a QCoreApplication; never a second one, and the host's C locale is left as it was);
// Global_Library; the hidden owner window and the lookup dialogs F_PesquisaGlobal7 and
// F_PesquisaGlobal7Report, owned by it (only under an application object with widgets); the
// short date format "dd/mm/yyyy". Nothing touches the database.
//
// The module lets go of its windows, dialogs and connection before the application object goes,
// whatever the host does: on LibExit, on QCoreApplication::aboutToQuit, and in a post routine of
// the application object (for a host that never runs or leaves its event loop). Destroying the
// ModuleState ends the module: what was not yet released goes, then the field maps and the
// module's own application object.
//
// One instance per process; a second throws r10::Error. All calls come on the host's
// user-interface thread. The member functions let failures leave as the module's own exceptions
// (r10::Error and its kinds); the exports run them through runExport, which stops them there.
class ModuleState {
public:
    ModuleState();
    ~ModuleState();
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

    // The module the exports drive: started by the first call, kept until stop().
    static ModuleState& running();
    // Ends the module running() started, if any.
    static void stop();

    // Runs the work of one export: any exception ends here and is shown by reportFailure, so
    // that the call returns normally to a host that cannot catch C++ exceptions.
    template <typename Call> static void runExport(Call&& call) noexcept {
        try {
            call();
        } catch (...) {
            reportFailure(std::current_exception());
        }
    }
    // Shows a failure in the module's error box over the owner window when the process has a
    // QApplication, else writes it to standard error as one line "R10: message". Never throws.
    static void reportFailure(const std::exception_ptr& error) noexcept;

    // ModuleSession::connect on the module's session.
    void DBSyncXE(const char* connectionText);
    // Makes the company the session's current one.
    void SetEmpresa(double codigo_empresa);
    // Makes a new pH register window owned by the owner window and reads the server's clock, then
    // the local one. Modal: when the two are more than 0.125 day apart, warns "Data/hora do
    // servidor é muito diferente do computador local." and shows nothing; otherwise shows the
    // window modally; either way the window is destroyed before the call returns. Modeless:
    // shows the window and returns; closing it only hides it, and it lives until LibExit.
    // Without a screen (no QApplication) it fails with a message saying so.
    void Ex_F_RMapaRegistroPHV6(bool modal);
    // Destroys the report windows still alive, the lookup dialogs and Global_Library, in that
    // order, each module-wide reference cleared before its object goes.
    void LibExit();

    // The hidden window the module's windows and dialogs are owned by, never shown; null when
    // the application object has no widgets (a command-line host) and once the module released
    // its windows.
    QWidget* ownerWindow() const { return m_ownerWindow.get(); }

    // The module's lookup dialogs, on DBXConnection. Null after LibExit, and when the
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
    void makeApplication();
    // Undoes the start-up.
    void end();
    static bool hasWidgets();
    // LibExit, then the owner window: what must go before the application object.
    void release();
    static void releaseBeforeQuit();
    ModuleSession& session() const;
    data::TGlobal_Library& globalLibrary() const;

    std::unique_ptr<QCoreApplication> m_ownApplication;
    QMetaObject::Connection m_aboutToQuit;
    std::unique_ptr<QtTranslations> m_qtTranslations; // Qt's own texts in Portuguese
    std::unique_ptr<QWidget> m_ownerWindow;
    std::unique_ptr<ModuleSession> m_session; // Global_Library
    std::unique_ptr<lookup::TF_PesquisaGlobal7> m_F_PesquisaGlobal7;
    std::unique_ptr<lookup::TF_PesquisaGlobal7Report> m_F_PesquisaGlobal7Report;
    QPointer<ph::TF_RMapaRegistroPHV6> m_F_RMapaRegistroPHV6;
    Clock m_localClock = [] { return QDateTime::currentDateTime(); };
};

} // namespace r10::frame
