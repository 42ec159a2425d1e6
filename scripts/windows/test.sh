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
# The module's windows are real ones, drawn by Wine on an X display: without one (CI), a private
# Xvfb for the run, on the display R10_XVFB_DISPLAY names (":21") or else on a free one it picks;
# it writes the number once it accepts clients.
xvfb=""
if [ -z "${DISPLAY:-}" ]; then
  ready="$(mktemp)"
  # shellcheck disable=SC2086 # the display, when given, is one word
  Xvfb ${R10_XVFB_DISPLAY:-} -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$ready" ] && break; sleep 0.1; done
  DISPLAY=":$(head -1 "$ready")"
  export DISPLAY
  rm -f "$ready"
fi
# No Wine process or X server of the run outlives the tests.
trap 'WINEPREFIX="$R10_WINEPREFIX" wineserver -k 2>/dev/null || true; if [ -n "$xvfb" ]; then kill "$xvfb"; fi' EXIT
# Wine's server and services for the run, before the tests that start at once race to start them.
bash scripts/windows/wine-run.sh --start
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
