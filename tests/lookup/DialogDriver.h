#pragma once

#include <QDialog>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace r10::test {

// Runs steps once the modal dialog's loop has started (a zero-delay timer), and ends the dialog
// with Cancel afterwards if the steps left it open, so that a failed check never hangs the test.
template <typename Steps> void whenShown(QDialog& dialog, Steps steps) {
    QTimer::singleShot(0, &dialog, [&dialog, steps]() mutable {
        if (!dialog.isVisible())
            return;
        struct EndModal {
            QDialog& dialog;
            ~EndModal() {
                if (dialog.isVisible())
                    dialog.reject();
            }
        } end{dialog};
        // Window shortcuts (Enter, Esc, F3) act only in the active window.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        steps();
    });
}

// The texts of one grid column, top to bottom.
inline QStringList columnTexts(const QTableView* grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts.append(grid->model()->index(row, column).data().toString());
    return texts;
}

// A list of UTF-8 literals.
inline QStringList strings(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// Types text as key presses, accented letters included (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace r10::test
