// The file system as the module's outputs and stored files rely on it, on each system in its own
// terms: what a path names, one file under several names, owner-only files, replacing a file.

#include "platform/os/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using r10::os::FileKind;
using r10::os::Sharing;

namespace {

bool onWindows() {
    return QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_FileSystem : public QObject {
    Q_OBJECT

private slots:
    void init();
    void whatAPathNames_data();
    void whatAPathNames();
    void oneFileUnderOtherNamesIsTheSameFile();
    void ownerOnlyFileIsTheOwnersAlone();
    void sharingIsNarrowedAndWidened();
    void replaceTakesTheTargetsPlace();
    void fopenNameOpensAnAccentedPath();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void tst_FileSystem::init() {
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/r10-os-çã-XXXXXX"));
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(path(QStringLiteral("comum.txt")), "x"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("pasta")));
}

void tst_FileSystem::whatAPathNames_data() {
    QTest::addColumn<QString>("name"); // in the test's folder, or a system path when absolute
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<bool>("link");
    QTest::newRow("regular file") << "comum.txt" << FileKind::Regular << false;
    QTest::newRow("folder") << "pasta" << FileKind::Folder << false;
    QTest::newRow("missing") << "nada.txt" << FileKind::Missing << false;
    if (onWindows()) {
        // Windows keeps these names for its devices in every folder, with any extension.
        QTest::newRow("NUL") << "NUL" << FileKind::Device << false;
        QTest::newRow("nul with an extension") << "nul.txt" << FileKind::Device << false;
        QTest::newRow("COM1") << "COM1" << FileKind::Device << false;
        QTest::newRow("CON") << "CON" << FileKind::Device << false;
        QTest::newRow("device namespace") << "//./PhysicalDrive0" << FileKind::Device << false;
        QTest::newRow("named pipe") << "//./pipe/r10-teste" << FileKind::Pipe << false;
    } else {
        QTest::newRow("device") << "/dev/null" << FileKind::Device << false;
        QTest::newRow("FIFO") << "fifo" << FileKind::Pipe << false;
        QTest::newRow("link to a file") << "link-comum" << FileKind::Regular << true;
        QTest::newRow("link to a folder") << "link-pasta" << FileKind::Folder << true;
        QTest::newRow("dangling link") << "link-nada" << FileKind::Missing << true;
    }
}

void tst_FileSystem::whatAPathNames() {
    QFETCH(QString, name);
    QFETCH(FileKind, kind);
    QFETCH(bool, link);
    if (!onWindows()) {
        QVERIFY(QFile::link(path(QStringLiteral("comum.txt")), path(QStringLiteral("link-comum"))));
        QVERIFY(QFile::link(path(QStringLiteral("pasta")), path(QStringLiteral("link-pasta"))));
        QVERIFY(QFile::link(path(QStringLiteral("nada.txt")), path(QStringLiteral("link-nada"))));
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {path(QStringLiteral("fifo"))}), 0);
    }
    const QString target = name.startsWith(QLatin1Char('/')) ? name : path(name);
    QCOMPARE(r10::os::fileKind(target), kind);
    QCOMPARE(r10::os::isSymbolicLink(target), link);
}

void tst_FileSystem::oneFileUnderOtherNamesIsTheSameFile() {
    const QString file = path(QStringLiteral("comum.txt"));
    const auto identity = r10::os::fileIdentity(file);
    QVERIFY(identity.has_value());
    QCOMPARE(r10::os::fileIdentity(path(QStringLiteral("pasta/../comum.txt"))), identity);
    // A copy is another file: every file of a drive had the same inode number (0) on Windows.
    QVERIFY(QFile::copy(file, path(QStringLiteral("copia.txt"))));
    QVERIFY(r10::os::fileIdentity(path(QStringLiteral("copia.txt"))) != identity);
    QVERIFY(r10::os::fileIdentity(path(QStringLiteral("pasta"))) != identity);
    QVERIFY(!r10::os::fileIdentity(path(QStringLiteral("nada.txt"))).has_value());
    if (!onWindows()) {
        QVERIFY(QFile::link(file, path(QStringLiteral("link"))));
        QCOMPARE(r10::os::fileIdentity(path(QStringLiteral("link"))), identity);
    }
}

void tst_FileSystem::ownerOnlyFileIsTheOwnersAlone() {
    const QString file = path(QStringLiteral("segredo-ç.txt"));
    QVERIFY(!r10::os::createOwnerOnlyFile(file).failed());
    QCOMPARE(r10::os::fileKind(file), FileKind::Regular);
    QVERIFY(!r10::os::othersMayAccess(file));
    QVERIFY(writeFile(file, "senha"));
    QCOMPARE(contentOf(file), QByteArray("senha"));
    // Never over an existing file: its content and access stay as they were.
    const r10::os::SystemError again = r10::os::createOwnerOnlyFile(file);
    QVERIFY(again.failed());
    QCOMPARE(contentOf(file), QByteArray("senha"));

    const QString folder = path(QStringLiteral("privada"));
    QVERIFY(!r10::os::createOwnerOnlyFolder(folder).failed());
    QCOMPARE(r10::os::fileKind(folder), FileKind::Folder);
    QVERIFY(!r10::os::othersMayAccess(folder));
    QVERIFY(writeFile(folder + QStringLiteral("/dentro.txt"), "x"));
}

void tst_FileSystem::sharingIsNarrowedAndWidened() {
    const QString file = path(QStringLiteral("comum.txt"));
    QVERIFY(!r10::os::setSharing(file, Sharing::ReadableByOthers).failed());
    QVERIFY(r10::os::othersMayAccess(file));
    QVERIFY(!r10::os::setSharing(file, Sharing::OwnerOnly).failed());
    QVERIFY(!r10::os::othersMayAccess(file));
    QCOMPARE(contentOf(file), QByteArray("x"));
    QVERIFY(r10::os::setSharing(path(QStringLiteral("nada.txt")), Sharing::OwnerOnly).failed());
}

void tst_FileSystem::replaceTakesTheTargetsPlace() {
    const QString target = path(QStringLiteral("comum.txt"));
    const QString next = path(QStringLiteral("nova.txt"));
    QVERIFY(writeFile(next, "novo"));
    QVERIFY(!r10::os::replaceFile(next, target).failed());
    QCOMPARE(contentOf(target), QByteArray("novo"));
    QVERIFY(!QFile::exists(next));
    // Onto a name that is free as well.
    QVERIFY(!r10::os::replaceFile(target, path(QStringLiteral("outra.txt"))).failed());
    QCOMPARE(contentOf(path(QStringLiteral("outra.txt"))), QByteArray("novo"));
    // A file that is not there moves nowhere, and says so.
    const r10::os::SystemError missing = r10::os::replaceFile(next, target);
    QVERIFY(missing.failed());
    QCOMPARE(missing.cause(), r10::os::SystemError::Cause::NotFound);
}

// Libraries that open files with fopen() get a name it can open, even in a folder whose name has
// letters outside the ANSI code page of Windows.
void tst_FileSystem::fopenNameOpensAnAccentedPath() {
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Inspeção ąčž")));
    const QString file = path(QStringLiteral("Inspeção ąčž/planilha.xlsx"));
    std::FILE* opened = std::fopen(r10::os::fopenName(file).constData(), "wb");
    QVERIFY(opened);
    QCOMPARE(std::fputs("conteúdo", opened) >= 0, true);
    QCOMPARE(std::fclose(opened), 0);
    QCOMPARE(contentOf(file), QByteArray("conteúdo"));
}

QTEST_GUILESS_MAIN(tst_FileSystem)
#include "tst_FileSystem.moc"
