// Qt's own texts in Portuguese: the module installs the translation of Qt's base module on the
// host's application while it is loaded, and takes it away before it goes (the translator lives in
// the module's memory). The command line and the demo host do the same for themselves.

#include "frame/ModuleState.h"
#include "platform/core/QtTranslations.h"

#include <QApplication>
#include <QTest>

namespace {

// Texts of the print dialog and the standard buttons, as Qt's base module has them.
QString printButton() {
    return QCoreApplication::translate("QPrintDialog", "&Print");
}

QString cancelButton() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

class TstQtTranslations : public QObject {
    Q_OBJECT

private slots:
    void moduleSpeaksPortugueseWhileLoaded();
    void nestedInstallsStayBalanced();
};

void TstQtTranslations::moduleSpeaksPortugueseWhileLoaded() {
    QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
    {
        r10::frame::ModuleState module;
        QCOMPARE(cancelButton(), QStringLiteral("Cancelar"));
        QCOMPARE(printButton(), QStringLiteral("&Imprimir"));
    }
    QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
}

void TstQtTranslations::nestedInstallsStayBalanced() {
    // A host with its own translation, then the module's on top: leaving the module keeps the host's.
    r10::QtTranslations host;
    QVERIFY(host.installed());
    {
        r10::frame::ModuleState module;
        QCOMPARE(cancelButton(), QStringLiteral("Cancelar"));
    }
    QCOMPARE(cancelButton(), QStringLiteral("Cancelar"));
}

QTEST_MAIN(TstQtTranslations)
#include "tst_QtTranslations.moc"
