#pragma once

#include <QString>

#include <stdexcept>

namespace r10 {

// Base of every error the module raises. The host of the module catches std::exception,
// so what() carries the full message in UTF-8.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A failure reported by the database or its driver, like QSqlError: the driver's text,
// the database's text and the native error code.
class DatabaseError : public Error {
public:
    DatabaseError(const QString& databaseText, const QString& driverText = {},
                  const QString& nativeCode = {});
    QString databaseText() const { return m_databaseText; }
    QString driverText() const { return m_driverText; }
    QString nativeCode() const { return m_nativeCode; }

private:
    QString m_databaseText;
    QString m_driverText;
    QString m_nativeCode;
};

// A check on what the user typed or chose failed; the message is Portuguese and shown as it is.
class UserError : public Error {
public:
    using Error::Error;
};

// Ends a command early without any message (the toolkit's silent abort).
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace r10
