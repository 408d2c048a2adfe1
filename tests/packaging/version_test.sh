#!/usr/bin/env bash
# The project's version (CMake's project()) is the one definition: the
# latest entry of debian/changelog and the latest AppStream release name the
# same version, and both name the same day.
# Usage: version_test.sh VERSION SOURCE_DIR
set -euo pipefail
version="$1"
source="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

changelog="$source/debian/changelog"
metainfo="$source/packaging/org.kavrel.Kavrel.metainfo.xml"
changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "debian/changelog's latest version is $changelog_version, the project's $version"
changelog_day=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)

# The first release listed is the latest, as AppStream orders them.
release=$(grep -o -m 1 '<release [^>]*>' "$metainfo") || fail "the AppStream file lists no release"
release_version=$(sed -n 's/.* version="\([^"]*\)".*/\1/p' <<<"$release")
release_day=$(sed -n 's/.* date="\([^"]*\)".*/\1/p' <<<"$release")
[ "$release_version" = "$version" ] ||
  fail "the latest AppStream release is $release_version, the project's $version"
[ "$release_day" = "$changelog_day" ] ||
  fail "the AppStream release is dated $release_day, debian/changelog $changelog_day"
echo "version $version in CMake, debian/changelog and AppStream, released $release_day"
