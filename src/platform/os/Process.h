#pragma once

#include <QString>
#include <QStringList>

namespace r10::os {

// The folder of the binary this code is linked into: the module's shared library when the module
// runs in a host, else the program. What ships with the module (Qt's plugins and translations,
// fonts) is looked up there, not beside the host's executable.
QString moduleFolder();

// Keeps that binary in the process until the process ends, even when the host unloads it. False
// when the system refused.
bool stayResident();

// Whether a window could open: on Linux a display (DISPLAY, WAYLAND_DISPLAY) or a Qt platform
// chosen in QT_QPA_PLATFORM; on Windows the desktop is always there.
bool screenReachable();

// The program's arguments after its name, as the user typed them (on Windows the UTF-16 command
// line, which holds letters the ANSI code page of argv lacks).
QStringList commandLineArguments(int argc, char** argv);

// The most memory the process has held in RAM so far (peak resident set, peak working set).
qint64 peakMemoryBytes();
// The processor time the process has used so far, user and system, in seconds.
double processorSeconds();

} // namespace r10::os
