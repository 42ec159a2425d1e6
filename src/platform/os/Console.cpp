/*
 * Writes a message and its line end to standard error in one write.
 */
#include "platform/os/Console.h"

namespace r10::os {

void writeErrorLine(const QString& text) {
    ConsoleDevice device(StandardStream::Error);
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    device.write(bytes);
}

} // namespace r10::os
