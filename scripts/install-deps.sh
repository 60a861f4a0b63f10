#!/usr/bin/env bash
# Installs everything Dalvo needs to build, run and test on Debian 12.
# Idempotent: when every package is present it prints nothing and installs nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang clang-format mold
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  tcl8.6-dev unixodbc-dev qt6-base-dev qt6-svg-dev tango-icon-theme libzip-dev libsqlite3-dev
  unixodbc libsqliteodbc
  fonts-liberation fonts-dejavu-core python3 python3-dbfread diffutils
  libuemf-dev emf2svg poppler-utils libwmf-bin fonts-urw-base35
  odbc-postgresql odbc-mariadb postgresql mariadb-server mariadb-client
  firebird3.0-server firebird3.0-utils
  fp-compiler
  python3-sqlglot nodejs libdbd-xbase-perl pgdbf
  xvfb xdotool x11-apps x11-utils openbox imagemagick xclip
)

# npm comes with some builds of nodejs; Debian's own nodejs needs the npm package beside it.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
