#!/usr/bin/env bash
# Builds R10 for 32-bit Windows (build.sh) and runs its tests under Wine, as CTest runs the Linux
# ones: every test program through scripts/windows/wine-run.sh, in a Wine prefix of the build
# tree's own (made on first use), plus tst_windows_outputs, which compares the reports of the two
# builds on the Linux side; the Linux build's r10ph is built for it first (scripts/setup.sh).
# R10_BUILD_DIR names the Windows tree (build-win32), R10_LINUX_BUILD_DIR the Linux one (build).
set -euo pipefail
cd "$(dirname "$0")/../.."
LINUX_BUILD_DIR="${R10_LINUX_BUILD_DIR:-build}"
R10_BUILD_DIR="${LINUX_BUILD_DIR}" bash scripts/setup.sh r10ph
export R10_LINUX_R10PH="$PWD/$LINUX_BUILD_DIR/apps/r10ph/r10ph"
bash scripts/windows/build.sh
BUILD_DIR="${R10_BUILD_DIR:-build-win32}"
export R10_WINEPREFIX="$PWD/$BUILD_DIR/wine-prefix"
# No Wine process outlives the tests.
trap 'WINEPREFIX="$R10_WINEPREFIX" wineserver -k 2>/dev/null || true' EXIT
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
