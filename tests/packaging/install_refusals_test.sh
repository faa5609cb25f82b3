#!/usr/bin/env bash
# Installs and builds that cannot be done stop with a message naming the cause and leave
# nothing behind: an install prefix without write permission, a prefix below a file, and
# the icon rasterizer without gdk-pixbuf's SVG loader.
#   install_refusals_test.sh <build folder> <rasterize_icon> <icon.svg>
set -uo pipefail
build=$1 rasterizer=$2 drawing=$3
. "$(dirname "$0")/checks.sh"

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"

# Permissions bind only others than root; as root the install runs as nobody.
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
mkdir "$work/locked" "$work/partial" "$work/partial/share"
chmod 555 "$work/locked" "$work/partial/share"
# The prefix itself is writable, one folder below it is not: the case where copying file
# after file would leave the executable installed without its launcher entry.
[ "$(id -u)" = 0 ] && chown nobody "$work/partial"
touch "$work/a-file"

# Prefix and the message naming the cause.
cases=(
    "$work/locked|no write permission for $work/locked"
    "$work/locked/usr|no write permission for $work/locked"
    "$work/partial|no write permission for $work/partial/share"
    "$work/a-file/usr|$work/a-file is not a folder"
)
for case in "${cases[@]}"; do
    prefix=${case%%|*} message=${case#*|}
    "${as_user[@]}" cmake --install "$build" --prefix "$prefix" >"$work/out" 2>&1
    status=$?
    check "installing into $prefix fails" '[ $status != 0 ]'
    # CMake wraps long messages: compare with the lines joined.
    check "installing into $prefix says: $message" \
        'tr -s "\n " "  " <"$work/out" | grep -qF "cannot install into $prefix: $message" || { cat "$work/out"; false; }'
    check "installing into $prefix leaves nothing" '[ -z "$(find "$work" -mindepth 1 -not -path "$work/out" -newer "$work/a-file")" ]'
done

# An empty loader cache: gdk-pixbuf then knows no SVG loader, as without librsvg2-common.
: >"$work/no-loaders.cache"
GDK_PIXBUF_MODULE_FILE=$work/no-loaders.cache "$rasterizer" --png 32 "$drawing" "$work/icon.png" >"$work/out" 2>&1
status=$?
check "rasterizing without an SVG loader fails" '[ $status != 0 ]'
check "rasterizing without an SVG loader names librsvg2-common" 'grep -q "no SVG loader.*librsvg2-common" "$work/out" || { cat "$work/out"; false; }'
check "rasterizing without an SVG loader writes nothing" '[ -z "$(ls "$work" | grep "^icon.png")" ]'
# The same tool with its loader does write the icon: the failure above is the loader's.
"$rasterizer" --png 32 "$drawing" "$work/icon.png" >"$work/out" 2>&1
check "rasterizing with the SVG loader writes a 32 x 32 PNG" 'file -b "$work/icon.png" | grep -q "^PNG image data, 32 x 32"'

finish
