#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

namespace r10::data {

// The module's global data module: a container of the database connections, made at the
// module's start-up and destroyed by LibExit. It is never shown, so it is no widget.
//
// DBXConnection is the connection every query of the module runs on. Its parameters come from
// the host (server, user, password and "DEFAULT COMPANY"); each time it connects, the session is
// prepared: the role VORNA_USER is enabled with the configured role password, the national-
// language formats are set, and the company of "DEFAULT COMPANY" becomes the session's company.
// A failing step leaves the connection open with the earlier steps applied and the error travels
// to whoever opened it.
//
// SQLconectionThreads is a second connection no part of the module opens; before it connects it
// takes a copy of DBXConnection's parameters.
class TGlobal_Library {
public:
    // Name of the connection parameter holding the company code text. A function, not a static
    // object: the module's start-up runs while the library loads, before such objects are made.
    static QString defaultCompanyParam() { return QStringLiteral("DEFAULT COMPANY"); }

    TGlobal_Library();
    TGlobal_Library(const TGlobal_Library&) = delete;
    TGlobal_Library& operator=(const TGlobal_Library&) = delete;

    db::Connection& DBXConnection() { return m_DBXConnection; }
    db::Connection& SQLconectionThreads() { return m_SQLconectionThreads; }

    // The largest company code: what the 32-bit integer keys of the company tables hold.
    static constexpr double MaxCompanyCode = 2147483647.0;

    // Makes codigo_empresa the session's current company. Throws r10::UserError, before anything
    // reaches the database, unless it is a whole number from 0 to MaxCompanyCode (never NaN or
    // infinite). Database errors reach the caller.
    void SetEmpresa(double codigo_empresa);

    // Appends msg to the daily log file "<Nome>yymmdd.txt" ("Notificacoes_yymmdd.txt" for an empty
    // Nome) in the folder "LogPDV" beside the host executable, in Latin-1 with CR LF line ends:
    // a message holding "INICIO" is written alone, one holding "FIM" alone followed by an empty
    // line, any other as "dd/mm/yyyy hh:mm:ss - msg" (the locale's date and time separators).
    // now is the moment the day and time stamp come from.
    // A folder that cannot be created makes the call do nothing; a Nome that would leave the log
    // folder throws r10::Error and writes nothing; a file that cannot be written throws r10::Error.
    void SaveLog(const QString& msg, const QString& Nome,
                 const QDateTime& now = QDateTime::currentDateTime()) const;

    // The main connection of the module-wide data module. Throws r10::Error when the module has
    // not created it (before start-up or after LibExit).
    static db::Connection& mainConnection();

private:
    void FormCreate();
    void DBXConnectionAfterConnect();
    void SQLconectionThreadsBeforeConnect();

    // Declared in the component order of the data module; destroyed in reverse.
    db::Connection m_SQLconectionThreads;
    db::Connection m_DBXConnection;
};

// The module-wide data module; set by the module's start-up, cleared by LibExit before the object
// is destroyed.
extern TGlobal_Library* Global_Library;

} // namespace r10::data
