// r10shots: takes the README's pictures on a real database, through the module's own start-up
// and report call: the filter window (filter-window.png) and the report's first page in the
// preview window (preview.png), as the window draws itself.
//
//   r10shots --connection FILE --date dd/mm/yyyy --out DIR

#include "forms/TCF_Preview7.h"
#include "frame/ModuleState.h"
#include "reports/ph_register_window/TF_RMapaRegistroPHV6.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

bool s_failed = false;

// Runs inside the preview's event loop too, so it reports instead of throwing.
void save(QWidget* widget, const QString& path) {
    const bool saved = widget->grab().save(path);
    std::fprintf(saved ? stdout : stderr, "%s%s\n", saved ? "" : "r10shots: cannot write ",
                 path.toLocal8Bit().constData());
    s_failed = s_failed || !saved;
}

// Once the preview window shows its generated pages: its picture, then it closes.
void takePreview(const QString& path) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* preview = qobject_cast<r10::forms::TCF_Preview7*>(widget);
        if (preview && preview->isVisible() && preview->Executed) {
            save(preview, path);
            preview->close();
            return;
        }
    }
    QTimer::singleShot(50, [path] { takePreview(path); });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption connection(QStringLiteral("connection"), QStringLiteral("Connection text file."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("Slaughter date."),
                                  QStringLiteral("dd/mm/yyyy"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder of the pictures."),
                                 QStringLiteral("DIR"), QStringLiteral("."));
    parser.addOptions({connection, date, out});
    parser.process(app);

    try {
        QFile file(parser.value(connection));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the connection file");
        const QDir folder(parser.value(out));
        r10::frame::ModuleState module;
        module.DBSyncXE(file.readAll().constData());
        module.Ex_F_RMapaRegistroPHV6(false);
        r10::ph::TF_RMapaRegistroPHV6* window = module.F_RMapaRegistroPHV6();
        window->setDataAbate(QDate::fromString(parser.value(date), QStringLiteral("dd/MM/yyyy")));
        QApplication::processEvents();
        save(window, folder.filePath(QStringLiteral("filter-window.png")));

        const QString previewPath = folder.filePath(QStringLiteral("preview.png"));
        QTimer::singleShot(0, [previewPath] { takePreview(previewPath); });
        window->B_Visualiza->performClick();
        module.LibExit();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "r10shots: %s\n", error.what());
        return 1;
    }
    return s_failed ? 1 : 0;
}
