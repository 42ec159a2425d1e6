#!/usr/bin/env bash
# Quick start, second command: installs what is missing, builds, and runs every test.
# With R10_SANITIZE=ON (and R10_BUILD_DIR set to a tree of its own) the tests run under the
# sanitizer options below.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${R10_BUILD_DIR:-build}"
if [ "${R10_SANITIZE:-OFF}" = ON ]; then
  # Leak checking is off: what LeakSanitizer reports at the exit of a Qt program is fontconfig's and
  # Qt's plugin loaders' memory, not ours. The other ASan checks (overflows, use after free, double
  # free, initialisation order) stay on. UBSan stops at its first report.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:check_initialization_order=1:strict_init_order=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
