#!/usr/bin/env bash
# The four manual pages, kavrel(1) and kavrel-calc(1) in English and in
# Japanese, as man renders them: in the C.UTF-8 locale and in a real
# ja_JP.UTF-8 locale (built here by localedef), at 80 and at 60 columns,
# without a single warning of man or groff; every line of a Japanese page
# within its width (groff breaks Japanese only at the pages' \: marks), and
# every break point of their sources marked; and every option that a
# program's --help names documented in both of its pages.
# Usage: man_test.sh MAN_DIR BIN_DIR SOURCE_DIR
#   (the build's packaging/man and bin, and the source tree)
set -euo pipefail
man_dir="$1"
bin_dir="$2"
source_dir="$3"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$out/locales"
locales=("C.UTF-8")
if localedef -i ja_JP -f UTF-8 "$out/locales/ja_JP.UTF-8" 2>"$out/localedef.log" ||
  [ -d "$out/locales/ja_JP.UTF-8" ]; then
  locales+=("ja_JP.UTF-8")
else
  cat "$out/localedef.log" >&2
  fail "cannot build the ja_JP.UTF-8 locale (Debian's locales package)"
fi

# Lines of FILE wider than WIDTH columns (a wide character takes two).
too_wide() {
  python3 - "$1" "$2" <<'PY'
import sys, unicodedata
width = int(sys.argv[2])
for number, line in enumerate(open(sys.argv[1], encoding="utf-8"), 1):
    line = line.rstrip("\n")
    columns = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)
    if columns > width:
        print(f"{number}: {columns} columns: {line}")
PY
}

for page in kavrel kavrel-calc ja/kavrel ja/kavrel-calc; do
  file="$man_dir/$page.1"
  [ -f "$file" ] || fail "no page $file"
  for locale in "${locales[@]}"; do
    for width in 80 60; do
      name="$out/$(tr / - <<<"$page").$locale.$width"
      env -i PATH="$PATH" LOCPATH="$out/locales" LC_ALL="$locale" MANWIDTH="$width" \
        MAN_KEEP_FORMATTING= man --warnings -l "$file" >"$name.txt" 2>"$name.err" ||
        fail "man $page ($locale, $width columns): $(cat "$name.err")"
      [ ! -s "$name.err" ] ||
        { cat "$name.err" >&2; fail "man warns about $page(1) ($locale, $width columns)"; }
      [ -s "$name.txt" ] || fail "$page(1) renders empty"
      if [ "${page#ja/}" != "$page" ]; then
        wide=$(too_wide "$name.txt" "$width")
        [ -z "$wide" ] || fail "$page(1) runs past $width columns ($locale):
$wide"
      fi
    done
  done
done

# Every break point of the Japanese sources marked.
for source in "$source_dir"/packaging/man/ja/*.1.in; do
  python3 "$source_dir/scripts/man-break-points.py" <"$source" | cmp -s - "$source" ||
    fail "$source lacks break points (scripts/man-break-points.py marks them)"
done

# Each option of a program's --help in both of its pages.
for program in kavrel kavrel-calc; do
  options=$("$bin_dir/$program" --help | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' |
    sed 's/^[ ,]*//' | sort -u)
  [ -n "$options" ] || fail "$program --help names no option"
  for page in "$program" "ja/$program"; do
    text="$out/$(tr / - <<<"$page").C.UTF-8.80.txt"
    for option in $options; do
      grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$text" ||
        fail "$page(1) does not document $option"
    done
  done
done
echo "manual pages ok"
