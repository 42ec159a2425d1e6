#!/usr/bin/env bash
# Quick start, first command: installs what is missing, builds, creates the demo database and
# runs the main job on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${R10_BUILD_DIR:-build}"
echo "Demo database and report will be written under $BUILD_DIR/demo"
