#!/usr/bin/env bash
# Runs a program of the Windows build under Wine: CTest's emulator for the Windows tests
# (cmake/toolchains/i686-w64-mingw32.cmake), and a way to run r10ph.exe or r10host.exe by hand.
#
# Usage: wine-run.sh [--prefix DEPS] PROGRAM.exe [ARGUMENTS...]
#        wine-run.sh --start    makes the prefix and starts Wine's server and services, nothing more
#
# The Wine prefix is a private one (R10_WINEPREFIX, default ~/.cache/r10-win32/wine), made on first
# use as a Brazilian user's Windows: locale pt-BR, ANSI code page 1252, Arial drawn with Liberation
# Sans (its metric twin), no crash dialog; windows go to one virtual desktop of 1280x1024 on the X
# display when DISPLAY is set, else they exist without one (Wine's null display driver). DLLs are found in the program's folder, then
# in DEPS/bin (Qt and the libraries) and the MinGW runtime. The Linux environment reaches the
# program, QT_* variables too (Wine itself drops those: wine-env.c). R10_TEST_LOG names the file a
# test writes its log to: it is printed when the test ends.
set -euo pipefail

SCRIPTS="$(cd "$(dirname "$0")" && pwd)"
DEPS=""
if [ "${1:-}" = --prefix ]; then
  DEPS="$2"
  shift 2
fi
PROGRAM="$1"
shift

CACHE="${R10_WIN32_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/r10-win32}"
export WINEPREFIX="${R10_WINEPREFIX:-$CACHE/wine}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer, no dialog of Wine's own about them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Wine takes the Windows locale and code page from the Unix locale, and encodes file names in its
# character set: pt_BR.UTF-8, made for Wine alone (LOCPATH), so the Linux side keeps its own.
LOCALES="$CACHE/locale"
in_locale=(env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LC_NUMERIC -u LANGUAGE LOCPATH="$LOCALES" LANG=pt_BR.UTF-8)

# What the prefix is made of; a prefix made by another recipe is made again.
RECIPE="r10 prefix 3: pt_BR, Arial=Liberation Sans, no crash dialog, Graphics=x11,null, desktop 1280x1024"
STARTER="$CACHE/wine-env-$(sha256sum "$SCRIPTS/wine-env.c" | cut -c1-12).exe"

make_prefix() {
  mkdir -p "$CACHE"
  exec 9>"$CACHE/wine-prefix.lock"
  flock 9
  if [ ! -f "$LOCALES/pt_BR.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$LOCALES"
    localedef -i pt_BR -f UTF-8 "$LOCALES/pt_BR.UTF-8" >/dev/null
  fi
  if [ ! -f "$STARTER" ]; then
    i686-w64-mingw32-gcc-posix -O2 -Wall -o "$STARTER.tmp" "$SCRIPTS/wine-env.c"
    mv "$STARTER.tmp" "$STARTER"
  fi
  if [ "$(cat "$WINEPREFIX/.r10-recipe" 2>/dev/null)" != "$RECIPE" ]; then
    rm -rf "$WINEPREFIX"
    "${in_locale[@]}" wineboot --init >/dev/null 2>&1
    local fonts='HKCU\Software\Wine\Fonts\Replacements'
    for face in Arial Helvetica; do
      "${in_locale[@]}" wine reg add "$fonts" /v "$face" /d "Liberation Sans" /f >/dev/null 2>&1
    done
    "${in_locale[@]}" wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      >/dev/null 2>&1
    "${in_locale[@]}" wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11,null /f >/dev/null 2>&1
    # One virtual desktop, in which Wine places, activates, paints and frames the windows itself, as
    # Windows does; without it each window is an X window of its own, which on a display with no
    # window manager (Xvfb) is painted late and makes every show and hide wait for X.
    "${in_locale[@]}" wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "${in_locale[@]}" wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f \
      >/dev/null 2>&1
    wineserver -w
    echo "$RECIPE" >"$WINEPREFIX/.r10-recipe"
  fi
  exec 9>&-
}
make_prefix
# Wine's server and its services (services.exe, plugplay.exe, ...) outlive the program that starts
# them and keep its output open: a test would last, and a window test run into its time limit, as
# long as they live. Started here, apart from the program's output, they end a minute after the
# last program.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
"${in_locale[@]}" wineboot </dev/null >/dev/null 2>&1 || true
if [ "$PROGRAM" = --start ]; then exit 0; fi

runtime="$(dirname "$(i686-w64-mingw32-g++-posix -print-libgcc-file-name)")"
paths=("$(cd "$(dirname "$PROGRAM")" && pwd)")
if [ -n "$DEPS" ]; then paths+=("$DEPS/bin"); fi
paths+=("$runtime" /usr/i686-w64-mingw32/lib)
# Drive Z: is the Linux root in every Wine prefix.
paths=("${paths[@]/#/Z:}")
paths=("${paths[@]//\//\\}")
WINEPATH="$(IFS=';'; echo "${paths[*]}")"
export WINEPATH

# The QT_* variables, for the starter to set.
R10_WINE_ENV="$(env | grep '^QT_' || true)"
export R10_WINE_ENV
command=("${in_locale[@]}" wine "$STARTER" "$PROGRAM" "$@")

if [ -z "${R10_TEST_LOG:-}" ]; then
  exec "${command[@]}"
fi
# A test that writes its log to a file (QtTest's standard output does not come through Wine).
rm -f "$R10_TEST_LOG"
status=0
"${command[@]}" || status=$?
if [ -f "$R10_TEST_LOG" ]; then cat "$R10_TEST_LOG"; fi
exit "$status"
