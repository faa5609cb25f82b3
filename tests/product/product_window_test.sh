#!/usr/bin/env bash
# The built product under a real X server: its window, its size and place, the two ways
# it ends with status 0 (Ctrl+W closing the only window, Ctrl+Q quitting), and what it
# says when there is no display.
#   product_window_test.sh <path to orvelant>
set -uo pipefail
exe=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Its own display, so nothing else on screen moves the window or steals focus.
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export WEBKIT_DISABLE_COMPOSITING_MODE=1
# No network here: the page fails to load, the window is what is under test.
home=$(mktemp -d)
export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config

start() {
    "$exe" "$@" >"$home/stdout" 2>"$home/stderr" &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Orvelant$' | head -n 1)
    [ -n "$window" ] || { fail "no window titled Orvelant"; kill $pid; return 1; }
}

# Waits for the program to end; sets `status`.
finish() {
    for _ in $(seq 150); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then kill -9 $pid; status=timeout; return; fi
    wait $pid
    status=$?
}

press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 0.3
    xdotool key --clearmodifiers "$1"
}

# 1. Title, inner size, placement centred on the work area (no panels under Xvfb).
#    Arguments are collected and ignored.
start --ignored-argument || exit 1
info=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
[ "$width" = 1280 ] || fail "width $width, expected 1280"
# The menu bar sits above the page inside the window, so the window is at least as tall.
[ "$height" -ge 800 ] || fail "height $height, expected at least 800"
[ "$x" = 320 ] || fail "x $x, expected 320"
[ "$y" = $(((1080 - height) / 2)) ] || [ "$y" = 140 ] || fail "y $y, expected centred"
press ctrl+w
finish
[ "$status" = 0 ] || fail "Ctrl+W ended with $status, expected 0"
[ ! -s "$home/stderr" ] || { echo "stderr after Ctrl+W:"; cat "$home/stderr"; }

# 2. Quit.
start || exit 1
press ctrl+q
finish
[ "$status" = 0 ] || fail "Ctrl+Q ended with $status, expected 0"

# 3. No display to open: the display is named and the status is that of a fatal error.
env -u WAYLAND_DISPLAY DISPLAY=:4999 "$exe" >"$home/stdout" 2>"$home/stderr"
status=$?
[ "$status" = 101 ] || fail "without a display the program ended with $status, expected 101"
expected="error while running application: cannot open the display (DISPLAY=:4999)"
[ "$(cat "$home/stderr")" = "$expected" ] || fail "without a display it said: $(cat "$home/stderr")"

checks=3
echo "$((checks - failures > 0 ? checks - failures : 0)) passed, $failures failed"
[ $failures = 0 ]
