#!/usr/bin/env bash
# One command on a fresh Debian 12 machine: install what is needed, build, start the shell.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${ORVELANT_BUILD_DIR:-$root/build}/src/startup/orvelant"
