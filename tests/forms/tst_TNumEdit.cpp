/*
 * Drives a numeric edit control with simulated keys, direct text and focus moves, then compares
 * its text, caret, value and signals with expected results. Data tables feed the key filter, text
 * reading and range tests, and each row gets a fresh control. Tests about entering and leaving use
 * a window with two controls, because focus only moves for real inside an active window. The
 * expected strings depend on the Brazilian locale that initTestCase sets before the other tests
 * run.
 */
#include "forms/TNumEdit.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using r10::forms::TNumEdit;

namespace {

// One case of the key filter: the state before, what is typed, the state after.
struct KeyCase {
    int decimals;
    const char* text;
    int caret;
    // Applied after the caret is placed, so it overrides the caret field.
    bool selectAll;
    const char* typed; // '\b' stands for Backspace
    const char* expectedText;
    int expectedCaret; // -1: not checked
};

// Sends one click per character, so the filter judges a key against the text the previous key
// left: "-7" over a selection gives "-" and then "-7". Keys must be Latin-1, since toLatin1 turns
// other characters into 0.
void type(TNumEdit& edit, const QString& keys) {
    for (const QChar ch : keys) {
        if (ch == QLatin1Char('\b'))
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else
            QTest::keyClick(&edit, ch.toLatin1());
    }
}

// The edit control and a second control to move the focus to.
struct FocusPair : QWidget {
    // Creation order sets the tab order, so Tab in edit moves to other; rangeTestOnExit relies on
    // this.
    FocusPair()
        : edit(new TNumEdit(this))
        , other(new QLineEdit(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(other);
    }
    TNumEdit* edit;
    QLineEdit* other;
};

} // namespace

// addColumn and QFETCH carry a KeyCase in a QVariant, which needs this declaration at global
// scope.
Q_DECLARE_METATYPE(KeyCase)

class TestNumEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keyFilter_data();
    void keyFilter();
    void readsValueFromText_data();
    void readsValueFromText();
    void drawsWithSeparatorsOnlyWhenNotFocused();
    void decimalsRewriteValue();
    void typingStopsAtTheBoxWidth();
    void rangeTestOnExit_data();
    void rangeTestOnExit();
};

void TestNumEdit::initTestCase() {
    // Makes the comma the decimal separator and the full stop the thousands separator, whatever
    // the machine's own settings are.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestNumEdit::keyFilter_data() {
    QTest::addColumn<KeyCase>("c");
    const auto row = [](const char* name, KeyCase c) { QTest::newRow(name) << c; };
    // clang-format off
    row("no decimals: comma refused",        {0, "12", 2, false, ",", "12", 2});
    row("no decimals: full stop refused",    {0, "12", 2, false, ".", "12", 2});
    row("full stop types the comma",         {2, "12", 2, false, ".", "12,", 3});
    row("letter refused",                    {2, "12", 2, false, "a", "12", 2});
    row("digit typed",                       {2, "12", 2, false, "3", "123", 3});
    row("full decimals, caret at end",       {2, "12,34", 5, false, "5", "12,34", 5});
    // The digit is inserted and the last decimal falls off: "12,534" is cut to "12,53".
    // Overwriting would give "12,54" instead.
    row("full decimals, caret after comma",  {2, "12,34", 3, false, "5", "12,53", 4});
    row("backspace inside full decimals",    {2, "12,34", 4, false, "\b", "12,4", 3});
    row("second separator jumps behind it",  {2, "12,34", 1, false, ",", "12,34", 3});
    // The comma lands after the 1, giving "1,2345", and the decimals are then cut to two.
    row("separator cuts extra digits",       {2, "12345", 1, false, ",", "1,23", 2});
    row("minus makes negative",              {2, "12,50", 2, false, "-", "-12,50", 3});
    row("minus makes positive",              {2, "-12,50", 3, false, "-", "12,50", 2});
    // Zero takes no sign, so text and caret stay as they were.
    row("minus on zero",                     {2, "0,00", 1, false, "-", "0,00", 1});
    // With a selection the minus replaces the text instead of changing the sign of 12,50.
    row("minus replaces selected text",      {2, "12,50", 0, true, "-", "-", 1});
    row("digits after lone minus",           {2, "12,50", 0, true, "-7", "-7", 2});
    row("digit in front of the sign",        {2, "-3", 0, false, "3", "-3", 0});
    // Removing the sign moves the caret one place left elsewhere (3 to 2 above), but here it is
    // already at 0 and must stay there.
    row("minus in front of the sign",        {2, "-3", 0, false, "-", "3", 0});
    // clang-format on
}

void TestNumEdit::keyFilter() {
    QFETCH(KeyCase, c);
    TNumEdit edit;
    // Decimals go first because changing them rewrites the text, and the caret goes after setText
    // because setText moves it to the end.
    edit.setDecimals(c.decimals);
    edit.setText(QString::fromLatin1(c.text));
    edit.setCursorPosition(c.caret);
    if (c.selectAll)
        edit.selectAll();

    type(edit, QString::fromLatin1(c.typed));

    QCOMPARE(edit.text(), QString::fromLatin1(c.expectedText));
    if (c.expectedCaret >= 0)
        QCOMPARE(edit.cursorPosition(), c.expectedCaret);
}

void TestNumEdit::readsValueFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("pasted with thousands separators") << "1.234,56" << 1234.56;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("negative") << "-3,5" << -3.5;
    QTest::newRow("letters and blanks ignored") << " 1a2 ,5" << 12.5;
    // The second comma is dropped but the digit behind it is kept, so the text reads as 1,23.
    QTest::newRow("second separator ignored") << "1,2,3" << 1.23;
}

void TestNumEdit::readsValueFromText() {
    QFETCH(QString, text);
    QFETCH(double, value);
    TNumEdit edit;
    edit.setText(text);
    QCOMPARE(edit.Value(), value);
}

void TestNumEdit::drawsWithSeparatorsOnlyWhenNotFocused() {
    FocusPair window;
    TNumEdit* edit = window.edit;
    QLineEdit* other = window.other;
    edit->setValue(1000000);
    QCOMPARE(edit->formattedText(), QStringLiteral("1.000.000,00"));
    edit->setShowSeparator(false);
    QCOMPARE(edit->formattedText(), QStringLiteral("1000000,00"));
    edit->setShowSeparator(true);

    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Puts the focus elsewhere first, so that the later setFocus on edit is a real entry. The spy
    // is created after this, so an entry during window activation is not counted.
    other->setFocus();
    edit->setText(QStringLiteral("1.000.000,00"));
    QSignalSpy entered(edit, &TNumEdit::entered);
    edit->setFocus(Qt::TabFocusReason);
    QCOMPARE(entered.count(), 1);
    // Entering strips the thousands separators from the text itself, and the next check shows that
    // it also selects all of it.
    QCOMPARE(edit->text(), QStringLiteral("1000000,00"));
    QCOMPARE(edit->selectedText(), edit->text());
}

// The text is the value, so digits lost at 0 decimals do not return: 3,14159 becomes 3 and then
// 3,000, not 3,142.
void TestNumEdit::decimalsRewriteValue() {
    TNumEdit edit;
    edit.setText(QStringLiteral("3,14159"));
    edit.setDecimals(0);
    QCOMPARE(edit.text(), QStringLiteral("3"));
    edit.setDecimals(3);
    QCOMPARE(edit.text(), QStringLiteral("3,000"));
}

void TestNumEdit::typingStopsAtTheBoxWidth() {
    TNumEdit edit;
    edit.setDecimals(0);
    edit.setFixedWidth(60);
    // Starts from an empty box, so the final length counts typed digits only.
    edit.setText({});
    QTest::keyClicks(&edit, QStringLiteral("12345678901234567890"));
    const int typed = static_cast<int>(edit.text().size());
    // How many digits fit in 60 pixels depends on the font, so the test asks only that some were
    // accepted and some refused.
    QVERIFY2(typed > 1 && typed < 20, qPrintable(edit.text()));
    QVERIFY(QStringLiteral("12345678901234567890").startsWith(edit.text()));
    // A full box must not lock up: deleting one digit makes room for exactly one more.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, '9');
    QCOMPARE(edit.text().size(), typed);
}

void TestNumEdit::rangeTestOnExit_data() {
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("stays");
    // Both limits at 0 mean that no range is tested, so 11 passes.
    QTest::newRow("no range") << 0.0 << 0.0 << 11.0 << true << false;
    QTest::newRow("inside") << 0.0 << 10.0 << 10.0 << true << false;
    QTest::newRow("above, handler") << 0.0 << 10.0 << 11.0 << true << true;
    QTest::newRow("above, beep") << 0.0 << 10.0 << 11.0 << false << true;
    // One limit differs from 0, so the range counts; 5 meets the minimum but exceeds the maximum
    // of 0, and no value could satisfy both.
    QTest::newRow("empty range refuses all") << 5.0 << 0.0 << 5.0 << true << true;
}

void TestNumEdit::rangeTestOnExit() {
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(double, value);
    QFETCH(bool, handler);
    QFETCH(bool, stays);

    FocusPair window;
    TNumEdit* edit = window.edit;
    QLineEdit* other = window.other;
    edit->setMinValue(minValue);
    edit->setMaxValue(maxValue);
    int outOfRange = 0;
    if (handler)
        edit->setOnOutOfRange([&](QObject* sender) {
            QCOMPARE(sender, edit);
            ++outOfRange;
        });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus(Qt::TabFocusReason);
    // Set after the control has the focus, so the range is first tested against this value when
    // Tab tries to leave.
    edit->setValue(value);
    QSignalSpy exited(edit, &TNumEdit::exited);

    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents(); // the focus is taken back once the move has finished

    QCOMPARE(QApplication::focusWidget(), stays ? static_cast<QWidget*>(edit) : other);
    // A refused exit must not emit exited, and the handler must run exactly once for it.
    QCOMPARE(exited.count(), stays ? 0 : 1);
    QCOMPARE(outOfRange, stays && handler ? 1 : 0);
}

QTEST_MAIN(TestNumEdit)
#include "tst_TNumEdit.moc"
