/*
 * Looks up and stores the role password, with the environment taking precedence over the file.
 * find reports absence as an empty optional, which read turns into an error. Reading and writing
 * both take the path from settingFilePath, so a changed XDG_CONFIG_HOME moves them together.
 * Nothing is cached: each call consults the environment and the file again.
 */
#include "platform/core/RolePassword.h"

#include "platform/core/Error.h"
#include "platform/os/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace r10 {

QString RolePassword::settingFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QStringLiteral("/r10/role-password");
}

std::optional<QString> RolePassword::find() {
    const QString fromEnvironment = qEnvironmentVariable(EnvironmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;

    const QString path = settingFilePath();
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // Tested before the file is opened, so a password that others can reach is refused rather than
    // used.
    if (os::othersMayAccess(path))
        throw Error(QStringLiteral("O arquivo da senha da role \"%1\" pode ser lido por outros usuários; "
                                   "restrinja-o ao dono (%2).")
                        .arg(path, os::ownerOnlyHint()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo da senha da role \"%1\": %2")
                        .arg(path, file.errorString()));
    // Only line endings are stripped: "abc \r\n" yields "abc " with its space, which counts as
    // part of the password.
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // An empty first line means not configured, even when later lines hold text.
    if (line.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(line);
}

QString RolePassword::read() {
    if (const auto password = find())
        return *password;
    throw Error(QStringLiteral("A senha da role do banco de dados não está configurada: defina a variável %1 "
                               "ou o arquivo \"%2\".")
                    .arg(QString::fromLatin1(EnvironmentVariable), settingFilePath()));
}

void RolePassword::write(const QString& password) {
    const QString path = settingFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists()) {
        // mkpath makes only the parents; the last folder is created separately so that it belongs
        // to the owner alone from the start.
        const os::SystemError error = QDir().mkpath(QFileInfo(folder).absolutePath())
                                          ? os::createOwnerOnlyFolder(folder)
                                          : os::SystemError::last();
        if (error.failed())
            throw Error(
                QStringLiteral("Não foi possível criar a pasta \"%1\": %2.").arg(folder, error.text()));
    }
    // An existing file is narrowed before the password goes in; a new one is the owner's alone from
    // its first byte.
    const os::SystemError error = QFileInfo::exists(path) ? os::setSharing(path, os::Sharing::OwnerOnly)
                                                          : os::createOwnerOnlyFile(path);
    if (error.failed())
        throw Error(QStringLiteral("Não foi possível restringir o arquivo \"%1\" ao dono: %2.")
                        .arg(path, error.text()));
    QFile file(path);
    // Truncate discards the old content, so a shorter password leaves no tail of a longer one
    // behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
    const QByteArray content = password.toUtf8() + '\n';
    // QFile buffers writes, so a full disk may show only at the flush; without it the failure
    // would go unreported.
    if (file.write(content) != content.size() || !file.flush())
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
}

} // namespace r10
