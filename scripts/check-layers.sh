#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own. The layers, from
# the bottom: the platform core (the seam and what every layer may use), config, assets,
# shell, bridge, startup; the backends (platform/gtk, platform/headless) see the platform
# core alone, and only startup (and the tests) may name a backend.
#   scripts/check-layers.sh [source folder, default src/ of this checkout]
#   scripts/check-layers.sh --self-test   # shows that an upward include is caught
set -euo pipefail

layer_of() {
  case "$1" in
    platform/gtk/*) echo gtk ;;
    platform/headless/*) echo headless ;;
    platform/*) echo platform ;;
    config/* | assets/* | shell/* | bridge/* | startup/*) echo "${1%%/*}" ;;
    *) echo unknown ;;
  esac
}

# What each layer may include.
may_include() {
  case "$1" in
    platform) echo "platform" ;;
    gtk) echo "platform gtk" ;;
    headless) echo "platform headless" ;;
    config) echo "platform config" ;;
    assets) echo "platform config assets" ;;
    shell) echo "platform config assets shell" ;;
    bridge) echo "platform config assets shell bridge" ;;
    startup) echo "platform config assets shell bridge startup gtk headless" ;;
    *) echo "" ;;
  esac
}

check() {
  local src=$1 failures=0 file relative from target to allowed
  while IFS= read -r file; do
    relative=${file#"$src"/}
    from=$(layer_of "$relative")
    allowed=" $(may_include "$from") "
    while IFS= read -r target; do
      to=$(layer_of "$target")
      [ "$to" = unknown ] && continue
      if [[ "$allowed" != *" $to "* ]]; then
        echo "$relative includes $target: $from may not depend on $to" >&2
        failures=$((failures + 1))
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) | sort)
  if ((failures)); then
    echo "$failures include(s) run against the layers" >&2
    return 1
  fi
  echo "every include of $src points down the layers"
}

if [ "${1:-}" = --self-test ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch/platform" "$scratch/shell"
  echo '#include "platform/seam.h"' > "$scratch/shell/rule.cpp"
  check "$scratch" > /dev/null || { echo "a downward include was refused" >&2; exit 1; }
  echo '#include "shell/rule.h"' > "$scratch/platform/seam.cpp"
  if check "$scratch" 2> /dev/null; then
    echo "an upward include went unnoticed" >&2
    exit 1
  fi
  echo "an upward include is caught"
  exit 0
fi

root=$(cd "$(dirname "$0")/.." && pwd)
check "${1:-$root/src}"
