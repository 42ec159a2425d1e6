# 32-bit Windows with Debian's mingw-w64 (GCC, posix threads), for the project and for the Qt and
# libraries scripts/windows/deps.sh builds. R10_WIN32_PREFIX names the folder those were installed
# into; programs built for Windows run through Wine (scripts/windows/wine-run.sh), so CTest runs
# the Windows tests as it runs the Linux ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(R10_MINGW_TRIPLET i686-w64-mingw32)

set(CMAKE_C_COMPILER ${R10_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${R10_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${R10_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${R10_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${R10_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Try-compiles read this file again: they get the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES R10_WIN32_PREFIX)
if(NOT R10_WIN32_PREFIX AND DEFINED ENV{R10_WIN32_PREFIX})
  set(R10_WIN32_PREFIX $ENV{R10_WIN32_PREFIX})
endif()

set(CMAKE_FIND_ROOT_PATH ${R10_WIN32_PREFIX} /usr/${R10_MINGW_TRIPLET})
set(CMAKE_PREFIX_PATH ${R10_WIN32_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's tools (moc, rcc, uic) are the build machine's own, of the same Qt version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# pkg-config reads the Windows libraries' files only.
set(ENV{PKG_CONFIG_LIBDIR} "${R10_WIN32_PREFIX}/lib/pkgconfig:/usr/${R10_MINGW_TRIPLET}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# How a program under Wine names a path of the build machine: drive Z: is the Linux root.
set(R10_TARGET_PATH_PREFIX "Z:")
get_filename_component(R10_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${R10_SOURCE_ROOT}/scripts/windows/wine-run.sh --prefix ${R10_WIN32_PREFIX})
