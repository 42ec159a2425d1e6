#include "frame/ModuleState.h"

#include "data/DatabaseRoutines.h"
#include "data/DayCount.h"
#include "data/TGlobal_Library.h"
#include "frame/ModuleSession.h"
#include "integration/FieldMaps.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "platform/core/Error.h"
#include "platform/core/QtTranslations.h"
#include "platform/os/Console.h"
#include "platform/os/Process.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/OwnerWindow.h"
#include "reports/ph_register_window/TF_RMapaRegistroPHV6.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>

#include <clocale>
#include <cstdio>
#include <string>
#include <utility>

namespace r10::frame {

namespace {

// s_instance is whichever ModuleState exists, set while it is still starting; s_running is only
// the one owned by running() and stop(). With an instance made directly, running() therefore
// throws.
ModuleState* s_instance = nullptr;
ModuleState* s_running = nullptr;

// The application object keeps references to its arguments for its whole life: the program's
// name, and where the platform plugins that ship beside the module are.
int s_argc = 1;
char s_programName[] = "r10";
char s_platformPathOption[] = "-platformpluginpath";
char* s_argv[] = {s_programName, s_platformPathOption, nullptr, nullptr};

QByteArray& platformPluginPath() {
    static QByteArray path;
    return path;
}

} // namespace

ModuleState::ModuleState() {
    // Tested before the guard below exists: a refused second instance must not run end(), which
    // would clear s_instance and release the field maps under the first.
    if (s_instance)
        throw Error(QStringLiteral("O módulo R10 já está carregado neste processo."));
    s_instance = this;
    // A start-up that fails half-way leaves nothing registered behind.
    auto undo = qScopeGuard([this] { end(); });
    integration::buildFieldMaps();
    startUp();
    // A constructor that throws gets no destructor call, so until here the guard is what calls
    // end().
    undo.dismiss();
}

ModuleState& ModuleState::running() {
    // If the start-up throws, s_running stays null and the next export call tries again.
    if (!s_running)
        s_running = new ModuleState;
    return *s_running;
}

void ModuleState::stop() {
    delete std::exchange(s_running, nullptr);
}

void ModuleState::startUp() {
    // First, because the signal connection needs an application object and hasWidgets() asks for
    // its type.
    makeApplication();
    m_aboutToQuit = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                     &ModuleState::releaseBeforeQuit);
    qAddPostRoutine(&ModuleState::releaseBeforeQuit);
    m_qtTranslations = std::make_unique<QtTranslations>();
    m_session = std::make_unique<ModuleSession>();
    if (hasWidgets()) {
        db::Connection& connection = m_session->globalLibrary().DBXConnection();
        m_ownerWindow = std::make_unique<ui::OwnerWindow>();
        // The dialogs take the address of the session's connection, so the session has to exist
        // before them and outlive them.
        m_F_PesquisaGlobal7 = std::make_unique<lookup::TF_PesquisaGlobal7>(&connection, m_ownerWindow.get());
        m_F_PesquisaGlobal7Report =
            std::make_unique<lookup::TF_PesquisaGlobal7Report>(&connection, m_ownerWindow.get());
    }
}

void ModuleState::makeApplication() {
    if (QCoreApplication::instance())
        return;
    // QCoreApplication switches the C library's locale to the environment's on Unix; a host that
    // is not a Qt program would then print and read numbers with a decimal comma.
    const std::string hostLocale = std::setlocale(LC_ALL, nullptr);
    const auto restoreLocale = qScopeGuard([&] { std::setlocale(LC_ALL, hostLocale.c_str()); });
    // Qt's plugins ship beside the module, which the host may keep in a folder of its own: the
    // platform plugin is loaded as the application object is made, the others later.
    const QString pluginFolder = os::moduleFolder();
    platformPluginPath() = QFile::encodeName(pluginFolder + QStringLiteral("/platforms"));
    // Qt takes the option it knows out of the list: it is put back for each start.
    s_argc = 3;
    s_argv[1] = s_platformPathOption;
    s_argv[2] = platformPluginPath().data();
    // Without a screen, Qt's platform plugin would end the whole process instead of failing.
    if (os::screenReachable())
        m_ownApplication = std::make_unique<QApplication>(s_argc, s_argv);
    else
        m_ownApplication = std::make_unique<QCoreApplication>(s_argc, s_argv);
    QCoreApplication::addLibraryPath(pluginFolder);
}

ModuleState::~ModuleState() {
    end();
}

void ModuleState::end() {
    // Also runs on a half-built object, where the pointers not yet filled are null. Unregistering
    // first keeps Qt from calling back while m_ownApplication is destroyed further down.
    qRemovePostRoutine(&ModuleState::releaseBeforeQuit);
    QObject::disconnect(m_aboutToQuit);
    release();
    integration::releaseFieldMaps();
    m_qtTranslations.reset();
    m_ownApplication.reset();
    s_instance = nullptr;
}

void ModuleState::releaseBeforeQuit() {
    if (s_instance)
        s_instance->release();
}

void ModuleState::release() {
    LibExit();
    m_ownerWindow.reset();
}

bool ModuleState::hasWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void ModuleState::reportFailure(const std::exception_ptr& error) noexcept {
    try {
        const QString message = ui::exceptionMessage(error);
        if (message.isEmpty())
            return;
        if (hasWidgets() && !QCoreApplication::closingDown()) {
            ui::MessageService::error(s_instance ? s_instance->ownerWindow() : nullptr, message);
            return;
        }
        QString line = message;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        os::writeErrorLine(QStringLiteral("R10: ") + line);
    } catch (...) {
        std::fputs("R10: erro inesperado ao mostrar uma falha.\n", stderr);
    }
}

ModuleSession& ModuleState::session() const {
    if (!m_session)
        throw Error(QStringLiteral("O módulo R10 já foi finalizado (LibExit)."));
    return *m_session;
}

data::TGlobal_Library& ModuleState::globalLibrary() const {
    return session().globalLibrary();
}

void ModuleState::DBSyncXE(const char* connectionText) {
    session().connect(connectionText);
}

void ModuleState::SetEmpresa(double codigo_empresa) {
    globalLibrary().SetEmpresa(codigo_empresa);
}

void ModuleState::Ex_F_RMapaRegistroPHV6(bool modal) {
    // Comes before the screen test: after LibExit() the dialog is null too, and the call would
    // otherwise blame a missing screen.
    db::Connection& connection = globalLibrary().DBXConnection();
    if (!m_F_PesquisaGlobal7Report)
        throw UserError(
            QStringLiteral("Não há tela disponível neste processo: a janela do relatório não pode ser "
                           "aberta. Rode o programa numa sessão gráfica (DISPLAY ou WAYLAND_DISPLAY)."));
    auto* window = new ph::TF_RMapaRegistroPHV6(connection, *m_F_PesquisaGlobal7Report, m_ownerWindow.get());
    // A QPointer, so it turns null when the window is destroyed. The next report call overwrites
    // it; earlier modeless windows are then reached through the owner window's children.
    m_F_RMapaRegistroPHV6 = window;
    // A modal window goes when the call ends, however it ends.
    const std::unique_ptr<ph::TF_RMapaRegistroPHV6> modalWindow(modal ? window : nullptr);

    const QDateTime server = data::GetServerDateTime(connection);
    const QDateTime local = m_localClock();
    if (!modal) {
        window->show();
        return;
    }
    // Both clocks are read in either mode, but only a modal call compares them.
    if (!data::clocksAgree(data::toDayCount(server), data::toDayCount(local))) {
        ui::MessageService::warning(
            m_ownerWindow.get(),
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    window->exec();
}

ph::TF_RMapaRegistroPHV6* ModuleState::F_RMapaRegistroPHV6() const {
    return m_F_RMapaRegistroPHV6;
}

void ModuleState::LibExit() {
    // The report windows run their statements on DBXConnection: they go before it.
    if (m_ownerWindow)
        qDeleteAll(m_ownerWindow->findChildren<ph::TF_RMapaRegistroPHV6*>(Qt::FindDirectChildrenOnly));
    // reset() clears each reference before it destroys the object.
    m_F_PesquisaGlobal7.reset();
    m_F_PesquisaGlobal7Report.reset();
    // Last, since the dialogs and report windows use its connection; from here on session()
    // throws.
    m_session.reset();
}

} // namespace r10::frame
