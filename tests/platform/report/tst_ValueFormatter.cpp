/*
 * Checks how ValueFormatter turns numbers, dates and other variants into display text. Two
 * table-driven tests take their rows from the matching _data method, and a third passes a locale
 * of its own. Elsewhere the formatter is built with no arguments, and the rows expect a comma
 * before the decimals and a dot between thousands.
 */
#include "platform/report/fill/ValueFormatter.h"

#include <QDateTime>
#include <QTest>

using r10::report::ValueFormatter;

class tst_ValueFormatter : public QObject {
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void values_data();
    void values();
    void otherLocale();
};

void tst_ValueFormatter::numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("grouped two decimals")
        << 1234.56 << QStringLiteral("#,0.00") << QStringLiteral("1.234,56");
    QTest::newRow("half away from zero, exact binary")
        << 6.125 << QStringLiteral("0.00") << QStringLiteral("6,13");
    // The double nearest to 1.005 lies just below it, so rounding the binary value would give
    // 1,00. The expected 1,01 means that rounding goes by the decimal digits.
    QTest::newRow("half away from zero, inexact binary")
        << 1.005 << QStringLiteral("0.00") << QStringLiteral("1,01");
    QTest::newRow("inexact binary 0.285") << 0.285 << QStringLiteral("0.00") << QStringLiteral("0,29");
    QTest::newRow("negative half away from zero")
        << -6.125 << QStringLiteral("0.00") << QStringLiteral("-6,13");
    // Grouping has to follow rounding: 999.995 becomes 1000.00 first, and only then is there a
    // thousands dot to place.
    QTest::newRow("carry into a new digit")
        << 999.995 << QStringLiteral("#,0.00") << QStringLiteral("1.000,00");
    QTest::newRow("whole, grouped") << 1234567.4 << QStringLiteral("#,0") << QStringLiteral("1.234.567");
    // Rounding ties to even would give 56 here; 57 and -57 fix ties as going away from zero.
    QTest::newRow("pattern 0 rounds") << 56.5 << QStringLiteral("0") << QStringLiteral("57");
    QTest::newRow("pattern 0 negative") << -56.5 << QStringLiteral("0") << QStringLiteral("-57");
    // The second section serves negative values and brings its own minus, so the result must carry
    // one sign and not two.
    QTest::newRow("negative section") << -5.5 << QStringLiteral("#,0.00;-#,0.00") << QStringLiteral("-5,50");
    QTest::newRow("negative pH") << -0.25 << QStringLiteral("#,0.00;-#,0.00") << QStringLiteral("-0,25");
    QTest::newRow("rounds to zero drops the sign")
        << -0.001 << QStringLiteral("0.00") << QStringLiteral("0,00");
    // The sign is judged after rounding: picking the negative section from the raw -0.004 would
    // print -0,00.
    QTest::newRow("rounds to zero with a negative section")
        << -0.004 << QStringLiteral("#,0.00;-#,0.00") << QStringLiteral("0,00");
    QTest::newRow("leading integer digit") << 0.5 << QStringLiteral("#,0.00") << QStringLiteral("0,50");
    QTest::newRow("small value") << 0.004 << QStringLiteral("0.00") << QStringLiteral("0,00");
    QTest::newRow("zero section") << 0.0 << QStringLiteral("0.00;-0.00;zero") << QStringLiteral("zero");
    QTest::newRow("plain whole") << 57.0 << QString() << QStringLiteral("57");
    QTest::newRow("plain decimals") << 5.75 << QString() << QStringLiteral("5,75");
    QTest::newRow("plain negative") << -3.1 << QString() << QStringLiteral("-3,1");
    QTest::newRow("plain large, no grouping") << 1234567.0 << QString() << QStringLiteral("1234567");
    QTest::newRow("plain tiny") << 0.05 << QString() << QStringLiteral("0,05");
}

void tst_ValueFormatter::numbers() {
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(ValueFormatter().formatNumber(value, format), expected);
}

void tst_ValueFormatter::values_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("blankWhenZero");
    QTest::addColumn<QString>("expected");

    // One-digit day, month, hour, minute and second make missing zero padding show up.
    const QDateTime moment(QDate(2024, 3, 7), QTime(8, 5, 9));
    QTest::newRow("blank when zero") << QVariant(0.0) << QString() << true << QString();
    QTest::newRow("blank when zero integer") << QVariant(0) << QString() << true << QString();
    QTest::newRow("zero shown") << QVariant(0) << QString() << false << QStringLiteral("0");
    QTest::newRow("non-zero with blank when zero")
        << QVariant(12) << QString() << true << QStringLiteral("12");
    QTest::newRow("null") << QVariant() << QStringLiteral("0.00") << false << QString();
    // Text passes unchanged although the blank flag is set: it is not taken for a zero.
    QTest::newRow("text") << QVariant(QStringLiteral("A, B")) << QString() << true << QStringLiteral("A, B");
    QTest::newRow("date") << QVariant(moment) << QStringLiteral("dd/mm/yyyy") << false
                          << QStringLiteral("07/03/2024");
    QTest::newRow("date time") << QVariant(moment) << QStringLiteral("dd/mm/yyyy hh:nn:ss") << false
                               << QStringLiteral("07/03/2024 08:05:09");
    // mm means the month in dd/mm/yyyy but minutes right after hh, so this must give 08:05 and not
    // 08:03.
    QTest::newRow("minutes after hours")
        << QVariant(moment) << QStringLiteral("hh:mm") << false << QStringLiteral("08:05");
    QTest::newRow("date only value") << QVariant(QDate(2024, 12, 31)) << QString() << false
                                     << QStringLiteral("31/12/2024");
}

void tst_ValueFormatter::values() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(bool, blankWhenZero);
    QFETCH(QString, expected);
    QCOMPARE(ValueFormatter().format(value, format, blankWhenZero), expected);
}

void tst_ValueFormatter::otherLocale() {
    // The pattern keeps its comma and point in any locale; only the separators in the result
    // change.
    const ValueFormatter english(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(english.formatNumber(1234.5, QStringLiteral("#,0.00")), QStringLiteral("1,234.50"));
}

// Formatting needs no application object, so none is created.
QTEST_APPLESS_MAIN(tst_ValueFormatter)
#include "tst_ValueFormatter.moc"
