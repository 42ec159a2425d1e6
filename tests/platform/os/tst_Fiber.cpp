#include "platform/os/Fiber.h"

#include <QtTest>

#include <memory>
#include <stdexcept>

using r10::os::Fiber;

class tst_Fiber : public QObject {
    Q_OBJECT

private slots:
    void bodyAndCallerTakeTurns();
    void errorLeavesTheResumeThatRanIt();
    void destroyingASuspendedFiberUnwindsItsBody_data();
    void destroyingASuspendedFiberUnwindsItsBody();
    void fiberRunsInsideAnotherFibersBody();
};

// The body stops where it suspends, deep in its calls, and goes on there; the caller sees each
// turn's work done and nothing of the next.
void tst_Fiber::bodyAndCallerTakeTurns() {
    QStringList trace;
    std::function<void(Fiber&, int)> descend = [&](Fiber& self, int depth) {
        if (depth == 0) {
            trace << QStringLiteral("deep");
            self.suspend();
            trace << QStringLiteral("back");
            return;
        }
        descend(self, depth - 1);
    };
    Fiber fiber([&](Fiber& self) {
        trace << QStringLiteral("one");
        self.suspend();
        descend(self, 200);
        trace << QStringLiteral("end");
    });
    QVERIFY(trace.isEmpty());
    QVERIFY(fiber.resume());
    QCOMPARE(trace, QStringList{QStringLiteral("one")});
    QVERIFY(fiber.resume());
    QCOMPARE(trace.last(), QStringLiteral("deep"));
    QVERIFY(!fiber.resume());
    QCOMPARE(trace.mid(2), (QStringList{QStringLiteral("back"), QStringLiteral("end")}));
    QVERIFY(fiber.finished());
    QVERIFY(!fiber.resume());
}

void tst_Fiber::errorLeavesTheResumeThatRanIt() {
    Fiber fiber([](Fiber& self) {
        self.suspend();
        throw std::runtime_error("falhou");
    });
    QVERIFY(fiber.resume());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, fiber.resume());
    QVERIFY(fiber.finished());
    QVERIFY(!fiber.resume());
}

void tst_Fiber::destroyingASuspendedFiberUnwindsItsBody_data() {
    QTest::addColumn<int>("turns");
    QTest::newRow("never resumed") << 0;
    QTest::newRow("suspended once") << 1;
    QTest::newRow("suspended in a nested call") << 2;
}

// Whatever the body holds when its fiber goes is released, as when a function returns; code after
// the suspension never runs.
void tst_Fiber::destroyingASuspendedFiberUnwindsItsBody() {
    QFETCH(int, turns);
    auto held = std::make_shared<int>(7);
    bool ranOn = false;
    {
        Fiber fiber([&, copy = std::weak_ptr<int>(held)](Fiber& self) {
            std::shared_ptr<int> first = copy.lock();
            self.suspend();
            [&] {
                std::shared_ptr<int> second = copy.lock();
                self.suspend();
            }();
            ranOn = true;
        });
        for (int turn = 0; turn < turns; ++turn)
            QVERIFY(fiber.resume());
        QCOMPARE(held.use_count(), turns == 0 ? 1L : turns + 1L);
    }
    QCOMPARE(held.use_count(), 1L);
    QVERIFY(!ranOn);
}

// A fiber resumed from the body of another (a host that runs its own fibers, a fill inside a
// fill) switches between the two bodies and hands control back to the outer one, which goes on.
void tst_Fiber::fiberRunsInsideAnotherFibersBody() {
    QStringList trace;
    Fiber outer([&](Fiber& outerSelf) {
        Fiber inner([&](Fiber& innerSelf) {
            trace << QStringLiteral("inner 1");
            innerSelf.suspend();
            trace << QStringLiteral("inner 2");
        });
        QVERIFY(inner.resume());
        outerSelf.suspend();
        QVERIFY(!inner.resume());
        trace << QStringLiteral("outer");
    });
    QVERIFY(outer.resume());
    QCOMPARE(trace, QStringList{QStringLiteral("inner 1")});
    QVERIFY(!outer.resume());
    QCOMPARE(trace,
             (QStringList{QStringLiteral("inner 1"), QStringLiteral("inner 2"), QStringLiteral("outer")}));
    // And the thread can run fibers of its own again afterwards.
    Fiber after([&](Fiber&) { trace << QStringLiteral("after"); });
    QVERIFY(!after.resume());
    QCOMPARE(trace.last(), QStringLiteral("after"));
}

QTEST_APPLESS_MAIN(tst_Fiber)
#include "tst_Fiber.moc"
