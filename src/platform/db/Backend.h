#pragma once

#include "platform/core/Error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>

namespace r10::db {

// A database backend that a "Database" parameter names by its scheme, "<scheme>:<location>", the
// way Qt SQL finds a driver by its name. The scheme is the name of the backend's dialect
// (dialectName), whose statement texts the connection then runs; any other parameter value is an
// Oracle connect identifier. A backend registers itself by an explicit call at the program's
// start-up, so this layer never includes one and loading the module runs nothing.
struct Backend {
    // The Qt SQL driver the connection is registered on.
    QString driver;
    // Opens db, registered on the driver and closed, at the location (the parameter's text after
    // the scheme) as the user with the password. Throws r10::DatabaseError and leaves db closed.
    std::function<void(QSqlDatabase& db, const QString& location, const QString& user,
                       const QString& password)>
        open;
    // The error that a failed statement or login of this backend raises.
    std::function<DatabaseError(const QSqlError& error)> error;
};

// Registers the backend of a scheme (compared without regard to case), replacing an earlier one.
// Called on the start-up thread before any connection opens.
void registerBackend(const QString& scheme, Backend backend);
// The backend registered for the scheme, or nullptr.
const Backend* findBackend(const QString& scheme);

} // namespace r10::db
