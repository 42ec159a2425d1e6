// A Qt program linked with the module at build time (-lr10): its own QApplication, the exports
// called directly, a modeless report window, the event loop quit by a timer, and no LibExit.
//
//   qt_linked_host CONNECTION_FILE

#include "frame/Exports.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFile file(QString::fromLocal8Bit(argc > 1 ? argv[1] : ""));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray connectionText = file.readAll();

    DBSyncXE(nullptr, nullptr, connectionText.constData());
    SetEmpresa(20);
    Ex_F_RMapaRegistroPHV6(nullptr, 0);
    std::printf("windows: %d\n", int(QApplication::topLevelWidgets().size()));
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
