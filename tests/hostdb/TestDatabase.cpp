#include "hostdb/TestDatabase.h"

#include "hostdb/HostDatabase.h"

#include <QDir>
#include <QFile>

namespace r10::test {

QString TestDatabase::freshPath(const QString& fileName) {
    QString folder = qEnvironmentVariable("R10_TEST_TMP");
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/r10-test-tmp");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + fileName;
    QFile::remove(path);
    return path;
}

QString TestDatabase::create(const QString& fileName) {
    const QString path = freshPath(fileName);
    auto database = hostdb::HostDatabase::create(path);
    database.addUser(User, Password, {1});
    database.setRolePassword(hostdb::HostDatabase::DefaultRole, RolePassword);
    return path;
}

} // namespace r10::test
