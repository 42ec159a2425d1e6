#!/usr/bin/env bash
# The static gates CI runs beside the two builds: every C and C++ source of src/, apps/, bench/,
# tests/ and fuzz/ is formatted as .clang-format says, and clang-tidy finds nothing under .clang-tidy.
# clang-tidy reads the compile commands of a built tree (generated moc and resource files included):
# ./build, or R10_BUILD_DIR.
# Usage: scripts/gates.sh [format] [tidy]   (both when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${R10_BUILD_DIR:-build}"
FOLDERS=(src apps bench tests fuzz)

check_format() {
    echo "clang-format: checking ${FOLDERS[*]}"
    find "${FOLDERS[@]}" -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0 \
        | xargs -0 clang-format --dry-run -Werror
}

check_tidy() {
    if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
        echo "clang-tidy: no $BUILD_DIR/compile_commands.json; build the tree first (scripts/setup.sh)" >&2
        return 1
    fi
    echo "clang-tidy: checking the translation units of ${FOLDERS[*]} in $BUILD_DIR"
    local pattern
    pattern="^$ROOT/($(IFS='|'; echo "${FOLDERS[*]}"))/"
    # Only our sources and headers: not Qt's, not the moc and resource files the build generates.
    python3 -c 'import json, sys; print("\n".join(e["file"] for e in json.load(open(sys.argv[1]))))' \
        "$BUILD_DIR/compile_commands.json" | grep -E "$pattern" | sort -u \
        | xargs -P 2 -n 1 clang-tidy --quiet -p "$BUILD_DIR" --header-filter="$pattern"
}

steps=("$@")
if ((${#steps[@]} == 0)); then steps=(format tidy); fi
for step in "${steps[@]}"; do
    case "$step" in
    format) check_format ;;
    tidy) check_tidy ;;
    *) echo "unknown gate: $step (format, tidy)" >&2; exit 2 ;;
    esac
done
