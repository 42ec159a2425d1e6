#pragma once

#include <QDialog>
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
