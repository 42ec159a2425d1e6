// r10ph summary: connects as the host would, through the module's own DBSyncXE, with the
// connection text of a file, and prints a short account of the database for the session's company.

#include "CommandArguments.h"
#include "ConnectionFile.h"
#include "Console.h"
#include "data/TGlobal_Library.h"
#include "frame/DatabaseSummary.h"
#include "frame/ModuleState.h"

namespace r10::app {

int runSummary(const QStringList& arguments) {
    const CommandArguments args(arguments, {QStringLiteral("connection")}, {});
    args.expectPositionalCount(0);
    // The same 8-bit, zero-terminated text the host hands to DBSyncXE.
    const QByteArray text = readConnectionFile(args.value(QStringLiteral("connection")));

    frame::ModuleState module;
    module.DBSyncXE(text.constData());
    out() << frame::DatabaseSummary::read(data::TGlobal_Library::mainConnection()).text() << Qt::flush;
    module.LibExit();
    return 0;
}

} // namespace r10::app
