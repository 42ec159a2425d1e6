/*
 * Reads SQL text from the application's Qt resources, afresh on each call, and treats a name
 * without a resource as an error.
 */
#include "hostdb/HostSql.h"

#include "platform/core/Error.h"

#include <QFile>

namespace r10::hostdb {

QString hostSql(const QString& name) {
    QFile file(QStringLiteral(":/hostdb/sql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Instrução SQL do banco do host não encontrada: %1").arg(name));
    return QString::fromUtf8(file.readAll());
}

} // namespace r10::hostdb
