#!/usr/bin/env bash
# The built product under a real X server and window manager: its window, its size and
# place, the two ways it ends with status 0 (Ctrl+W closing the only window, Ctrl+Q
# quitting), a second launch handing over to the first, and what it says when there is
# no display.
#   product_window_test.sh <path to orvelant>
set -uo pipefail
exe=$1
# Its own session bus, where the shell is the only one of its name.
if [ -z "${PRODUCT_TEST_OWN_BUS:-}" ]; then
    PRODUCT_TEST_OWN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Its own display and window manager, so nothing else on screen moves the window or
# steals focus, and activation means what it means on a desktop.
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=
trap 'kill $xvfb 2>/dev/null; [ -n "$wm" ] && kill $wm 2>/dev/null' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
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

# 1. Title, inner size, the whole frame (decorations included) centred on the work area
#    (no panels here). Arguments are collected and ignored.
start --ignored-argument || exit 1
for _ in $(seq 50); do xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = && break; sleep 0.1; done
sleep 0.5
info=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
[ -n "$extents" ] || { fail "the window manager framed no window"; extents="0 0 0 0"; }
read -r left right top bottom <<<"$extents"
[ "$width" = 1280 ] || fail "width $width, expected 1280"
# The menu bar sits above the page inside the window, so the window is at least as tall.
[ "$height" -ge 800 ] || fail "height $height, expected at least 800"
frame_width=$((left + width + right)) frame_height=$((top + height + bottom))
[ "$((x - left))" = $(((1920 - frame_width) / 2)) ] || fail "frame x $((x - left)), expected $(((1920 - frame_width) / 2))"
[ "$((y - top))" = $(((1080 - frame_height) / 2)) ] || fail "frame y $((y - top)), expected $(((1080 - frame_height) / 2))"

# 2. A second launch in the same session hands over and ends with 0: the first window
#    comes back to the front and takes the focus, with the second launch's startup id;
#    no second window appears.
xdotool windowminimize --sync "$window"
token="orvelant-second-launch-$$"
DESKTOP_STARTUP_ID=$token timeout 30 "$exe" >"$home/second.stdout" 2>"$home/second.stderr"
status=$?
[ "$status" = 0 ] || fail "the second launch ended with $status, expected 0"
kill -0 $pid 2>/dev/null || fail "the first shell ended when the second was launched"
for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] || fail "the first window is not active after the second launch"
xprop -id "$window" _NET_STARTUP_ID | grep -q "\"$token\"" || fail "the second launch's startup id did not reach the window"
windows=$(xdotool search --onlyvisible --name '^Orvelant$' | wc -l)
[ "$windows" = 1 ] || fail "$windows windows titled Orvelant after the second launch, expected 1"
[ ! -s "$home/second.stderr" ] || { echo "stderr of the second launch:"; cat "$home/second.stderr"; }

# 3. Without a session bus a launch runs by itself, as the first one does.
env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$home/no-bus" "$exe" >/dev/null 2>&1 &
alone=$!
for _ in $(seq 150); do [ "$(xdotool search --onlyvisible --name '^Orvelant$' | wc -l)" = 2 ] && break; sleep 0.2; done
[ "$(xdotool search --onlyvisible --name '^Orvelant$' | wc -l)" = 2 ] || fail "without a session bus the launch showed no window of its own"
kill $alone 2>/dev/null
wait $alone 2>/dev/null
window=$(xdotool search --onlyvisible --pid $pid --name '^Orvelant$' | head -n 1)

press ctrl+w
finish
[ "$status" = 0 ] || fail "Ctrl+W ended with $status, expected 0"
[ ! -s "$home/stderr" ] || { echo "stderr after Ctrl+W:"; cat "$home/stderr"; }

# 4. Quit.
start || exit 1
press ctrl+q
finish
[ "$status" = 0 ] || fail "Ctrl+Q ended with $status, expected 0"

# 5. No display to open: the display is named and the status is that of a fatal error.
env -u WAYLAND_DISPLAY DISPLAY=:4999 "$exe" >"$home/stdout" 2>"$home/stderr"
status=$?
[ "$status" = 101 ] || fail "without a display the program ended with $status, expected 101"
expected="error while running application: cannot open the display (DISPLAY=:4999)"
[ "$(cat "$home/stderr")" = "$expected" ] || fail "without a display it said: $(cat "$home/stderr")"

checks=5
echo "$((checks - failures > 0 ? checks - failures : 0)) passed, $failures failed"
[ $failures = 0 ]
