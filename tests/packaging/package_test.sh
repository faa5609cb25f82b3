#!/usr/bin/env bash
# Packs the built tree into a .deb in a temporary folder and checks what a user's system
# gets: every file of the desktop layout, launcher entry and AppStream metadata that the
# desktop's own validators accept, icons of the sizes their folders claim, dependencies
# that dpkg-shlibdeps computed from the executable, what Debian asks of every package
# (lintian --pedantic with not one tag, the copyright of what is compiled in, a changelog
# of this version, a manual page, an executable hardened as Debian builds are), and the
# two arguments the executable answers without a display.
#   package_test.sh <build folder> <identifier> <version> <icon sizes...>
set -uo pipefail
build=$1 identifier=$2 version=$3
shift 3
sizes=("$@")
. "$(dirname "$0")/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack --config CPackConfig.cmake -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; give_up "cpack makes the package"; }
deb=$work/out/orvelant_${version}_amd64.deb
[ -f "$deb" ] || give_up "cpack makes $deb; it made: $(ls "$work/out")"

expected=(
    ./usr/bin/orvelant
    "./usr/share/applications/$identifier.desktop"
    "./usr/share/metainfo/$identifier.metainfo.xml"
    "./usr/share/icons/hicolor/scalable/apps/$identifier.svg"
    ./usr/share/man/man1/orvelant.1.gz
    ./usr/share/doc/orvelant/copyright
    ./usr/share/doc/orvelant/changelog.gz
)
for size in "${sizes[@]}"; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$identifier.png"); done
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for file in "${expected[@]}"; do
    check "the package lists $file" 'grep -qxF "$file" "$work/contents"'
done
check "the executable is installed executable" \
    'dpkg-deb -c "$deb" | grep -E " \./usr/bin/orvelant$" | grep -q "^-rwxr-xr-x"'

dpkg-deb -x "$deb" "$work/root"
check "desktop-file-validate accepts the launcher entry" \
    'desktop-file-validate "$work/root/usr/share/applications/$identifier.desktop"'
check "appstreamcli accepts the metadata" \
    'appstreamcli validate --no-net "$work/root/usr/share/metainfo/$identifier.metainfo.xml" >"$work/appstream.log" || { cat "$work/appstream.log"; false; }'
check "the launcher entry names the icon and the window class by the identifier" \
    'grep -qx "Icon=$identifier" "$work/root/usr/share/applications/$identifier.desktop" &&
     grep -qx "StartupWMClass=$identifier" "$work/root/usr/share/applications/$identifier.desktop"'
check "the metadata carries the release $version" \
    'grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/$identifier.metainfo.xml"'
for size in "${sizes[@]}"; do
    png=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$identifier.png
    check "the ${size} px icon is a ${size} x ${size} PNG" 'file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA"'
done
check "the scalable icon is the SVG drawing" 'file -b "$work/root/usr/share/icons/hicolor/scalable/apps/$identifier.svg" | grep -q "SVG"'
check "the executable is stripped" 'file -b "$work/root/usr/bin/orvelant" | grep -q ", stripped"'
check "the packaged executable's bundle marker names the .deb" \
    '[ "$(grep -aoc "__ORVELANT_BUNDLE__deb" "$work/root/usr/bin/orvelant")" = 1 ] &&
     ! grep -aq "__ORVELANT_BUNDLE__unknown" "$work/root/usr/bin/orvelant"'
check "the build's own executable still says unknown" 'grep -aq "__ORVELANT_BUNDLE__unknown" "$build/src/startup/orvelant"'

check "the package is orvelant $version for amd64" \
    '[ "$(dpkg-deb -f "$deb" Package Version Architecture)" = "$(printf "Package: orvelant\nVersion: %s\nArchitecture: amd64" "$version")" ]'
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB; package: $(stat -c %s "$deb") bytes"
# Versioned entries are what dpkg-shlibdeps writes from the libraries' symbol files.
for library in libwebkit2gtk-4.1-0 libgtk-3-0 libc6 libbrotli1; do
    check "the computed dependencies include $library" 'grep -qE "(^|, )$library \(>= [^)]+\)" <<<"$depends"'
done

# Every tag lintian knows, pedantic and informational ones included, fails the package;
# a tag that cannot be fixed is overridden in the package with its reason, and then
# lintian does not print it.
lintian --pedantic --info --display-experimental --fail-on error,warning,info,pedantic "$deb" >"$work/lintian.log" 2>&1
status=$?
check "lintian --pedantic finds nothing" '[ $status = 0 ] && ! grep -qE "^[EWIPX]: " "$work/lintian.log" || { cat "$work/lintian.log"; false; }'

# What is compiled into the executable and under which licence, one paragraph each.
copyright=$work/root/usr/share/doc/orvelant/copyright
# The licence of the paragraph whose Files: line is exactly "Files: $1".
licence_of() {
    awk -v files="Files: $1" 'BEGIN { RS = "" } { n = split($0, line, "\n")
        if (line[1] == files) for (i = 2; i <= n; i++) if (line[i] ~ /^License: /) print substr(line[i], 10) }' "$copyright"
}
# Whether a stand-alone paragraph gives the text of licence $1.
has_licence_text() {
    awk -v head="License: $1" 'BEGIN { RS = "" } { split($0, line, "\n"); if (line[1] == head && NF > 10) found = 1 }
        END { exit !found }' "$copyright"
}
components=(
    "*|Orvelant-proprietary"
    "nlohmann/*|Expat"
    "boost/*|BSL-1.0"
    "brotli/*|Expat"
    "simdjson.h|Apache-2.0"
    "public/workbox-*.js public/sw.js|Expat"
    "public/fonts/NotoSansGeorgian-Regular.ttf|OFL-1.1"
)
for component in "${components[@]}"; do
    files=${component%%|*} license=${component#*|}
    check "the copyright gives $files the licence $license, and its text" \
        '[ "$(licence_of "$files")" = "$license" ] && has_licence_text "$license"'
done
check "the copyright is in the machine-readable format" \
    'head -n 1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"'
check "the changelog's latest entry is $version" \
    '[ "$(zcat "$work/root/usr/share/doc/orvelant/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version" ]'
check "the manual page says how to remove the user's data" \
    'man -l "$work/root/usr/share/man/man1/orvelant.1.gz" 2>/dev/null | grep -q "rm -r .*/$identifier"'

# Hardened as dpkg-buildflags hardens: relocations read-only after start, fortified libc
# calls (__stack_chk_fail is the stack protector's, not a fortified call), and no
# compiler notes left. grep reads all of readelf's output: an early exit would fail the
# pipe.
executable=$work/root/usr/bin/orvelant
check "the executable is linked with -z relro" 'readelf -lW "$executable" | grep GNU_RELRO >/dev/null'
if [ "${ORVELANT_HARDENED_BUILD:-1}" = 1 ]; then
    check "the executable is linked with -z now" 'readelf -dW "$executable" | grep -E "\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW" >/dev/null'
    check "the executable calls fortified libc functions" \
        'readelf -sW --dyn-syms "$executable" | grep -v __stack_chk_fail | grep -E " __[a-z]+_chk@" >/dev/null'
else
    echo "not checked: immediate binding and fortified calls (a sanitizer or Debug build is not hardened)"
fi
check "the executable has no .comment section" '! readelf -SW "$executable" | grep -F " .comment " >/dev/null'

# The executable answers --help and --version before opening a display; any other
# argument is ignored, so without a display it tries to open one and fails.
# arguments | exit status | first line of standard output (a pattern)
answers=(
    "--version|0|Orvelant $version"
    "--help|0|Usage: orvelant .*"
    "--automation --version|0|Orvelant $version"
    "--automation|101|"
)
for answer in "${answers[@]}"; do
    IFS='|' read -r arguments expected_status expected_line <<<"$answer"
    # shellcheck disable=SC2086
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
        timeout 20 "$executable" $arguments 2>/dev/null)
    status=$?
    check "orvelant $arguments without a display exits with $expected_status" '[ $status = "$expected_status" ]'
    check "orvelant $arguments without a display prints \"$expected_line\"" '[[ "$(head -n 1 <<<"$output")" =~ ^${expected_line}$ ]]'
done

finish
