#!/usr/bin/env bash
# Builds the Debian package of the shell into build/packages/ (or
# $ORVELANT_BUILD_DIR/packages/): installs what is needed, builds only what the package
# holds, packs it with CPack. The package's path is the last line printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVELANT_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
ORVELANT_BUILD_TARGETS="orvelant orvelant_launcher_icons orvelant_package_docs" "$root/scripts/build.sh" "$@"
out=$build/packages
rm -f "$out"/*.deb
(cd "$build" && cpack --config CPackConfig.cmake -B "$out") >&2
package=$(ls "$out"/*.deb)
[ "$(wc -l <<<"$package")" = 1 ] || { echo "package: expected one package in $out, found: $package" >&2; exit 1; }
echo "$package"
