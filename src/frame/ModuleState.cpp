#include "frame/ModuleState.h"

#include "data/DatabaseRoutines.h"
#include "data/DayCount.h"
#include "data/FormatSettings.h"
#include "data/TGlobal_Library.h"
#include "frame/ConnectionText.h"
#include "integration/FieldMaps.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "platform/core/Error.h"
#include "platform/core/QtTranslations.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/OwnerWindow.h"
#include "reports/ph_register/TF_RMapaRegistroPHV6.h"

#include <QApplication>

namespace r10::frame {

namespace {

ModuleState* s_instance = nullptr;

// QApplication keeps references to its arguments for its whole life.
int s_argc = 1;
char s_programName[] = "r10";
char* s_argv[] = {s_programName, nullptr};

} // namespace

ModuleState::ModuleState() {
    if (s_instance)
        throw Error(QStringLiteral("O módulo R10 já está carregado neste processo."));
    s_instance = this;
    integration::buildFieldMaps();
    startUp();
}

void ModuleState::startUp() {
    if (!QCoreApplication::instance())
        m_ownApplication = std::make_unique<QApplication>(s_argc, s_argv);
    m_qtTranslations = std::make_unique<QtTranslations>();
    m_globalLibrary = std::make_unique<data::TGlobal_Library>();
    data::Global_Library = m_globalLibrary.get();
    if (hasWidgets()) {
        m_F_PesquisaGlobal7 = std::make_unique<lookup::TF_PesquisaGlobal7>(&m_globalLibrary->DBXConnection());
        m_F_PesquisaGlobal7Report =
            std::make_unique<lookup::TF_PesquisaGlobal7Report>(&m_globalLibrary->DBXConnection());
    }
    data::FormatSettings::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

ModuleState::~ModuleState() {
    LibExit();
    m_ownerWindow.reset();
    integration::releaseFieldMaps();
    m_qtTranslations.reset();
    m_ownApplication.reset();
    s_instance = nullptr;
}

bool ModuleState::hasWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void ModuleState::ensureOwnerWindow() {
    if (!m_ownerWindow && hasWidgets())
        m_ownerWindow = std::make_unique<ui::OwnerWindow>();
}

data::TGlobal_Library& ModuleState::globalLibrary() const {
    if (!m_globalLibrary)
        throw Error(QStringLiteral("O módulo R10 já foi finalizado (LibExit)."));
    return *m_globalLibrary;
}

void ModuleState::DBSyncXE(const char* connectionText) {
    ensureOwnerWindow();
    const ConnectionText text = ConnectionText::parse(connectionText);
    db::Connection& connection = globalLibrary().DBXConnection();
    // Changing a parameter closes the connection only when the value changes; the host expects
    // every call to reconnect.
    connection.close();
    connection.setParam(db::ConnectionParams::Database, text.value(QStringLiteral("SERVER NAME")));
    connection.setParam(db::ConnectionParams::UserName, text.value(QStringLiteral("USER NAME")));
    connection.setParam(db::ConnectionParams::Password, text.value(QStringLiteral("PASSWORD")));
    const QString company = text.value(data::TGlobal_Library::defaultCompanyParam());
    if (company.isEmpty())
        connection.removeParam(data::TGlobal_Library::defaultCompanyParam());
    else
        connection.setParam(data::TGlobal_Library::defaultCompanyParam(), company);
    connection.open();
}

void ModuleState::SetEmpresa(double codigo_empresa) {
    globalLibrary().SetEmpresa(codigo_empresa);
}

void ModuleState::Ex_F_RMapaRegistroPHV6(bool modal) {
    ensureOwnerWindow();
    if (!m_F_PesquisaGlobal7Report)
        throw Error(QStringLiteral("O módulo R10 não tem janelas neste processo."));
    auto* window = new ph::TF_RMapaRegistroPHV6(globalLibrary().DBXConnection(), *m_F_PesquisaGlobal7Report,
                                                m_ownerWindow.get());
    m_F_RMapaRegistroPHV6 = window;
    // A modal window goes when the call ends, however it ends.
    const std::unique_ptr<ph::TF_RMapaRegistroPHV6> modalWindow(modal ? window : nullptr);

    const QDateTime server = data::GetServerDateTime(globalLibrary().DBXConnection());
    const QDateTime local = m_localClock();
    if (!modal) {
        window->show();
        return;
    }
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
    data::Global_Library = nullptr;
    m_globalLibrary.reset();
}

} // namespace r10::frame
