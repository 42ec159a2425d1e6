// r10host: a host of the R10 module in the manner of the product's host application. It loads
// libr10.so at run time, binds the four exports by name and calls them in the host's order:
// DBSyncXE with the connection text of a file, SetEmpresa when a company is given,
// Ex_F_RMapaRegistroPHV6 (modal unless --modeless, then the event loop runs until the last
// window closes), LibExit, unload. With --archive FILE it shows a saved report instead, without the
// module's exports and without a database.

#include "ArchivePreview.h"
#include "frame/Exports.h"
#include "platform/core/QtMessages.h"
#include "platform/core/QtTranslations.h"
#include "platform/os/Console.h"
#include "platform/os/Process.h"
#include "platform/os/SystemError.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct Exports {
    decltype(&DBSyncXE) dbSyncXE = nullptr;
    decltype(&SetEmpresa) setEmpresa = nullptr;
    decltype(&Ex_F_RMapaRegistroPHV6) exRMapaRegistroPHV6 = nullptr;
    decltype(&LibExit) libExit = nullptr;
};

template <typename Function> void bind(QLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        throw std::runtime_error(std::string("export not found: ") + name);
}

// Quits the event loop once no window of the process is visible. The module's windows are owned by
// its hidden owner window, so Qt does not count them for quitting when the last window closes.
class QuitWhenAllHidden : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Hide && widget && widget->isWindow())
            // After the hide has finished: a dialog closing over its window leaves that one visible.
            QTimer::singleShot(0, this, [] {
                const QWidgetList windows = QApplication::topLevelWidgets();
                if (std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }))
                    QCoreApplication::quit();
            });
        return false;
    }
};

// The installed module beside an installed r10host, else the one of the build tree.
QString defaultLibrary() {
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral(R10_INSTALLED_LIBRARY_FROM_BINDIR));
    return QFile::exists(installed) ? installed : QStringLiteral(R10_DEFAULT_LIBRARY);
}

void fail(const QString& message) {
    r10::os::writeErrorLine(QStringLiteral("r10host: ") + message);
}

} // namespace

int main(int argc, char** argv) {
    r10::routeQtMessages();
    // The help needs no screen; without one Qt would end the program before it could be shown.
    const bool screen = r10::os::screenReachable();
    std::unique_ptr<QCoreApplication> app;
    if (screen)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    const r10::QtTranslations translations;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Carrega o módulo R10, como o host do produto, e abre a "
                                                    "janela do Registro de pH em Meias Carcaças."));
    parser.addHelpOption();
    const QCommandLineOption connection(QStringLiteral("connection"),
                                        QStringLiteral("arquivo com o texto de conexão entregue ao DBSyncXE"),
                                        QStringLiteral("ARQUIVO"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("código da empresa entregue ao SetEmpresa"),
                                     QStringLiteral("N"));
    const QCommandLineOption modeless(QStringLiteral("modeless"),
                                      QStringLiteral("abre a janela sem modo e espera que ela seja fechada"));
    const QCommandLineOption libraryPath(QStringLiteral("library"), QStringLiteral("o módulo a carregar"),
                                         QStringLiteral("ARQUIVO"), defaultLibrary());
    const QCommandLineOption archive(
        QStringLiteral("archive"),
        QStringLiteral("mostra um relatório arquivado (.r10arq), sem módulo e sem banco de dados"),
        QStringLiteral("ARQUIVO"));
    parser.addOptions({connection, company, modeless, libraryPath, archive});
    parser.process(*app);
    if (!screen) {
        fail(QStringLiteral("não há tela disponível para as janelas; rode o r10host numa sessão gráfica "
                            "(DISPLAY ou WAYLAND_DISPLAY)"));
        return 2;
    }

    if (parser.isSet(archive))
        return r10::host::showArchive(parser.value(archive));

    if (!parser.isSet(connection)) {
        fail(QStringLiteral("informe o arquivo de conexão em --connection ARQUIVO"));
        return 2;
    }
    QFile file(parser.value(connection));
    r10::os::SystemError::clearLast();
    if (!file.open(QIODevice::ReadOnly)) {
        // In the words r10ph uses for the same file.
        fail(QStringLiteral("Não foi possível ler o arquivo de conexão \"%1\": %2.")
                 .arg(file.fileName(), r10::os::SystemError::last().text(file.errorString())));
        return 2;
    }
    // The 8-bit, zero-terminated text the host hands over.
    const QByteArray connectionText = file.readAll();
    bool companyOk = true;
    const double companyCode = parser.isSet(company) ? parser.value(company).toDouble(&companyOk) : 0;
    if (!companyOk) {
        fail(QStringLiteral("--company recebe um número, o código da empresa"));
        return 2;
    }

    QLibrary library(parser.value(libraryPath));
    if (!library.load()) {
        fail(library.errorString());
        return 1;
    }
    int status = 0;
    try {
        Exports exports;
        bind(library, "DBSyncXE", exports.dbSyncXE);
        bind(library, "SetEmpresa", exports.setEmpresa);
        bind(library, "Ex_F_RMapaRegistroPHV6", exports.exRMapaRegistroPHV6);
        bind(library, "LibExit", exports.libExit);

        exports.dbSyncXE(nullptr, nullptr, connectionText.constData());
        if (parser.isSet(company))
            exports.setEmpresa(companyCode);
        exports.exRMapaRegistroPHV6(nullptr, parser.isSet(modeless) ? 0 : 1);
        if (parser.isSet(modeless)) {
            QuitWhenAllHidden quit;
            app->installEventFilter(&quit);
            status = app->exec();
        }
        exports.libExit();
    } catch (const std::exception& error) {
        // A missing export; the exports themselves show their failures and return.
        fail(QString::fromUtf8(error.what()));
        status = 1;
    }
    library.unload();
    return status;
}
