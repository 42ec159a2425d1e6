#pragma once

#include <exception>

class QString;
class QWidget;

namespace r10::ui {

// What an exception means to the user: the message of an r10::Error, what() of any other
// exception, empty for a SilentAbort.
QString exceptionMessage(const std::exception_ptr& error);

// Shows what an exception that left an event handler means to the user: nothing for a
// SilentAbort, the message of an r10::Error, what() of any other exception; in the error box
// of the message service, over context's window.
void showException(QWidget* context, const std::exception_ptr& error);

// Runs one event handler as the toolkit does at event dispatch: an exception that leaves it
// ends here and is shown by showException. Every slot of the module's windows runs through
// this, since an exception must not unwind through Qt's event loop (the host may own the
// QApplication). Returns false when the handler ended by an exception.
template <typename Handler> bool runHandler(QWidget* context, Handler&& handler) {
    try {
        handler();
        return true;
    } catch (...) {
        showException(context, std::current_exception());
        return false;
    }
}

} // namespace r10::ui
