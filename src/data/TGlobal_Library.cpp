/*
 * Owns the two database connections, prepares each session through connect hooks and appends
 * messages to daily log files. The constructor installs the hooks, so they must be in place before
 * anyone opens a connection. Opening the main connection then runs the role, format and company
 * statements, while the second one copies the main one's parameters just before it connects. Free
 * routines reach the main connection through the global pointer, which mainConnection checks on
 * each call.
 */
#include "data/TGlobal_Library.h"

#include "platform/core/Error.h"
#include "platform/core/RolePassword.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <cmath>

namespace r10::data {

TGlobal_Library* Global_Library = nullptr;

namespace {

// Qt SQL keeps connections in a process-wide registry by name, so every instance needs its own.
QString uniqueConnectionName(const char* component) {
    // One counter serves both connections, so the first object takes SQLconectionThreads#1 and
    // DBXConnection#2, and a second one #3 and #4.
    static int instances = 0;
    return QStringLiteral("%1#%2").arg(QLatin1String(component)).arg(++instances);
}

// The company code text as the host writes it: a decimal number with the locale's decimal
// separator and no group separators. Anything else means company 0.
double companyCode(const QString& text) {
    QLocale locale;
    // Where the comma is the decimal separator, "12,5" reads as 12.5, but "1.234" is refused and
    // gives 0 instead of 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double code = locale.toDouble(text, &ok);
    return ok ? code : 0.0;
}

// Returns the first character that is not a letter: "dd/MM/yy" gives "/". The fallback covers a
// format that is empty or all letters.
QChar separatorIn(const QString& format, QChar fallback) {
    for (const QChar c : format) {
        if (!c.isLetter())
            return c;
    }
    return fallback;
}

QString logTimeStamp(const QDateTime& now) {
    const QLocale locale;
    const QChar date = separatorIn(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QChar time = separatorIn(locale.timeFormat(QLocale::LongFormat), QLatin1Char(':'));
    // The quotes inside the pattern make QDateTime copy the separators literally, whatever the
    // locale supplies.
    return now.toString(QStringLiteral("dd'%1'MM'%1'yyyy HH'%2'mm'%2'ss").arg(date, time));
}

} // namespace

TGlobal_Library::TGlobal_Library()
    : m_SQLconectionThreads(uniqueConnectionName("SQLconectionThreads"))
    , m_DBXConnection(uniqueConnectionName("DBXConnection")) {
    m_DBXConnection.setParam(QStringLiteral("DriverID"), QStringLiteral("Ora"));
    // The hooks capture this, so the object must stay at one address; the class is not copyable.
    m_DBXConnection.setAfterConnect([this](db::Connection&) { DBXConnectionAfterConnect(); });
    m_SQLconectionThreads.setParam(QStringLiteral("DriverID"), QStringLiteral("Ora"));
    m_SQLconectionThreads.setBeforeConnect([this](db::Connection&) { SQLconectionThreadsBeforeConnect(); });
    FormCreate();
}

void TGlobal_Library::FormCreate() {
    m_SQLconectionThreads.close();
}

void TGlobal_Library::DBXConnectionAfterConnect() {
    const QString password = RolePassword::read();
    // The Oracle statement quotes the password inside the role text it builds; a double quote
    // there would end the quoting and let the configured value change the statement.
    if (password.contains(QLatin1Char('"')))
        throw Error(QStringLiteral("A senha do papel VORNA_USER configurada contém aspas duplas (\"), "
                                   "que não são aceitas."));
    db::Query query(m_DBXConnection, m_DBXConnection.sql(QStringLiteral("EnableRole")));
    query.bind(QStringLiteral("senha"), password);
    query.execute();
    query.setSql(m_DBXConnection.sql(QStringLiteral("SetNlsParameters")));
    query.execute();
    // Text that is no number selects company 0. SetEmpresa does not write its choice back to this
    // parameter, so a reconnect returns the session to the default company.
    query.setSql(m_DBXConnection.sql(QStringLiteral("SetEmpresa")));
    query.bind(QStringLiteral("empresa"), companyCode(m_DBXConnection.param(defaultCompanyParam())));
    query.execute();
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect() {
    // Copying at connect time picks up whatever the host has set on the main connection by then.
    // EnableBCD is set after the copy, so that a copied value cannot replace it.
    m_SQLconectionThreads.setParams(m_DBXConnection.params());
    m_SQLconectionThreads.setParam(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) {
    // Truncation exposes fractions: 12.5 becomes 12 and is refused. Both 0 and 2147483647 pass,
    // 2147483648 does not.
    if (!std::isfinite(codigo_empresa) || std::trunc(codigo_empresa) != codigo_empresa ||
        codigo_empresa < 0 || codigo_empresa > MaxCompanyCode)
        throw UserError(
            QStringLiteral("Código de empresa inválido: %1. Informe um número inteiro entre 0 e %2.")
                .arg(QString::number(codigo_empresa, 'g', 17))
                .arg(static_cast<qint64>(MaxCompanyCode)));
    db::Query query(m_DBXConnection, m_DBXConnection.sql(QStringLiteral("SetEmpresa")));
    query.bind(QStringLiteral("empresa"), codigo_empresa);
    query.execute();
}

void TGlobal_Library::SaveLog(const QString& msg, const QString& Nome, const QDateTime& now) const {
    // Runs before the folder is made, so a refused name leaves nothing on disk. Two dots in a row
    // are refused anywhere in the name, even as in "a..b".
    if (Nome.contains(QLatin1Char('/')) || Nome.contains(QLatin1Char('\\')) ||
        Nome.contains(QStringLiteral("..")))
        throw Error(QStringLiteral("Nome de arquivo de log inválido: \"%1\".").arg(Nome));

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/LogPDV/");
    if (!QDir().mkpath(folder))
        return;
    // On 5 March 2024 this is "240305", so the name "Caixa" gives "Caixa240305.txt".
    const QString day = now.toString(QStringLiteral("yyMMdd"));
    const QString fileName = Nome.isEmpty() ? QStringLiteral("Notificacoes_") + day + QStringLiteral(".txt")
                                            : Nome + day + QStringLiteral(".txt");

    QString text;
    // The match is case-sensitive and finds the word anywhere in the message. INICIO is tested
    // first, so a message holding both words gets no empty line after it.
    if (msg.contains(QStringLiteral("INICIO")))
        text = msg + QStringLiteral("\r\n");
    else if (msg.contains(QStringLiteral("FIM")))
        text = msg + QStringLiteral("\r\n\r\n");
    else
        text = logTimeStamp(now) + QStringLiteral(" - ") + msg + QStringLiteral("\r\n");

    QFile file(folder + fileName);
    // Append keeps the day's earlier entries. Text mode is left out because the line ends are
    // already CR LF, which it would expand again on Windows.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo de log \"%1\": %2")
                        .arg(file.fileName(), file.errorString()));
    const QByteArray bytes = text.toLatin1();
    // QFile buffers its writes, so a full disk may show only at the flush; checking the byte count
    // alone would miss it.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de log \"%1\": %2")
                        .arg(file.fileName(), file.errorString()));
}

db::Connection& TGlobal_Library::mainConnection() {
    if (!Global_Library)
        throw Error(QStringLiteral("O módulo de dados não está criado."));
    // The reference belongs to the global object and must not be kept beyond its destruction.
    return Global_Library->DBXConnection();
}

} // namespace r10::data
