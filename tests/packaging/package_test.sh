#!/usr/bin/env bash
# Checks the Debian packages made from debian/ as Debian and a desktop would:
# lintian --pedantic on the source and binary packages without a tag that is
# not overridden with a reason; kavrel-dbgsym holding the debug file of each
# program by its build id; the programs, the desktop entry (opening a file
# with %f, naming the case file's type), the AppStream metadata (validated),
# the MIME type (the installed database knows *.tax as a case file by its
# name alone), the manual pages in English and Japanese (rendered by man
# without a warning), the icons at every size (drawn for 16, 24 and 48
# pixels, the others whole multiples of the 32 x 32 icon) and the scalable
# one, the copyright file and the changelog; the dependencies on Qt (each
# once), its platform plugins and translations and the fonts, and the
# recommended Wayland plugin.
# Usage: package_test.sh SOURCE_DIR [PACKAGE_DIR]
# PACKAGE_DIR holds what scripts/build-package.sh made; without it the
# packages are built here first (without their tests).
set -euo pipefail
source="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

packages=${2:-}
if [ -z "$packages" ]; then
  packages="$out/packages"
  DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
    "$source/scripts/build-package.sh" "$packages" >"$out/build.log" 2>&1 ||
    { cat "$out/build.log" >&2; fail "the package does not build"; }
fi
deb=$(ls "$packages"/kavrel_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no kavrel_*.deb in $packages"
dbgsym=$(ls "$packages"/kavrel-dbgsym_*.*deb 2>/dev/null | head -n 1)
[ -n "$dbgsym" ] || fail "no kavrel-dbgsym package in $packages"
changes=$(ls "$packages"/kavrel_*.changes 2>/dev/null | head -n 1)
[ -n "$changes" ] || fail "no .changes file in $packages"

# The source and binary packages as Debian's checker sees them: no tag at
# all, but those overridden with their reasons in debian/.
lintian --pedantic -I --fail-on error,warning,pedantic "$changes" >"$out/lintian.log" 2>&1 ||
  { cat "$out/lintian.log" >&2; fail "lintian"; }
# But one: debian/control's Standards-Version is the policy that Debian 12's
# lintian knows. A later lintian calls it out of date (an info tag), and no
# value is right for both releases (a newer one is a warning on Debian 12),
# nor can an override silence it without being unused on Debian 12.
grep -E '^[EWIPX]: ' "$out/lintian.log" |
  grep -v '^I: kavrel source: out-of-date-standards-version ' &&
  fail "lintian reports tags that are not overridden"

sizes="16 24 32 48 64 128 256"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
wanted="./usr/bin/kavrel ./usr/bin/kavrel-calc ./usr/libexec/kavrel/kavrel-picture
        ./usr/share/applications/kavrel.desktop
        ./usr/share/metainfo/org.kavrel.Kavrel.metainfo.xml ./usr/share/mime/packages/kavrel.xml
        ./usr/share/man/man1/kavrel.1.gz ./usr/share/man/man1/kavrel-calc.1.gz
        ./usr/share/man/ja/man1/kavrel.1.gz ./usr/share/man/ja/man1/kavrel-calc.1.gz
        ./usr/share/locale/ja/LC_MESSAGES/kavrel.mo
        ./usr/share/doc/kavrel/copyright ./usr/share/doc/kavrel/changelog.gz
        ./usr/share/icons/hicolor/scalable/apps/kavrel.svg"
for size in $sizes; do wanted="$wanted ./usr/share/icons/hicolor/${size}x$size/apps/kavrel.png"; done
for path in $wanted; do
  grep -qx -- "$path" <<<"$files" || fail "package lacks $path"
done

depends=$(dpkg-deb -f "$deb" Depends)
# Debian 13 names some libraries anew for the 64-bit time_t (libqt6core6t64).
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 fonts-unifont fonts-dejavu-core \
  qt6-qpa-plugins qt6-translations-l10n; do
  [ "$(tr ',' '\n' <<<"$depends" | grep -cE "^ *$dependency(t64)?( |$)")" = 1 ] ||
    fail "Depends does not name $dependency once: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] ||
  fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -q '@localhost' <<<"$maintainer" && fail "Maintainer: $maintainer"

dpkg-deb -x "$deb" "$out/root"
# Each program's debug file, found as gdb finds it: by its build id.
dpkg-deb -x "$dbgsym" "$out/debug"
for program in usr/bin/kavrel usr/bin/kavrel-calc usr/libexec/kavrel/kavrel-picture; do
  id=$(readelf -n "$out/root/$program" | awk '/Build ID:/ {print $3}')
  [ -n "$id" ] || fail "$program has no build id"
  debug="$out/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
  [ -f "$debug" ] || fail "kavrel-dbgsym has no debug file for $program ($id)"
  [ "$(readelf -n "$debug" 2>/dev/null | awk '/Build ID:/ {print $3}')" = "$id" ] ||
    fail "the debug file of $program has another build id"
  readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "the debug file of $program has no debug info"
done
share="$out/root/usr/share"
version=$(dpkg-deb -f "$deb" Version)
zcat "$share/doc/kavrel/changelog.gz" >"$out/changelog"
[ "$(dpkg-parsechangelog -l "$out/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's last version is not $version"

# The desktop entry opens a file and names its type.
entry="$share/applications/kavrel.desktop"
grep -qx 'Exec=kavrel %f' "$entry" || fail "Exec line: $(grep Exec "$entry")"
grep -qx 'MimeType=application/x-kavrel-case;' "$entry" || fail "MimeType line"
grep -q '^Categories=.*Finance' "$entry" || fail "no Finance category"
grep -q '^Comment=.*1992 and 1993' "$entry" || fail "the Comment does not name the schedule"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$share/metainfo/org.kavrel.Kavrel.metainfo.xml" ||
  fail "AppStream metadata does not validate"

# The MIME type from the installed database, before the system's: a case
# file by its name in any case, nothing by its content alone.
mkdir -p "$out/data/mime/packages" "$out/cases"
cp "$share/mime/packages/kavrel.xml" "$out/data/mime/packages/"
XDG_DATA_DIRS="$out/data:/usr/share" update-mime-database "$out/data/mime" || fail "update-mime-database"
printf '1\n2\n100000\n' >"$out/cases/case1.tax"
cp "$out/cases/case1.tax" "$out/cases/OLD.TAX"
cp "$out/cases/case1.tax" "$out/cases/case1.txt"
filetype() { XDG_DATA_DIRS="$out/data:/usr/share" xdg-mime query filetype "$1"; }
for name in case1.tax OLD.TAX; do
  [ "$(filetype "$out/cases/$name")" = application/x-kavrel-case ] ||
    fail "$name is $(filetype "$out/cases/$name")"
done
[ "$(filetype "$out/cases/case1.txt")" = text/plain ] ||
  fail "a case's bytes under another name are $(filetype "$out/cases/case1.txt")"

# The manual pages render without a warning and say what is computed.
for page in kavrel kavrel-calc; do
  MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man1/$page.1.gz" >"$out/$page.txt" \
    2>"$out/$page.err" || fail "man $page"
  [ ! -s "$out/$page.err" ] || { cat "$out/$page.err" >&2; fail "man warns about $page(1)"; }
  text=$(tr -s ' \n' '  ' <"$out/$page.txt")
  grep -q "NAME $page - [^.]*deaths in 1992 and 1993[^.]* SYNOPSIS" <<<"$text" ||
    fail "$page(1) has no NAME line naming the schedule"
  grep -q 'thousands of yen' <<<"$text" || fail "$page(1) names no unit"
  MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/ja/man1/$page.1.gz" >"$out/$page.ja.txt" \
    2>"$out/$page.ja.err" || fail "man ja/$page"
  [ ! -s "$out/$page.ja.err" ] || { cat "$out/$page.ja.err" >&2; fail "man warns about ja/$page(1)"; }
  grep -q '千円単位' "$out/$page.ja.txt" || fail "ja/$page(1) names no unit"
done

# The icons: 16, 24 and 48 pixels as drawn for their size, 32 the program's
# own icon, the larger sizes whole multiples of it, pixel for pixel; at every
# size the frame closed and the parts of the drawing apart. The scalable one
# draws the program's icon at 32 pixels and is crisp at 256.
icon="$source/app/resources/icon_1.png"
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
pngs=()
for size in $sizes; do
  png="$share/icons/hicolor/${size}x$size/apps/kavrel.png"
  pngs+=("$png")
  [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || fail "the $size px icon's size"
  case $size in
    16 | 24 | 48) drawn="$source/packaging/icons/kavrel-$size.xpm" ;;
    *) drawn="$out/expected.png"
       convert "$icon" -filter point -resize "${size}x$size" "$drawn" ;;
  esac
  same_pixels "$png" "$drawn" || fail "the $size px icon is not $(basename "$drawn")'s pixels"
done
python3 "$source/tests/packaging/icon_shapes.py" "${pngs[@]}" || fail "an icon's drawing runs together"
svg="$share/icons/hicolor/scalable/apps/kavrel.svg"
grep -q '<path' "$svg" || fail "the scalable icon is no drawing"
rsvg-convert -w 32 -h 32 "$svg" -o "$out/svg32.png" || fail "the scalable icon does not render"
same_pixels "$out/svg32.png" "$icon" || fail "the scalable icon at 32 px is not the icon"
rsvg-convert -w 256 -h 256 "$svg" -o "$out/svg256.png"
same_pixels "$out/svg256.png" "$share/icons/hicolor/256x256/apps/kavrel.png" ||
  fail "the scalable icon at 256 px is not crisp"
echo "package ok: $(basename "$deb")"
