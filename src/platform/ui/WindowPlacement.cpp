#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace r10::ui {

namespace {
bool onScreen(const QWidget* widget) {
    return widget && widget->isVisible() && !widget->testAttribute(Qt::WA_DontShowOnScreen);
}
} // namespace

QScreen* hostScreen(const QWidget* window) {
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (onScreen(parent))
        return parent->screen();
    const QWindow* focused = QGuiApplication::focusWindow();
    // The window's own handle is passed over, as it would tell where the window is now, not where
    // the host is.
    if (focused && focused != window->windowHandle() && focused->screen())
        return focused->screen();
    if (QScreen* underMouse = QGuiApplication::screenAt(QCursor::pos()))
        return underMouse;
    return QGuiApplication::primaryScreen();
}

void centreOnHostScreen(QWidget* window) {
    const QScreen* screen = hostScreen(window);
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    // In an available area of 1920 x 1040 at the origin, an 800 x 600 frame gets its top left
    // corner at 560, 220.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreOverActiveWindow(QWidget* dialog) {
    const QWidget* over = QApplication::activeWindow();
    if (!onScreen(over) || over == dialog || !over->screen()) {
        centreOnHostScreen(dialog);
        return;
    }
    // The size the first show gives it: at least what its layout needs.
    if (dialog->layout())
        dialog->layout()->activate();
    const QRect available = over->screen()->availableGeometry();
    QRect frame = dialog->frameGeometry();
    // Before its first show a dialog's frame is not known yet: it will be decorated as the window
    // it opens over is, so that window's margins stand in for its own.
    if (frame == dialog->geometry()) {
        const QRect overFrame = over->frameGeometry();
        const QRect overClient = over->geometry();
        frame = frame.marginsAdded(
            QMargins(overClient.left() - overFrame.left(), overClient.top() - overFrame.top(),
                     overFrame.right() - overClient.right(), overFrame.bottom() - overClient.bottom()));
    }
    frame.moveCenter(over->frameGeometry().center());
    // A window near the screen's edge: the dialog stays whole on the screen.
    frame.moveLeft(std::clamp(frame.left(), available.left(),
                              std::max(available.left(), available.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), available.top(),
                             std::max(available.top(), available.bottom() - frame.height() + 1)));
    dialog->move(frame.topLeft());
}

} // namespace r10::ui
