/*
 * Finds, reads and stores the role's password. find() tries the environment first and then the
 * file named by settingFilePath(); read() turns its empty answer into an error. write() changes
 * only the file, so a non-empty environment variable still wins over a password just written.
 */
#include "platform/core/RolePassword.h"

#include "platform/core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace r10 {

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A single one of these bits makes find() refuse the file: mode 0640 fails through ReadGroup, 0600
// passes.
constexpr QFileDevice::Permissions SharedAccess =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

} // namespace

QString RolePassword::settingFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/r10/role-password");
}

std::optional<QString> RolePassword::find() {
    // The variable's text is taken as it stands, while the file's line loses its line ending.
    const QString fromEnvironment = qEnvironmentVariable(EnvironmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;

    const QString path = settingFilePath();
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // Tested before the file is opened, so a password that others could read is refused, not used.
    if (info.permissions() & SharedAccess)
        throw Error(QStringLiteral("O arquivo da senha da role \"%1\" pode ser lido por outros usuários; "
                                   "restrinja-o ao dono (chmod 600).")
                        .arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo da senha da role \"%1\": %2")
                        .arg(path, file.errorString()));
    QByteArray line = file.readLine();
    // Removes LF and CRLF endings alike, so "abc\r\n" gives "abc"; spaces at the end stay part of
    // the password.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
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
    // Missing parent folders get default permissions and only the last one is made owner-only;
    // ExeOwner is needed to enter it. A folder that exists keeps its permissions.
    const bool folderReady =
        QDir(folder).exists() || (QDir().mkpath(QFileInfo(folder).absolutePath()) &&
                                  QDir().mkdir(folder, OwnerOnly | QFileDevice::ExeOwner));
    if (!folderReady)
        throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
    QFile file(path);
    // An existing file is narrowed before the password goes in.
    if (file.exists() && !file.setPermissions(OwnerOnly))
        throw Error(QStringLiteral("Não foi possível restringir o arquivo \"%1\" ao dono.").arg(path));
    // The permissions given here apply only when open() creates the file, which is why an existing
    // one is handled above.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, OwnerOnly))
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
    const QByteArray content = password.toUtf8() + '\n';
    // flush() brings a failure such as a full disk to light here; left to the destructor, it would
    // go unreported.
    if (file.write(content) != content.size() || !file.flush())
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
}

} // namespace r10
