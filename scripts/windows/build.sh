#!/usr/bin/env bash
# Builds R10 for 32-bit Windows on Debian 12, as the Windows world builds it: mingw-w64 (i686,
# posix threads) and Qt 6.4.2 cross-built from Debian's own source package.
#
# 1. Installs what is missing (apt; nothing that would remove a package of the Linux toolchain).
# 2. Cross-builds Qt and the libraries (scripts/windows/deps.sh) into a cache outside the checkout,
#    keyed by that recipe, the toolchain file, the compiler and the source versions: a second run
#    reuses it, a changed recipe builds anew. R10_WIN32_CACHE moves the cache
#    (default ~/.cache/r10-win32).
# 3. Builds the project into build-win32/ (or R10_BUILD_DIR) and its delivery:
#    build-win32/r10-<version>-win32/ and the same as build-win32/r10-<version>-win32.zip.
#    R10_WERROR=ON makes warnings errors; R10_LINUX_R10PH names the Linux build's r10ph for
#    tst_windows_outputs (test.sh sets it).
# Arguments, when given, are the targets to build instead of everything.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT="$PWD"
# shellcheck source=scripts/windows/common.sh
source scripts/windows/common.sh

win32_install_packages
PREFIX="$(win32_dependencies)"

BUILD_DIR="${R10_BUILD_DIR:-build-win32}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
# A tree configured against dependencies the cache no longer holds finds them anew.
if [ -f "$BUILD_DIR/CMakeCache.txt" ] &&
  ! grep -qx "R10_WIN32_PREFIX:[A-Z]*=$PREFIX" "$BUILD_DIR/CMakeCache.txt"; then
  rm "$BUILD_DIR/CMakeCache.txt"
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/i686-w64-mingw32.cmake" -DR10_WIN32_PREFIX="$PREFIX" \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DR10_BUILD_BENCH=ON \
  ${R10_WERROR:+"-DR10_WERROR=$R10_WERROR"} ${R10_LINUX_R10PH:+"-DR10_LINUX_R10PH=$R10_LINUX_R10PH"}
if (($#)); then
  cmake --build "$BUILD_DIR" --target "$@"
else
  cmake --build "$BUILD_DIR"
  cmake --build "$BUILD_DIR" --target r10_delivery
fi
