/*
 * Constructs the module's errors, keeping the message both as what() text and as a QString; for
 * database errors it first merges the database's and the driver's text into one message.
 */
#include "platform/core/Error.h"

namespace r10 {

Error::Error(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message) {}

namespace {
QString composeDatabaseMessage(const QString& databaseText, const QString& driverText) {
    if (databaseText.isEmpty())
        return driverText;
    // Avoids saying the same thing twice: "table locked" and "locked" give just "table locked".
    if (driverText.isEmpty() || databaseText.contains(driverText))
        return databaseText;
    return databaseText + QStringLiteral(" (") + driverText + QLatin1Char(')');
}
} // namespace

DatabaseError::DatabaseError(const QString& databaseText, const QString& driverText,
                             const QString& nativeCode)
    : Error(composeDatabaseMessage(databaseText, driverText))
    , m_databaseText(databaseText)
    , m_driverText(driverText)
    , m_nativeCode(nativeCode) {}

} // namespace r10
