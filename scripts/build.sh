#!/usr/bin/env bash
# Configures and builds into build/ (or $ORVELANT_BUILD_DIR) with Ninja.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVELANT_BUILD_DIR:-$root/build}
werror=OFF
[ "${CI:-}" = true ] && werror=ON
"$root/scripts/webbuild.sh"
cmake -S "$root" -B "$build" -G Ninja -DORVELANT_WERROR=$werror "$@"
cmake --build "$build" --parallel 2
