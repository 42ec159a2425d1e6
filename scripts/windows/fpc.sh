#!/usr/bin/env bash
# Provides a Free Pascal compiler for 32-bit Windows programs: Debian's i386 ppc386 and a win32
# RTL built from fpc-source with it. Used to build a host program written the way Delphi hosts
# are (tests/frame/hosts/fpc_host.pas).
#
# Usage:
#   fpc.sh                      prints "PPC386=<compiler>" and, last, "UNITS=<folder of the RTL units>"
#   fpc.sh --compile ARGS...    runs that compiler for win32 with those units and ARGS
#                               (e.g. --compile -FE/tmp/out -o/tmp/out/host.exe host.pas)
# Everything else it prints goes to standard error.
#
# Debian ships no win32 RTL, and its i386 compiler package depends on binutils:i386, which would
# replace the native binutils and take gcc with them. So the compiler package is only downloaded
# and unpacked (its ppc386 is a static executable; for win32 it assembles and links by itself),
# and the RTL units a small program needs (system, objpas, sysinitpas, fpintres) are built once,
# into ${R10_WIN32_CACHE:-~/.cache/r10-win32}/fpc-<key>, keyed by this script and the package
# versions. fpc-source-3.2.2 is installed with apt when missing, never at the cost of removing a
# package. A second run only computes the key.
set -euo pipefail

FPC_VERSION=3.2.2
COMPILER_PACKAGE="fp-compiler-$FPC_VERSION:i386"
SOURCE_PACKAGE="fpc-source-$FPC_VERSION"
SOURCE_DIR="/usr/share/fpcsrc/$FPC_VERSION"
SELF="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"

as_root() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

installed_version() {
  dpkg-query -W -f='${Status} ${Version}\n' "$1" 2>/dev/null | sed -n 's/^install ok installed //p'
}

candidate_version() {
  apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p' | grep -v '^(none)$' || true
}

# Installs the packages unless that would remove any.
install_packages() {
  local removals
  removals="$(DEBIAN_FRONTEND=noninteractive as_root apt-get install -s -y --no-install-recommends "$@" |
    grep '^Remv' || true)"
  if [ -n "$removals" ]; then
    echo "Installing $* would remove packages; nothing was installed:" >&2
    echo "$removals" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y --no-install-recommends "$@" >&2
}

if [ -z "$(installed_version "$SOURCE_PACKAGE")" ]; then
  [ -n "$(candidate_version "$SOURCE_PACKAGE")" ] || as_root apt-get update -q >&2
  install_packages "$SOURCE_PACKAGE"
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
  as_root apt-get update -q >&2
fi
# The compiler comes from the same source package as the RTL sources, in the same version: a
# compiler reads only the units of its own version.
compiler_version="$(installed_version "$SOURCE_PACKAGE")"

key="$({
  cat "$SELF"
  echo "$COMPILER_PACKAGE $SOURCE_PACKAGE $compiler_version"
} | sha256sum | cut -c1-16)"
cache="${R10_WIN32_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/r10-win32}"
home="$cache/fpc-$key"
PPC386="$home/bin/ppc386"
UNITS="$home/units"

build() {
  echo "Building the Free Pascal win32 RTL into $home (once for this recipe)" >&2
  local work="$home.work"
  rm -rf "$home" "$work"
  mkdir -p "$work" "$home/bin" "$UNITS"
  # Downloaded where apt's own unprivileged user may write: not into the home folder.
  local download
  download="$(mktemp -d)"
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$download"; fi
  if ! (cd "$download" && apt-get download -q "$COMPILER_PACKAGE=$compiler_version" >&2); then
    # The lists may predate this version of the sources.
    as_root apt-get update -q >&2
    (cd "$download" && apt-get download -q "$COMPILER_PACKAGE=$compiler_version" >&2)
  fi
  dpkg -x "$download"/*.deb "$work/root"
  rm -rf "$download"
  cp "$work/root/usr/lib/i386-linux-gnu/fpc/$FPC_VERSION/ppc386" "$PPC386"
  local rtl="$SOURCE_DIR/rtl"
  local flags=(-n -Twin32 -Pi386 -O2 -FE"$UNITS" -Fu"$UNITS"
    -Fi"$rtl/inc" -Fi"$rtl/i386" -Fi"$rtl/win" -Fi"$rtl/win32" -Fi"$rtl/objpas")
  # From a folder of no sources: the compiler would otherwise take a unit's source found in the
  # current folder for a newer version of it.
  (
    cd "$work"
    "$PPC386" "${flags[@]}" -Us -Sg "$rtl/win32/system.pp"
    "$PPC386" "${flags[@]}" "$rtl/objpas/objpas.pp"
    "$PPC386" "${flags[@]}" "$rtl/win32/sysinitpas.pp"
    "$PPC386" "${flags[@]}" "$rtl/inc/fpintres.pp"
  ) 2>&1 | { grep -v -e ' Warning: ' -e ' Compiling ' -e '^Free Pascal' -e '^Copyright' -e 'lines compiled' -e '^Target OS' || true; } >&2
  for unit in system objpas sysinitpas fpintres; do
    [ -f "$UNITS/$unit.ppu" ] || { echo "The RTL unit $unit was not built." >&2; exit 1; }
  done
  rm -rf "$work"
  # Older recipes' builds are of no more use.
  find "$cache" -mindepth 1 -maxdepth 1 -name 'fpc-*' ! -name "fpc-$key" ! -name "fpc-$key.*" \
    -exec rm -rf {} +
  touch "$home/.complete"
}

if [ ! -f "$home/.complete" ]; then
  mkdir -p "$cache"
  exec 9>"$home.lock"
  flock 9
  [ -f "$home/.complete" ] || build
  exec 9>&-
fi

if [ "${1:-}" = --compile ]; then
  shift
  exec "$PPC386" -n -Twin32 -Pi386 -Fu"$UNITS" "$@"
fi
echo "PPC386=$PPC386"
echo "UNITS=$UNITS"
