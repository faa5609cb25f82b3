#!/usr/bin/env bash
# Writes the generated files of public/ (service worker, Workbox runtime, font)
# with the pinned tools of tools/webbuild. Does nothing but check when its
# inputs and outputs are as the last run left them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools=$root/tools/webbuild
public=$root/public
font_source=/usr/share/fonts/truetype/noto/NotoSansGeorgian-Regular.ttf
runtime=workbox-4754cb34.js
# Also the script hash the asset store publishes for it.
runtime_sha256=Yxhi14yvDRYmJO44B4mA2Ont8qpb+OLLUfw7pMTaBSY=
outputs=(sw.js "$runtime" fonts/NotoSansGeorgian-Regular.ttf)

die() {
  echo "webbuild: $*" >&2
  exit 1
}

command -v node >/dev/null 2>&1 || die "node is missing (scripts/install-deps.sh installs it)"
command -v npm >/dev/null 2>&1 || die "npm is missing (scripts/install-deps.sh installs it)"

cd "$tools"

# npm ci starts from an empty node_modules, so it only runs when the pinned
# tree changed or is not there.
lock_sum=$(cat package.json package-lock.json .npmrc | sha256sum | cut -d' ' -f1)
if [ "$(cat node_modules/.lock-sum 2>/dev/null)" != "$lock_sum" ]; then
  npm ci
  echo "$lock_sum" >node_modules/.lock-sum
fi

inputs_sum=$(
  {
    node --version
    echo "$lock_sum"
    sha256sum generate.mjs runtime-caching.mjs precache-entries.json
    (cd "$public" && sha256sum favicon.ico favicon.svg icon.svg manifest.json)
    sha256sum "$font_source" 2>/dev/null || echo "no $font_source"
  } | sha256sum | cut -d' ' -f1
)
stamp=out/stamp
if [ -f "$stamp" ] && [ "$(head -n 1 "$stamp")" = "$inputs_sum" ] &&
  tail -n +2 "$stamp" | (cd "$public" && sha256sum --check --status 2>/dev/null); then
  echo "webbuild: public/ is up to date"
else
  rm -f "$stamp"
  node generate.mjs
  {
    echo "$inputs_sum"
    (cd "$public" && sha256sum "${outputs[@]}")
  } >"$stamp.tmp"
  mv "$stamp.tmp" "$stamp"
fi

actual=$(node -e 'const fs = require("fs"), crypto = require("crypto");
process.stdout.write(crypto.createHash("sha256").update(fs.readFileSync(process.argv[1])).digest("base64"));' \
  "$public/$runtime") || die "cannot read public/$runtime"
[ "$actual" = "$runtime_sha256" ] ||
  die "public/$runtime has SHA-256 $actual, expected $runtime_sha256"
