#!/usr/bin/env bash
# Fuzzes the app-scheme handler and the MIME sniffer with libFuzzer + AddressSanitizer.
#   ./scripts/fuzz.sh [seconds per target, default 600]
# clang 16 is needed (clang 14 cannot compile libstdc++ 12's std::expected).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build=$root/build-fuzz
"$root/scripts/install-deps.sh"
for p in clang-16 libclang-rt-16-dev; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' && continue
  as_root=(); [ "$(id -u)" = 0 ] || as_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends clang-16 libclang-rt-16-dev
  break
done
"$root/scripts/webbuild.sh"
cmake -S "$root" -B "$build" -G Ninja -DORVELANT_FUZZ=ON -DORVELANT_GTK=OFF -DORVELANT_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
cmake --build "$build" --target app_scheme_fuzzer mime_sniffer_fuzzer
mkdir -p "$build/corpus/app" "$build/corpus/sniff"
cd "$build"
./tests/fuzz/app_scheme_fuzzer -max_total_time="$seconds" -max_len=8192 corpus/app
./tests/fuzz/mime_sniffer_fuzzer -max_total_time="$seconds" corpus/sniff
