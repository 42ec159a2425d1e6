#pragma once

class QScreen;
class QWidget;

namespace r10::ui {

// The screen of the host's window that a module window belongs to: its parent's window when that
// is on screen (the module's own owner window never is), else the window that has the focus (the
// host's, when the host calls the module), else the screen under the mouse, else the primary one.
QScreen* hostScreen(const QWidget* window);

// Moves a top-level window so that it is centred in the available area of hostScreen(window).
// Before the first show the frame is not known yet: the window's own rectangle is centred.
void centreOnHostScreen(QWidget* window);

// Moves a dialog so that it is centred over the window it is opened from, the active window when
// that is another one on screen, kept inside that window's screen; without one, as
// centreOnHostScreen.
void centreOverActiveWindow(QWidget* dialog);

} // namespace r10::ui
