// Test fixture step: makes the host database the plain host test connects to, and writes the
// connection text the host would hand to the module, in $R10_TEST_TMP/host_dlopen.{db,conn}.

#include "../data/HostDbFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    try {
        const r10::test::HostDbFixture db(QStringLiteral("host_dlopen.db"));
        const QString connectionPath = QFileInfo(db.path()).path() + QStringLiteral("/host_dlopen.conn");
        QFile file(connectionPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(db.connectionText()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(connectionPath));
            return 1;
        }
        std::printf("host database %s, connection text %s\n", qPrintable(db.path()),
                    qPrintable(connectionPath));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
