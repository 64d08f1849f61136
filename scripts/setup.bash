# Sourced by scripts/run and scripts/test: installs the Debian packages that
# Pixra needs, asking apt-get only when one is missing and sudo only when not
# already root.

# Building and running the program, and making its package (dpkg-dev reads
# the libraries the program links for the package's dependencies; GLib writes
# the desktop's list of recent files).
PIXRA_PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libglib2.0-dev libspng-dev zlib1g-dev
  dpkg-dev)

# What scripts/test adds: the test and benchmark libraries (XTEST for the
# benchmark that types into the window), the tools the tests use (ImageMagick
# and PIL for pictures, Xvfb and xdotool for the real window, xclip as the
# other program of the clipboard, Weston and XWayland for the clipboard of a
# Wayland desktop, the checkers of
# the desktop files and of the package).
PIXRA_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev imagemagick python3
  python3-pil appstream desktop-file-utils xvfb xdotool xclip weston xwayland lintian)

pixra_install_missing() {
  local missing=() package
  for package in "${PIXRA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  echo "Installing ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
}
