#include "platform/os/Process.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>
#include <sys/resource.h>

#include <ctime>

namespace r10::os {

namespace {

// The shared object this function was linked into, by the path the dynamic linker loaded it from
// (relative to the folder the host was in when it loaded it); empty for the main program.
QString thisSharedObject() {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&thisSharedObject), &info, reinterpret_cast<void**>(&map),
                RTLD_DL_LINKMAP) == 0 ||
        !map || !map->l_name)
        return {};
    return QFile::decodeName(map->l_name);
}

} // namespace

QString moduleFolder() {
    const QString sharedObject = thisSharedObject();
    // The main program is named as it was started ("r10ph"): Qt knows its real path.
    if (sharedObject.isEmpty())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(sharedObject).absolutePath();
}

bool stayResident() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&stayResident), &info) == 0 || !info.dli_fname)
        return false;
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

bool screenReachable() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QStringList commandLineArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

qint64 peakMemoryBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<qint64>(usage.ru_maxrss) * 1024;
}

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace r10::os
