#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs (only those missing), then configures and
# builds into ./build (or R10_BUILD_DIR): the targets named as arguments, or everything (and then
# Node and the statement checker the tests run). Used by
# both quick-start commands and by CI. R10_GATES=ON also installs the tools of scripts/gates.sh;
# R10_WERROR and R10_SANITIZE (ON/OFF) set the CMake options of the same names. dpkg-dev computes
# the Debian package's dependencies; lintian and debootstrap are for the package's test.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite libgl-dev
  libsqlite3-dev sqlite3 libsodium-dev
  libxlsxwriter-dev
  qt6-translations-l10n
  fonts-liberation2 fontconfig
  poppler-utils qpdf unzip
  xvfb xauth
  cups printer-driver-cups-pdf
  dpkg-dev lintian debootstrap
)
if [ "${R10_GATES:-OFF}" = ON ]; then PACKAGES+=(clang-format clang-tidy); fi

source scripts/packages.sh
mapfile -t missing < <(missing_packages "${PACKAGES[@]}")
# Node runs the check of the Oracle statements (tools/sqlcheck), which only the tests use: it is
# needed when everything is built, not for the targets named (the demo's r10ph). Any node of 18 or
# later will do, Debian's or one already installed another way.
TESTS=$((!$#))
if ((TESTS)) && { ! command -v node >/dev/null || ! command -v npm >/dev/null; }; then
  missing+=(nodejs npm)
fi
install_packages "${missing[@]}"

# The checker's parser, at the version its lock file pins; installed again only when that changes.
SQLCHECK=tools/sqlcheck
if ((TESTS)) && ! cmp -s "$SQLCHECK/package-lock.json" "$SQLCHECK/node_modules/.r10-installed-lock.json"; then
  (cd "$SQLCHECK" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$SQLCHECK/package-lock.json" "$SQLCHECK/node_modules/.r10-installed-lock.json"
fi

BUILD_DIR="${R10_BUILD_DIR:-build}"
# ccache keeps rebuilds of other checkouts and later runs cheap; paths relative to the checkout
# let them share one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  ${R10_WERROR:+"-DR10_WERROR=$R10_WERROR"} ${R10_SANITIZE:+"-DR10_SANITIZE=$R10_SANITIZE"}
cmake --build "$BUILD_DIR" -j "$(nproc)" ${1:+--target "$@"}
