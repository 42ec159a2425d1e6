/*
 * Checks how the pH report window opens through ModuleState, modally and modelessly, on a test
 * database that initTestCase creates once for both tests. The modal test moves the local clock
 * against the server's and expects either a window or one warning. The modeless test opens two
 * windows and follows them until LibExit. In both, DBSyncXE has to come first, and
 * ScriptedMessages records the messages so that they can be counted.
 */
#include "data/DatabaseRoutines.h"
#include "data/TGlobal_Library.h"
#include "frame/ModuleState.h"
#include "platform/ui/ScriptedMessages.h"
#include "reports/ph_register_window/TF_RMapaRegistroPHV6.h"
#include "support/TestDatabase.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <optional>

using r10::frame::ModuleState;
using r10::ph::TF_RMapaRegistroPHV6;
using r10::test::TestDatabase;

class TstEx_F_RMapaRegistroPHV6 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void modalCallChecksTheClocks_data();
    void modalCallChecksTheClocks();
    void modelessWindowsLiveUntilLibExit();

private:
    std::optional<TestDatabase> m_database;
};

void TstEx_F_RMapaRegistroPHV6::initTestCase() {
    m_database = TestDatabase::hostCompanies(r10::test::scratchPath(QStringLiteral("report_export.db")));
}

void TstEx_F_RMapaRegistroPHV6::modalCallChecksTheClocks_data() {
    QTest::addColumn<qint64>("localMinusServer"); // seconds
    QTest::addColumn<bool>("opens");

    // The limit is inclusive on both sides: a difference of 10800 seconds still opens the window,
    // and 10801 seconds is refused.
    const qint64 threeHours = qint64(3) * 3600;
    QTest::newRow("3 h behind") << -threeHours << true;
    QTest::newRow("3 h ahead") << threeHours << true;
    QTest::newRow("3 h 1 s behind") << -threeHours - 1 << false;
    QTest::newRow("3 h 1 s ahead") << threeHours + 1 << false;
}

void TstEx_F_RMapaRegistroPHV6::modalCallChecksTheClocks() {
    QFETCH(qint64, localMinusServer);
    QFETCH(bool, opens);

    ModuleState module;
    module.DBSyncXE(m_database->connectionText(QStringLiteral("15")).constData());
    r10::ui::ScriptedMessages messages;

    bool shownModally = false;
    // The local clock is the server's second the test read, moved; when the server's clock moved on
    // to another second during the call, the module may have read the next one: run again.
    for (bool steady = false; !steady;) {
        // A discarded pass must leave nothing behind: two passes of a refused row would otherwise
        // add up to two warnings where one is expected.
        messages.clear();
        shownModally = false;
        const QDateTime server = r10::data::GetServerDateTime();
        // With the server at 12:00:00, the row of -10801 seconds gives a local clock of 08:59:59.
        module.setLocalClock([&] { return server.addSecs(localMinusServer); });
        // Queued before the call because a modal window blocks in its own event loop. The timer
        // fires inside that loop, notes the modality and clicks B_Sair, without which the call
        // would not return.
        QTimer::singleShot(0, module.ownerWindow(), [&] {
            TF_RMapaRegistroPHV6* window = module.F_RMapaRegistroPHV6();
            if (window && window->isVisible()) {
                shownModally = window->isModal();
                window->B_Sair->performClick();
            }
        });
        module.Ex_F_RMapaRegistroPHV6(true);
        steady = r10::data::GetServerDateTime() == server;
    }

    QCOMPARE(shownModally, opens);
    QCOMPARE(messages.count(), opens ? 0 : 1);
    if (!opens) {
        QCOMPARE(messages.messages().at(0).kind, r10::ui::MessageKind::Warning);
        QCOMPARE(messages.messages().at(0).text,
                 QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        QCOMPARE(messages.messages().at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    // Either way the window is gone when the call returns.
    QVERIFY(!module.F_RMapaRegistroPHV6());
    // The children are searched too, since a null F_RMapaRegistroPHV6() alone would not show that
    // the window was destroyed.
    QVERIFY(module.ownerWindow()->findChildren<TF_RMapaRegistroPHV6*>().isEmpty());
}

void TstEx_F_RMapaRegistroPHV6::modelessWindowsLiveUntilLibExit() {
    ModuleState module;
    module.DBSyncXE(m_database->connectionText(QStringLiteral("15")).constData());
    // No comparison without a modal window.
    module.setLocalClock([] { return QDateTime::currentDateTime().addDays(1); });
    r10::ui::ScriptedMessages messages;

    module.Ex_F_RMapaRegistroPHV6(false);
    // QPointer turns null when its object is destroyed, which lets the checks below tell a hidden
    // window from a deleted one.
    const QPointer<TF_RMapaRegistroPHV6> first = module.F_RMapaRegistroPHV6();
    module.Ex_F_RMapaRegistroPHV6(false);
    const QPointer<TF_RMapaRegistroPHV6> second = module.F_RMapaRegistroPHV6();

    QCOMPARE(messages.count(), 0);
    QVERIFY(first && second && first != second);
    QVERIFY(first->isVisible() && second->isVisible());
    QVERIFY(!first->isModal());
    QCOMPARE(first->parentWidget(), module.ownerWindow());

    // Closing only hides.
    first->B_Sair->performClick();
    QVERIFY(first && !first->isVisible());
    // The module's pointer names the window opened last, so closing the first one leaves it
    // unchanged.
    QCOMPARE(module.F_RMapaRegistroPHV6(), second.data());

    // The windows go before the connection they run their statements on.
    module.LibExit();
    QVERIFY(!first && !second);
    QVERIFY(!module.F_RMapaRegistroPHV6());
}

QTEST_MAIN(TstEx_F_RMapaRegistroPHV6)
#include "tst_Ex_F_RMapaRegistroPHV6.moc"
