#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (./build-fuzz, or R10_BUILD_DIR) and runs each for a bounded time from its seed corpus. Any crash,
# leak of the run's limits or sanitizer report fails the script; the input that caused it is left in
# build-fuzz/findings/ (replay it with: build-fuzz/fuzz/TARGET FILE) and belongs in the tests.
# R10_FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
mapfile -t missing < <(missing_packages clang libclang-rt-14-dev)
install_packages "${missing[@]}"

BUILD_DIR="${R10_BUILD_DIR:-build-fuzz}"
SECONDS_PER_TARGET="${R10_FUZZ_SECONDS:-60}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Only what the fuzz targets link is built: no tests, benchmarks or host programs.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DR10_FUZZ=ON -DR10_SANITIZE=ON -DR10_BUILD_TESTS=OFF -DR10_BUILD_BENCH=OFF >/dev/null
TARGETS=(report_archive connection_text)
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

# Leak checking off, as in the test runs: at exit Qt's and fontconfig's memory is reported.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$BUILD_DIR/findings"
FINDINGS="$(cd "$BUILD_DIR/findings" && pwd)"
for target in "${TARGETS[@]}"; do
  # New inputs go to a scratch corpus; the seeds in the tree stay as they are. The targets' own
  # standard error is closed (libpng writes a line for each of the thousands of damaged pictures it
  # is handed); libFuzzer's and the sanitizers' reports still go out.
  work="$(mktemp -d)"
  echo "=== fuzz_$target: ${SECONDS_PER_TARGET} s"
  "$BUILD_DIR/fuzz/fuzz_$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -close_fd_mask=2 -artifact_prefix="$FINDINGS/$target-" "$work" "fuzz/corpus/$target"
  rm -rf "$work"
done
echo "fuzzing: no finding"
