#!/usr/bin/env bash
# Fuzzes what pages and engines hand the shell, with libFuzzer + ASan + UBSan.
#   ./scripts/fuzz.sh [seconds per target, default 600] [target ...]
# Targets: app_scheme_fuzzer mime_sniffer_fuzzer ipc_request_fuzzer fallback_message_fuzzer page_json_fuzzer
# menu_options_fuzzer window_definition_fuzzer window_definition_assertions_fuzzer (all of them when none is
# named). A target's seeds, when it has any, are in tests/fuzz/seeds/<target>.
# clang 16 is needed (clang 14 cannot compile libstdc++ 12's std::expected).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(app_scheme_fuzzer mime_sniffer_fuzzer ipc_request_fuzzer fallback_message_fuzzer page_json_fuzzer
  menu_options_fuzzer window_definition_fuzzer window_definition_assertions_fuzzer)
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
cmake --build "$build" --target "${targets[@]}"
cd "$build"
for target in "${targets[@]}"; do
  mkdir -p "corpus/$target"
  # The build with assertions shares the seeds of its shipped twin.
  seeds=("$root/tests/fuzz/seeds/${target/_assertions/}")
  [ -d "${seeds[0]}" ] || seeds=()
  ./tests/fuzz/"$target" -max_total_time="$seconds" -max_len=65536 "corpus/$target" "${seeds[@]}"
done
