#include "frame/ModuleSession.h"

#include "data/FormatSettings.h"
#include "data/TGlobal_Library.h"
#include "frame/ConnectionText.h"
#include "hostdb/SqliteBackend.h"
#include "platform/core/Error.h"

#include <QScopeGuard>

namespace r10::frame {

ModuleSession::ModuleSession()
    : m_globalLibrary(std::make_unique<data::TGlobal_Library>()) {
    hostdb::registerSqliteBackend();
    data::Global_Library = m_globalLibrary.get();
    data::FormatSettings::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

// The pointer is cleared only while it still names this object, so a later session's library stays
// published; the owned library is destroyed after this body.
ModuleSession::~ModuleSession() {
    // The module-wide reference goes before its object.
    if (data::Global_Library == m_globalLibrary.get())
        data::Global_Library = nullptr;
}

void ModuleSession::connect(const char* connectionText) {
    db::Connection& connection = m_globalLibrary->DBXConnection();
    const ConnectionText text = ConnectionText::parse(connectionText);
    if (text.isEmpty())
        throw UserError(QStringLiteral("Texto de conexão vazio."));
    // Changing a parameter closes the connection only when the value changes; the host expects
    // every call to reconnect.
    connection.close();
    // The password is for logging in: once that is done, or has failed, the session keeps none.
    const auto forgetPassword = qScopeGuard([&connection] { connection.forgetPassword(); });
    connection.setParam(db::ConnectionParams::Database(), text.value(QStringLiteral("SERVER NAME")));
    connection.setParam(db::ConnectionParams::UserName(), text.value(QStringLiteral("USER NAME")));
    connection.setParam(db::ConnectionParams::Password(), text.value(QStringLiteral("PASSWORD")));
    const QString company = text.value(data::TGlobal_Library::defaultCompanyParam());
    if (company.isEmpty())
        connection.removeParam(data::TGlobal_Library::defaultCompanyParam());
    else
        connection.setParam(data::TGlobal_Library::defaultCompanyParam(), company);
    connection.open();
}

} // namespace r10::frame
