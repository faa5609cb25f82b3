#!/usr/bin/env bash
# Packs the built tree into a .deb in a temporary folder and checks what a user's system
# gets: every file of the desktop layout, launcher entry and AppStream metadata that the
# desktop's own validators accept, icons of the sizes their folders claim, and
# dependencies that dpkg-shlibdeps computed from the executable.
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

finish
