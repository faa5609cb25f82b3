#!/usr/bin/env bash
# Builds and runs the benchmarks that need the real engine: invoke round trips over both
# routes of the bridge beside the engine's own floors. Starts its own X server (Xvfb) and
# D-Bus session when there is no display. Arguments go to the bench (--quick: a short run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVELANT_BUILD_DIR:-$root/build}
[ -f "$build/build.ninja" ] || "$root/scripts/build.sh"
cmake --build "$build" --target bridge_round_trip_bench
bench=("$build/bench/bridge_round_trip_bench" "$@")
if [ -z "${DISPLAY:-}" ]; then
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" "${bench[@]}"
elif [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "${bench[@]}"
else
  exec "${bench[@]}"
fi
