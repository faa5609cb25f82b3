#!/usr/bin/env bash
# How much processor time the shell's own process spends while it sits idle with its
# window open (the web content runs in WebKit's child processes and is not counted).
#   bench/idle_cpu.sh <path to orvelant> [seconds, default 10]
set -euo pipefail
exe=$1
seconds=${2:-10}
display=:$((500 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
home=$(mktemp -d)
trap 'kill $pid $xvfb 2>/dev/null; rm -rf "$home"' EXIT
export DISPLAY=$display NO_AT_BRIDGE=1 XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
"$exe" >/dev/null 2>&1 &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Orvelant$' >/dev/null
sleep 3 # let the load attempt settle
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "idle ${seconds}s: $(( (after - before) * 1000 / hz )) ms of CPU in the shell process"
