// r10ph summary: connects as the host would, through the module's own DBSyncXE, with the
// connection text of a file, and prints a short account of the database for the session's company.

#include "CommandArguments.h"
#include "Console.h"
#include "data/TGlobal_Library.h"
#include "frame/DatabaseSummary.h"
#include "frame/ModuleState.h"
#include "platform/core/Error.h"

#include <QFile>

namespace r10::app {

int runSummary(const QStringList& arguments) {
    const CommandArguments args(arguments, {QStringLiteral("connection")}, {});
    args.expectPositionalCount(0);
    const QString path = args.value(QStringLiteral("connection"));
    if (path.isEmpty())
        throw UserError(QStringLiteral("Informe o arquivo com o texto de conexão em --connection."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Não foi possível ler o arquivo de conexão \"%1\": %2")
                            .arg(path, file.errorString()));
    // The same 8-bit, zero-terminated text the host hands to DBSyncXE.
    const QByteArray text = file.readAll();

    frame::ModuleState module;
    module.DBSyncXE(text.constData());
    out() << frame::DatabaseSummary::read(data::TGlobal_Library::mainConnection()).text() << Qt::flush;
    module.LibExit();
    return 0;
}

} // namespace r10::app
