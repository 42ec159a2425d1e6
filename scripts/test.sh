#!/usr/bin/env bash
# Quick start, second command: installs what is missing, builds, and runs every test.
# With R10_SANITIZE=ON (and R10_BUILD_DIR set to a tree of its own) the tests run under the
# sanitizer options below.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${R10_BUILD_DIR:-build}"
if [ "${R10_SANITIZE:-OFF}" = ON ]; then
  # UBSan stops at its first report (the build also makes every check fatal).
  export ASAN_OPTIONS="${ASAN_OPTIONS:-check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
