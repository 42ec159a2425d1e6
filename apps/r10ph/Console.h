#pragma once

#include <QTextStream>

namespace r10::app {

// The program's standard output and standard error as text streams (os::ConsoleDevice).
QTextStream& out();
QTextStream& err();

} // namespace r10::app
