#!/usr/bin/env bash
# Builds the Debian packages twice (scripts/build-package.sh), the first from
# the tree, the second from the first's source package, and checks that
# every package, the source package too, is the same byte for byte;
# diffoscope shows where two differ. The second build differs from the first
# as rebuilds elsewhere do: another, longer folder, a year and a day later
# (faketime), umask 002 instead of 022, a Japanese locale instead of
# C.UTF-8, another time zone and another number of parallel jobs. The file
# times come from debian/changelog (SOURCE_DATE_EPOCH, which
# dpkg-buildpackage sets from it).
# reprotest, run by hand in a copy of the source package, varies more
# (kernel, address layout, home, search path) and agrees:
#   reprotest --vary=-user_group,-domain_host,-fileordering \
#     -c 'DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -b -uc -us -Pnocheck' . '../*.deb' -- null
# (the other three need other users, namespaces or FUSE).
#   scripts/check-reproducible.sh OUT
# leaves the first build's packages in OUT/first (for scripts/check-package.sh)
# and the second's in OUT/second. DEB_BUILD_OPTIONS applies to the first
# build (by default it runs the fast suite); the second never runs tests.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: $0 OUT" >&2; exit 2; }
out=$(realpath -m "$1")
rm -rf "$out/first" "$out/second"
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A locale of its own, generated into a private folder.
mkdir -p "$work/locales"
localedef -i ja_JP -f UTF-8 "$work/locales/ja_JP.UTF-8" 2>/dev/null ||
  { echo "cannot generate ja_JP.UTF-8 (the locales package)" >&2; exit 1; }

jobs=$(nproc)
echo "== first build: umask 022, C.UTF-8, UTC, $jobs jobs"
(umask 022 && env LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC \
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$jobs" \
  scripts/build-package.sh "$out/first" >/dev/null) || { echo "first build FAILED" >&2; exit 1; }

later="$work/a/much/longer/folder/for/the/second/build"
mkdir -p "$later"
second_jobs=$((jobs + 1))
echo "== second build: umask 002, ja_JP.UTF-8, Asia/Tokyo, $second_jobs jobs, +1 year 1 day, in $later"
(umask 002 && env LOCPATH="$work/locales" LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 TZ=Asia/Tokyo \
  TMPDIR="$later" DEB_BUILD_OPTIONS="nocheck parallel=$second_jobs" \
  faketime -f '+366d' scripts/build-package.sh --from "$out/first/kavrel_"*.dsc "$out/second" \
  >/dev/null) ||
  { echo "second build FAILED" >&2; exit 1; }

status=0
count=0
for file in "$out/first"/*.deb "$out/first"/*.ddeb "$out/first"/*.dsc "$out/first"/*.tar.xz; do
  [ -e "$file" ] || continue
  name=$(basename "$file")
  other="$out/second/$name"
  count=$((count + 1))
  if [ ! -e "$other" ]; then
    echo "$name: not made by the second build"; status=1
  elif cmp -s "$file" "$other"; then
    echo "$name: identical ($(sha256sum <"$file" | cut -c1-16))"
  else
    echo "$name: DIFFERS"
    diffoscope --text - "$file" "$other" | head -n 200 || true
    status=1
  fi
done
[ "$count" -ge 4 ] || { echo "the first build made $count packages, not the source, kavrel and kavrel-dbgsym"; status=1; }
[ "$status" -eq 0 ] && echo "reproducible: both builds made the same $count files"
exit "$status"
