# Shared by build.sh and test.sh (sourced, from the checkout's root): the packages of the Windows
# build and the cache of the cross-built dependencies.

WIN32_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config dpkg-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 libz-mingw-w64-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n fonts-liberation2
  autoconf automake libtool tcl fpc-source-3.2.2
  wine wine32:i386 xvfb xauth poppler-utils locales
)

win32_sudo() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# The i386 architecture (wine32) and the source packages (deps.sh) come from the Debian mirror
# the machine already uses.
win32_enable_sources() {
  local changed=0
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    win32_sudo dpkg --add-architecture i386
    changed=1
  fi
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    local sources=/etc/apt/sources.list.d/debian.sources
    if [ -f "$sources" ]; then
      win32_sudo sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
    else
      win32_sudo sed -i -n 'p; s/^deb /deb-src /p' /etc/apt/sources.list
    fi
    changed=1
  fi
  if ((changed)); then win32_sudo apt-get update -q; fi
}

win32_install_packages() {
  win32_enable_sources
  local missing=() pkg
  for pkg in "${WIN32_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  # Some i386 packages replace native tools (Free Pascal's i386 compiler takes binutils, and with it
  # gcc): an installation that would remove anything is refused.
  local removals
  removals="$(DEBIAN_FRONTEND=noninteractive win32_sudo apt-get install -s -y --no-install-recommends \
    "${missing[@]}" | grep '^Remv' || true)"
  if [ -n "$removals" ]; then
    echo "The Windows build's packages would remove installed packages; nothing was installed:" >&2
    echo "$removals" >&2
    return 1
  fi
  DEBIAN_FRONTEND=noninteractive win32_sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# The cache key: the recipe, the toolchain file, the compiler and the versions of the sources.
win32_dependencies_key() {
  {
    cat scripts/windows/deps.sh cmake/toolchains/i686-w64-mingw32.cmake
    i686-w64-mingw32-g++-posix --version | head -1
    apt-get source --print-uris qt6-base sqlite3 libsodium libxlsxwriter 2>/dev/null | grep -o "[^/ ']*\.dsc" | sort
    dpkg-query -W -f='${Version}\n' libz-mingw-w64-dev
  } | sha256sum | cut -c1-16
}

# Prints the prefix of the cross-built dependencies, building them first when the cache has none
# for this key (the build's own output goes to standard error).
win32_dependencies() {
  local cache="${R10_WIN32_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/r10-win32}"
  local key
  key="$(win32_dependencies_key)"
  local prefix="$cache/deps-$key"
  if [ ! -f "$prefix/.complete" ]; then
    echo "Building the Windows dependencies into $prefix (once for this recipe)" >&2
    rm -rf "$prefix" "$cache/work-$key"
    mkdir -p "$cache"
    bash scripts/windows/deps.sh "$prefix" "$cache/work-$key" >&2
    rm -rf "$cache/work-$key"
    # Older recipes' builds are of no more use.
    find "$cache" -mindepth 1 -maxdepth 1 -name 'deps-*' ! -name "deps-$key" -exec rm -rf {} +
    touch "$prefix/.complete"
  fi
  echo "$prefix"
}
