// Built with the base window's source compiled under the vptr check: a focus hook that still runs
// once the window's own part is destroyed (while ~QDialog hides the rest) stops the test.

#include "forms/TCF_Global_Form7.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using r10::forms::TCF_Global_Form7;

class TestFocusHookLifetime : public QObject {
    Q_OBJECT
private slots:
    void windowDestroyedHoldingTheFocus();
};

void TestFocusHookLifetime::windowDestroyedHoldingTheFocus() {
    auto* window = new TCF_Global_Form7;
    auto* field = new QLineEdit(window->body());
    auto* layout = new QVBoxLayout(window->body());
    layout->addWidget(field);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);

    delete window;

    QCOMPARE(QApplication::focusWidget(), nullptr);
    // A window made afterwards still sees Enter first.
    TCF_Global_Form7 next;
    auto* first = new QLineEdit(next.body());
    auto* second = new QLineEdit(next.body());
    auto* nextLayout = new QVBoxLayout(next.body());
    nextLayout->addWidget(first);
    nextLayout->addWidget(second);
    next.show();
    next.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&next));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), second);
}

QTEST_MAIN(TestFocusHookLifetime)
#include "tst_FocusHookLifetime.moc"
