/*
 * Chooses a screen through a chain of fallbacks and centres a window in it.
 */
#include "platform/ui/WindowPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

} // namespace r10::ui
