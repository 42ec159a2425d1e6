#include "ConnectionFile.h"

#include "platform/core/Error.h"

#include <QFile>

namespace r10::app {

QByteArray readConnectionFile(const QString& path) {
    if (path.isEmpty())
        throw UserError(QStringLiteral("Informe o arquivo com o texto de conexão em --connection."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Não foi possível ler o arquivo de conexão \"%1\": %2")
                            .arg(path, file.errorString()));
    return file.readAll();
}

} // namespace r10::app
