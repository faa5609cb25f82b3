#!/usr/bin/env bash
# One command on a fresh Debian 12 machine: install what is needed, build, pass every test.
# Without a display it starts its own X server (Xvfb) and D-Bus session for the
# real-engine tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVELANT_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
run_ctest=(ctest --output-on-failure --timeout 300 -j2)
if [ -z "${DISPLAY:-}" ]; then
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" "${run_ctest[@]}"
elif [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "${run_ctest[@]}"
else
  exec "${run_ctest[@]}"
fi
