#include "Console.h"

#include "platform/os/Console.h"

namespace r10::app {

// QTextStream writes UTF-8; the device turns it into what the terminal or file takes.
QTextStream& out() {
    static os::ConsoleDevice device(os::StandardStream::Output);
    static QTextStream stream(&device);
    return stream;
}

QTextStream& err() {
    static os::ConsoleDevice device(os::StandardStream::Error);
    static QTextStream stream(&device);
    return stream;
}

} // namespace r10::app
