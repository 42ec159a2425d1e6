/*
 * Checks what becomes of an exception thrown inside a UI handler. The table rows go through
 * ui::runHandler, which reports by its result whether the handler completed, while
 * ScriptedMessages records the boxes that would have been shown. The last test compares the two
 * ways of clicking a ClickButton: a mouse click ends in the error box, while performClick() lets
 * the exception reach its caller.
 */
#include "platform/core/Error.h"
#include "platform/ui/ClickButton.h"
#include "platform/ui/Handler.h"
#include "platform/ui/ScriptedMessages.h"

#include <QTest>

#include <functional>

using namespace r10;

class TestHandler : public QObject {
    Q_OBJECT
private slots:
    void exceptionsEndInTheErrorBox_data();
    void exceptionsEndInTheErrorBox();
    void clickRunsTheCurrentHandler();
};

void TestHandler::exceptionsEndInTheErrorBox_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<bool>("completes");
    QTest::addColumn<QString>("message"); // empty: no box

    QTest::newRow("normal end") << std::function<void()>([] {}) << true << QString();
    // A silent abort counts as not completed, yet it must leave no message behind.
    QTest::newRow("silent abort") << std::function<void()>([] { throw SilentAbort(); }) << false << QString();
    QTest::newRow("user error") << std::function<void()>([] {
        throw UserError(QStringLiteral("Informe a data."));
    }) << false << QStringLiteral("Informe a data.");
    QTest::newRow("database error") << std::function<void()>([] {
        throw DatabaseError(QStringLiteral("ORA-00904: invalid identifier"));
    }) << false << QStringLiteral("ORA-00904: invalid identifier");
    // An exception from outside the program's own types gets a box too, and its accented text must
    // arrive intact.
    QTest::newRow("other exception") << std::function<void()>([] {
        throw std::runtime_error("falha na conversão");
    }) << false << QStringLiteral("falha na conversão");
}

void TestHandler::exceptionsEndInTheErrorBox() {
    QFETCH(std::function<void()>, handler);
    QFETCH(bool, completes);
    QFETCH(QString, message);

    ui::ScriptedMessages messages;
    QCOMPARE(ui::runHandler(nullptr, handler), completes);
    QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(messages.messages().at(0).kind, ui::MessageKind::Error);
        QCOMPARE(messages.messages().at(0).text, message);
    }
}

void TestHandler::clickRunsTheCurrentHandler() {
    ui::ScriptedMessages messages;
    ui::ClickButton button(QStringLiteral("B_Teste"), QStringLiteral("&Teste"));
    QObject* sender = nullptr;
    int first = 0;
    button.setOnClick([&](QObject* s) {
        sender = s;
        ++first;
    });
    button.setEnabled(false);
    button.performClick(); // a click by code runs even while the button is disabled
    QCOMPARE(first, 1);
    QCOMPARE(sender, &button);

    button.setEnabled(true);
    // Setting a handler replaces the earlier one: first stays at 1 after the next click.
    button.setOnClick([](QObject*) { throw UserError(QStringLiteral("Comando recusado.")); });
    QTest::mouseClick(&button, Qt::LeftButton); // a mouse click ends in the error box
    QCOMPARE(first, 1);
    QCOMPARE(messages.count(), 1);
    // The same handler throws again, but a click by code has no error box around it, so a caller
    // has to expect the exception.
    QVERIFY_THROWS_EXCEPTION(UserError, button.performClick());
}

QTEST_MAIN(TestHandler)
#include "tst_Handler.moc"
