#!/usr/bin/env bash
# Builds the Debian source and binary packages (kavrel, kavrel-dbgsym) from
# debian/ with dpkg-buildpackage in a fresh folder, and leaves the .dsc,
# .tar.xz, .deb, .buildinfo and .changes files and the build's log in OUT.
#   scripts/build-package.sh OUT [dpkg-buildpackage options...]
#       from a copy of the tree's files (tracked and untracked, without what
#       .gitignore names), with the modes that git knows
#   scripts/build-package.sh --from DSC OUT [dpkg-buildpackage options...]
#       from a source package, as Debian rebuilds one
# DEB_BUILD_OPTIONS passes through (nocheck skips the tests and their build
# dependencies; by default the fast suite runs in the package's build).
# Needs the Build-Depends of debian/control (scripts/install-deps.sh ci
# installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
dsc=""
if [ "${1:-}" = --from ]; then
  dsc=$(realpath "${2:?--from needs a .dsc}")
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [--from DSC] OUT [dpkg-buildpackage options...]" >&2; exit 2; }
out=$(realpath -m "$1")
shift
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ -n "$dsc" ]; then
  dpkg-source -x "$dsc" "$work/kavrel" 2>&1 >/dev/null | { grep -v "extracting unsigned source" >&2 || true; }
else
  mkdir "$work/kavrel"
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$work/kavrel"
fi
# Whatever the umask of the checkout or of this copy: folders 755, files
# 755 or 644 as git keeps them. The source package holds these modes.
find "$work/kavrel" -type d -exec chmod 755 {} +
find "$work/kavrel" -type f -perm /111 -exec chmod 755 {} +
find "$work/kavrel" -type f ! -perm /111 -exec chmod 644 {} +
jobs=$(nproc)
case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$jobs" ;;
esac
export DEB_BUILD_OPTIONS
# Without the tests their build dependencies are not needed either.
profiles=()
case " ${DEB_BUILD_OPTIONS} " in *" nocheck "*) profiles=(-Pnocheck) ;; esac
(cd "$work/kavrel" && dpkg-buildpackage -us -uc "${profiles[@]}" "$@") >"$work/build.log" 2>&1 ||
  { tail -n 100 "$work/build.log"; echo "dpkg-buildpackage failed" >&2; exit 1; }
find "$work" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.ddeb' -o -name '*.dsc' \
  -o -name '*.tar.*' -o -name '*.buildinfo' -o -name '*.changes' \) -exec cp {} "$out/" \;
cp "$work/build.log" "$out/build.log"
