/*
 * Replaces Qt's process-wide message handler with one that filters by severity and writes what
 * remains to standard error.
 */
#include "platform/core/QtMessages.h"

#include "platform/os/Console.h"

#include <QtGlobal>

namespace r10 {

namespace {

void qtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Read once, at the first message; setting the variable later changes nothing.
    static const bool debug = !qEnvironmentVariableIsEmpty("R10_DEBUG");
    if (type == QtDebugMsg || type == QtInfoMsg || (type == QtWarningMsg && !debug))
        return;
    os::writeErrorLine(QStringLiteral("Aviso interno (Qt): ") + message);
}

} // namespace

void routeQtMessages() {
    qInstallMessageHandler(qtMessage);
}

} // namespace r10
