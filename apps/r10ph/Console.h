#pragma once

#include <QTextStream>

namespace r10::app {

// The program's standard output and standard error as UTF-8 text streams.
QTextStream& out();
QTextStream& err();

} // namespace r10::app
