/*
 * Gives the running test program an empty INI settings folder, named by its application name.
 */
#include "support/UserSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace r10::test {

void useOwnUserSettings() {
    const QString folder = QDir(qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath()))
                               .filePath(QStringLiteral("settings/") + QCoreApplication::applicationName());
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // QSettings objects made before this call keep their old path.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

} // namespace r10::test
