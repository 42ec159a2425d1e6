// A Qt program that loads the module at run time through QLibrary, opens a modeless report window
// and runs its own event loop; it never calls LibExit.
//
//   qt_library_host LIBRARY CONNECTION_FILE quit     quits its loop at once
//   qt_library_host LIBRARY CONNECTION_FILE lookup   opens the qualification lookup of the window,
//       closes it with Esc, then reports whether its loop still runs and the window is still open

#include "frame/Exports.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLibrary>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

QWidget* reportWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("F_RMapaRegistroPHV6"))
            return widget;
    }
    return nullptr;
}

void pressEscape() {
    QWidget* dialog = QApplication::activeModalWidget();
    std::printf("lookup open: %d\n", dialog != nullptr);
    if (!dialog)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &press);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QLibrary library(QString::fromLocal8Bit(argv[1]));
    QFile file(QString::fromLocal8Bit(argv[2]));
    const QByteArray scenario(argv[3]);
    if (!library.load() || !file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray connectionText = file.readAll();
    const auto dbSyncXE = reinterpret_cast<decltype(&DBSyncXE)>(library.resolve("DBSyncXE"));
    const auto report =
        reinterpret_cast<decltype(&Ex_F_RMapaRegistroPHV6)>(library.resolve("Ex_F_RMapaRegistroPHV6"));
    if (!dbSyncXE || !report)
        return 2;

    dbSyncXE(nullptr, nullptr, connectionText.constData());
    report(nullptr, 0);
    QWidget* window = reportWindow();
    std::printf("report window: %d\n", window != nullptr && window->isVisible());
    if (scenario == "lookup" && window) {
        QTimer::singleShot(0, &app, [window] {
            auto* lookupButton = window->findChild<QAbstractButton*>(QStringLiteral("b_pesquisaDestino"));
            QTimer::singleShot(0, &pressEscape);
            if (lookupButton)
                lookupButton->click();
            // Runs only while the host's own loop still runs.
            QTimer::singleShot(0, [] {
                QWidget* still = reportWindow();
                std::printf("loop still runs, window open: %d\n", still != nullptr && still->isVisible());
                QCoreApplication::quit();
            });
        });
    } else {
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    return app.exec();
}
