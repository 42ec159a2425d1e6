/*
 * Builds one text stream over stdout and one over stderr on first use, then hands out the same
 * streams.
 */
#include "Console.h"

#include <cstdio>

namespace r10::app {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

} // namespace r10::app
