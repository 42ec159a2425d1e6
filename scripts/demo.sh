#!/usr/bin/env bash
# Quick start, first command: installs what is missing, builds the command line (the tests build
# the rest), creates the demo database (once) and runs the main job on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh r10ph

BUILD_DIR="${R10_BUILD_DIR:-build}"
R10PH="$BUILD_DIR/apps/r10ph/r10ph"
DEMO_DIR="$BUILD_DIR/demo"
DB="$DEMO_DIR/host.db"
CONNECTION="$DEMO_DIR/connection.txt"
mkdir -p "$DEMO_DIR"

if [ ! -f "$DB" ]; then
  # The role password comes from R10_ROLE_PASSWORD or the owner-only setting file; the demo
  # command writes a random one to that file when neither exists.
  # Only the line that says what was made: the user its hint asks for is made here, below.
  "$R10PH" db demo "$DB" | sed -n 1p
  rm -f "$CONNECTION"
fi

if [ ! -f "$CONNECTION" ]; then
  # A fresh random password for the demo user; it lives only in the owner-only connection file.
  password="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
  R10_USER_PASSWORD="$password" "$R10PH" db user add "$DB" --user INSPETOR --companies 1,2
  (
    umask 077
    printf 'SERVER NAME=sqlite:%s\nUSER NAME=INSPETOR\nPASSWORD=%s\nDEFAULT COMPANY=1\n' \
      "$(realpath "$DB")" "$password" > "$CONNECTION"
  )
fi

# The main job: the pH register of the first demo day, line 1, as a PDF.
"$R10PH" report --connection "$CONNECTION" --line 1 --date 07/12/2026 --pdf "$DEMO_DIR/R10.pdf"
