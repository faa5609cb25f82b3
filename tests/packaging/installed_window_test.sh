#!/usr/bin/env bash
# The installed executable, started from a staged install tree (DESTDIR) under an X
# server of its own: its window's WM_CLASS is what the installed launcher entry names as
# StartupWMClass (so desktops group the window under the launcher's icon), and the window
# carries a 32 x 32 icon that is not blank.
#   installed_window_test.sh <build folder> <identifier>
set -uo pipefail
build=$1 identifier=$2
. "$(dirname "$0")/checks.sh"

work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

DESTDIR=$work/stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; give_up "the build installs into a staged tree"; }
desktop_entry=$work/stage/usr/share/applications/$identifier.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
check "the launcher entry names a window class" '[ -n "$wm_class" ]'

export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
# No network here: the page fails to load; the window is what is under test.
"$work/stage/usr/bin/orvelant" >"$work/stdout" 2>"$work/stderr" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Orvelant$' | head -n 1)
[ -n "$window" ] || { cat "$work/stderr"; give_up "the installed executable shows a window titled Orvelant"; }

check "WM_CLASS is (\"$wm_class\", \"$wm_class\")" \
    '[ "$(xprop -id "$window" WM_CLASS)" = "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ]'
# _NET_WM_ICON as numbers: width, height, then one ARGB value a pixel.
icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //' | tr -d ' ' | tr ',' '\n')
check "the window carries a 32 x 32 icon" \
    '[ "$(sed -n 1p <<<"$icon") $(sed -n 2p <<<"$icon") $(wc -l <<<"$icon")" = "32 32 1026" ]'
check "the icon is not blank: some pixels are opaque" \
    '[ "$(tail -n +3 <<<"$icon" | awk "\$1 >= 4278190080" | wc -l)" -gt 100 ]'

finish
