#!/usr/bin/env bash
# Installs every Debian package the shell needs to build, run and test.
# Idempotent: packages already present are left as they are.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config g++ clang libclang-rt-14-dev
  # core libraries
  nlohmann-json3-dev libsimdjson-dev libboost1.81-dev libbrotli-dev libssl-dev
  # Linux backend
  libgtk-3-dev libwebkit2gtk-4.1-dev
  # build-time icon rasterizer and the shipped font
  librsvg2-common libgdk-pixbuf-2.0-dev fonts-noto-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus dbus-x11 openbox xdotool x11-utils
  # the spell checker's English dictionary, which the spelling test checks with
  hunspell-en-us
  # packaging: the .deb's computed dependencies and the checks of the installed files
  dpkg-dev file desktop-file-utils appstream lintian
  # WebDriver: the engine's own driver, which starts the shell as its browser
  webkit2gtk-driver
  # service-worker generation (npm)
  nodejs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if ((${#missing[@]})); then
  as_root=()
  [ "$(id -u)" = 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
# npm ships inside some Node.js builds and separately in Debian's; bring it only when absent.
if ! command -v npm >/dev/null 2>&1; then
  as_root=(); [ "$(id -u)" = 0 ] || as_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends npm
fi
