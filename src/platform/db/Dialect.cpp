/*
 * Names the dialects and loads statement texts from the resources, keeping each text in a static
 * cache for later calls.
 */
#include "platform/db/Dialect.h"

#include "platform/core/Error.h"

#include <QFile>
#include <QHash>

namespace r10::db {

// Connection also uses this name as the "Database" scheme and to find the backend, so it is more
// than a resource folder.
QString dialectName(Dialect dialect) {
    return dialect == Dialect::Oracle ? QStringLiteral("oracle") : QStringLiteral("sqlite");
}

QString sqlText(Dialect dialect, const QString& name) {
    static QHash<QString, QString> cache;
    const QString path = QStringLiteral(":/sql/%1/%2.sql").arg(dialectName(dialect), name);
    // The key is the whole path, so one statement name has a separate entry per dialect.
    const auto cached = cache.constFind(path);
    if (cached != cache.constEnd())
        return *cached;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Instrução SQL não encontrada: %1").arg(path));
    QString text = QString::fromUtf8(file.readAll());
    cache.insert(path, text);
    return text;
}

} // namespace r10::db
