#!/usr/bin/env bash
# Configures and builds into build/ (or $ORVELANT_BUILD_DIR) with Ninja: everything, or
# only the targets named in $ORVELANT_BUILD_TARGETS (separated by spaces).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVELANT_BUILD_DIR:-$root/build}
werror=OFF
[ "${CI:-}" = true ] && werror=ON
"$root/scripts/webbuild.sh"
cmake -S "$root" -B "$build" -G Ninja -DORVELANT_WERROR=$werror "$@"
targets=()
for target in ${ORVELANT_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" --parallel 2 "${targets[@]}"
