#!/usr/bin/env bash
# The recipe of what R10 links on 32-bit Windows, cross-built with mingw-w64 from Debian's own
# source packages: sqlite3 (one DLL, shared by Qt's SQLite driver and the embedded host database),
# libsodium (DLL), libxlsxwriter (static, over the static zlib of libz-mingw-w64-dev) and qtbase.
#
# Usage: deps.sh PREFIX WORKDIR
# Installs everything into PREFIX; WORKDIR holds the sources and build trees and may be removed
# afterwards. build.sh calls it only when its cache has no complete PREFIX for this recipe, the
# toolchain file and the source versions.
set -euo pipefail

PREFIX="$1"
WORK="$2"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
TOOLCHAIN="$ROOT/cmake/toolchains/i686-w64-mingw32.cmake"
HOST=i686-w64-mingw32
JOBS="${R10_JOBS:-$(nproc)}"
export CC="$HOST-gcc-posix" CXX="$HOST-g++-posix"

step() { echo "=== deps: $1 ($(date -u +%T))"; }

mkdir -p "$PREFIX"/{bin,lib,include} "$WORK"
cd "$WORK"
step "sources"
# Unpacked with Debian's patches applied.
apt-get source qt6-base sqlite3 libsodium libxlsxwriter >sources.log 2>&1 || { cat sources.log; exit 1; }

# sqlite3: the amalgamation the sources generate, compiled as one DLL with the options Debian
# builds its own library with (debian/rules).
step "sqlite3"
(
  cd sqlite3-*/
  mkdir -p build-host && cd build-host
  CC=gcc ../configure --disable-tcl >/dev/null
  make -s sqlite3.c sqlite3.h >/dev/null
  flags=$(sed -n '/^export CFLAGS += /,/[^\\]$/p' ../debian/rules | sed 's/^export CFLAGS += //; s/\\$//' |
    tr '\n' ' ')
  # shellcheck disable=SC2086
  "$CC" -shared $flags -DSQLITE_API='__declspec(dllexport)' -DSQLITE_OS_WIN=1 sqlite3.c -o sqlite3.dll \
    -Wl,--out-implib,libsqlite3.dll.a
  cp sqlite3.dll "$PREFIX/bin/"
  cp libsqlite3.dll.a "$PREFIX/lib/"
  cp sqlite3.h sqlite3ext.h "$PREFIX/include/" 2>/dev/null || cp sqlite3.h "$PREFIX/include/"
  cp ../src/sqlite3ext.h "$PREFIX/include/" 2>/dev/null || true
)

step "libsodium"
(
  cd libsodium-*/
  autoreconf -fi >/dev/null 2>&1
  ./configure --host="$HOST" --prefix="$PREFIX" --disable-static --enable-shared --disable-dependency-tracking \
    >/dev/null
  make -s -j "$JOBS" >/dev/null
  make -s install >/dev/null
)

step "libxlsxwriter"
cmake -S libxlsxwriter-*/ -B build-xlsxwriter -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
  -DZLIB_LIBRARY="/usr/$HOST/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$HOST/include" >/dev/null
cmake --build build-xlsxwriter -j "$JOBS" >/dev/null
cmake --install build-xlsxwriter >/dev/null

# qtbase: the modules and plugins R10 uses. Debian's +dfsg source leaves out the Wintab headers,
# so tablet input is compiled out (a report module has no use for it). Direct2D stays: Qt 6.4
# builds its DirectWrite font engine only with it.
step "qtbase"
mkdir -p build-qtbase
(
  cd build-qtbase
  ../qt6-base-*/configure -prefix "$PREFIX" -release -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -no-glib -no-feature-vulkan -no-feature-network -no-feature-xml \
    -no-feature-concurrent -no-feature-tabletevent \
    -no-feature-sql-odbc -no-feature-sql-psql -no-feature-sql-mysql -no-feature-sql-ibase \
    -no-feature-sql-oci -no-feature-sql-db2 -sql-sqlite -system-sqlite \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-host-path /usr \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DR10_WIN32_PREFIX="$PREFIX" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DSQLite3_INCLUDE_DIR="$PREFIX/include" -DSQLite3_LIBRARY="$PREFIX/lib/libsqlite3.dll.a" \
    >configure.log 2>&1 || { tail -40 configure.log; exit 1; }
  cmake --build . -j "$JOBS" >build.log 2>&1 || { grep -m 20 -B 5 'error' build.log; exit 1; }
  cmake --install . >/dev/null
)
# What Debian ships for every architecture and the Windows Qt needs beside it: Qt's Portuguese
# texts, and the report's fonts for the platforms that draw with FreeType (offscreen), which look
# in the library folder's "fonts".
step "translations and fonts"
mkdir -p "$PREFIX/translations" "$PREFIX/lib/fonts"
cp /usr/share/qt6/translations/qtbase_pt_BR.qm "$PREFIX/translations/"
cp /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf "$PREFIX/lib/fonts/"
step "done"
