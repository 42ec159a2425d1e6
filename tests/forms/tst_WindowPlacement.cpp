#include "forms/TCF_Preview7.h"
#include "forms/TCF_Print_Form7.h"
#include "platform/ui/OwnerWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace r10;

namespace {

// Two screens side by side, as a host on a second monitor has them.
const QRect FirstScreen(0, 0, 1024, 768);
// Begins at x 1024, where the first screen ends. The screen centres are (511, 383) and (1663,
// 511), so a window centred on the wrong screen misses the 40 pixel tolerance by far.
const QRect SecondScreen(1024, 0, 1280, 1024);

// Finds a screen by its exact rectangle, not by its place in the list. Returns null when there is
// none, which initTestCase rules out for the second screen.
QScreen* screenAt(const QRect& geometry) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry() == geometry)
            return screen;
    return nullptr;
}

// The host's main window, shown and active on one screen.
struct HostWindow : QWidget {
    explicit HostWindow(const QRect& screen) {
        setGeometry(screen.x() + 50, screen.y() + 50, 300, 200);
        show();
        activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(this));
    }
};

} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filterWindowCentredOnHostScreen_data();
    void filterWindowCentredOnHostScreen();
    void restoredPreviewCentredOnItsWindowScreen();
};

// Proves that the screen description was taken up. If this fails, Qt Test runs none of the test
// functions.
void TestWindowPlacement::initTestCase() {
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QVERIFY(screenAt(SecondScreen));
}

void TestWindowPlacement::filterWindowCentredOnHostScreen_data() {
    QTest::addColumn<QRect>("hostScreen");
    QTest::newRow("first screen") << FirstScreen;
    QTest::newRow("second screen") << SecondScreen;
}

void TestWindowPlacement::filterWindowCentredOnHostScreen() {
    QFETCH(QRect, hostScreen);
    HostWindow host(hostScreen);
    // The module's windows belong to its hidden owner window, which sits at the first screen's corner.
    ui::OwnerWindow owner;
    auto* window = new forms::TCF_Print_Form7(&owner);
    window->show();
    // Screen and frame are read only after the window is exposed, when its placement is done.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QCOMPARE(window->screen(), screenAt(hostScreen));
    const QPoint offCentre =
        window->frameGeometry().center() - window->screen()->availableGeometry().center();
    // Adds the horizontal and vertical distance: 25 and 10 pass with 35, while 30 and 15 fail with
    // 45.
    QVERIFY2(offCentre.manhattanLength() <= 40,
             qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
}

void TestWindowPlacement::restoredPreviewCentredOnItsWindowScreen() {
    HostWindow host(SecondScreen);
    forms::TCF_Preview7 preview(&host);
    QRect restored;
    bool maximised = false;
    // Queued before Execute, which returns only once the preview is closed; the timer fires inside
    // its event loop. The maximised state must be read before showNormal clears it, and the frame
    // before close.
    QTimer::singleShot(0, &preview, [&] {
        maximised = preview.isMaximized();
        preview.showNormal();
        restored = preview.frameGeometry();
        preview.close();
    });
    preview.Execute([] { return report::Document(); });

    // Also fails if the timer never ran, since the flag starts as false.
    QVERIFY(maximised);
    QVERIFY(SecondScreen.contains(restored));
    const QPoint offCentre = restored.center() - screenAt(SecondScreen)->availableGeometry().center();
    QVERIFY(offCentre.manhattanLength() <= 40);
}

// The offscreen platform takes its screens from a configuration file given with the platform name,
// by a path without a colon (the platform's options are separated by colons; a Windows path has
// one after its drive): a folder made in the current one, named relative to it.
int main(int argc, char** argv) {
    QTemporaryDir dir(QStringLiteral("screens-XXXXXX"));
    const QString config = QDir::current().relativeFilePath(dir.filePath(QStringLiteral("screens.json")));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const auto screen = [](const char* name, const QRect& r) {
        return QStringLiteral(R"({"name": "%1", "x": %2, "y": %3, "width": %4, "height": %5,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})")
            .arg(QLatin1String(name))
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    };
    file.write(QStringLiteral(R"({"screens": [%1, %2]})")
                   .arg(screen("Primeira", FirstScreen), screen("Segunda", SecondScreen))
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + config.toLocal8Bit());

    QApplication app(argc, argv);
    TestWindowPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowPlacement.moc"
