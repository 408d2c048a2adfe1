#!/usr/bin/env bash
# Builds the Debian package from this build tree and checks what it holds:
# the two programs, the desktop entry, both icon sizes and the AppStream
# metadata (which must validate), and the dependencies on Qt and the font.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$out"/kavrel_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no kavrel_*.deb was made"

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/kavrel ./usr/bin/kavrel-calc ./usr/libexec/kavrel/kavrel-picture \
            ./usr/share/applications/kavrel.desktop \
            ./usr/share/icons/hicolor/32x32/apps/kavrel.png \
            ./usr/share/icons/hicolor/128x128/apps/kavrel.png \
            ./usr/share/metainfo/org.kavrel.Kavrel.metainfo.xml; do
  grep -qx -- "$path" <<<"$files" || fail "package lacks $path"
done

depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 fonts-unifont; do
  grep -q "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done

# The desktop entry takes no file argument: the program has no options.
dpkg-deb -x "$deb" "$out/root"
entry="$out/root/usr/share/applications/kavrel.desktop"
grep -qx 'Exec=kavrel' "$entry" || fail "Exec line: $(grep Exec "$entry")"
grep -q '^Categories=.*Finance' "$entry" || fail "no Finance category"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$out/root/usr/share/metainfo/org.kavrel.Kavrel.metainfo.xml" ||
  fail "AppStream metadata does not validate"
[ "$(identify -format '%wx%h' "$out/root/usr/share/icons/hicolor/128x128/apps/kavrel.png")" = 128x128 ] ||
  fail "large icon is not 128 x 128"
echo "package ok: $(basename "$deb")"
