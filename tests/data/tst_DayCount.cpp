/*
 * Checks the conversion between date-times and day counts held as doubles, the comparison of two
 * clocks given as such counts, and the short date format. The tests need no database or
 * application object. Their common concern is that a second is not an exact binary fraction of a
 * day, so rounding must not change a result.
 */
#include "data/DayCount.h"
#include "data/FormatSettings.h"

#include <QTest>

using namespace r10::data;

class TstDayCount : public QObject {
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void clockComparison_data();
    void clockComparison();
    void shortDateFormat();
};

void TstDayCount::conversions_data() {
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<double>("days");

    // Whole days count from 30 December 1899, and the fraction is the time of day, so noon adds
    // 0.5.
    QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("noon") << QDateTime(QDate(2024, 3, 5), QTime(12, 0)) << 45356.5;
    // Before day zero the fraction still grows with the time of day but carries the minus sign:
    // day -1 at 06:00 is -1.25, not -0.75.
    QTest::newRow("before day zero") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    QTest::newRow("six in the evening") << QDateTime(QDate(2000, 1, 1), QTime(18, 0)) << 36526.75;
}

void TstDayCount::conversions() {
    QFETCH(QDateTime, dateTime);
    QFETCH(double, days);

    QCOMPARE(toDayCount(dateTime), days);
    QCOMPARE(fromDayCount(days), dateTime);
    // Seconds survive the round trip although their fraction is not exact in binary.
    const QDateTime withSeconds = dateTime.addSecs(37 * 60 + 33);
    QCOMPARE(fromDayCount(toDayCount(withSeconds)), withSeconds);
}

void TstDayCount::clockComparison_data() {
    QTest::addColumn<int>("localMinusServerSeconds");
    QTest::addColumn<bool>("agree");

    QTest::newRow("same") << 0 << true;
    // Exactly three hours still agrees, in both directions, and one second more does not.
    QTest::newRow("exactly 3 h behind") << -3 * 3600 << true;
    QTest::newRow("exactly 3 h ahead") << 3 * 3600 << true;
    QTest::newRow("3 h 1 s behind") << -(3 * 3600 + 1) << false;
    QTest::newRow("3 h 1 s ahead") << 3 * 3600 + 1 << false;
    QTest::newRow("a day apart") << 86400 << false;
}

void TstDayCount::clockComparison() {
    QFETCH(int, localMinusServerSeconds);
    QFETCH(bool, agree);

    // Times whose fractions are not exact in binary, as real clocks give them.
    const QDateTime server(QDate(2024, 3, 5), QTime(10, 17, 33));
    // The difference of two rounded counts may miss three hours by a tiny amount. The comparison
    // has to absorb that and still notice one second, about 0.0000116 of a day.
    const double s = toDayCount(server);
    const double l = toDayCount(server.addSecs(localMinusServerSeconds));
    QCOMPARE(clocksAgree(s, l), agree);
}

void TstDayCount::shortDateFormat() {
    FormatSettings::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(FormatSettings::toShortDate(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    QCOMPARE(FormatSettings::fromShortDate(QStringLiteral("05/03/2024")), QDate(2024, 3, 5));
    // Text in another order gives an invalid date and is not guessed at.
    QVERIFY(!FormatSettings::fromShortDate(QStringLiteral("2024-03-05")).isValid());
}

QTEST_APPLESS_MAIN(TstDayCount)
#include "tst_DayCount.moc"
