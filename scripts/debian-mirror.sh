#!/usr/bin/env bash
# Prints the Debian package mirror that this machine's own apt sources name
# (the archive that holds the machine's release, not its security or
# updates suites), for debootstrap. Reads what apt would fetch (nothing is
# fetched), so it works before the first apt-get update and for both forms
# of sources. Fails when apt names none.
set -euo pipefail
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
# Each source's release file: 'MIRROR/dists/SUITE/InRelease' ...
suites=$(apt-get --print-uris update 2>/dev/null |
  sed -n "s|^'\([^']*\)/dists/\([^/']*\)/InRelease'.*|\1 \2|p" | sort -u)
mirror=$(awk -v release="$release" '$2 == release {print $1; exit}' <<<"$suites")
# A machine on another release, or with only suites of its own: the first
# archive that holds a plain release (no -security, -updates or -backports).
[ -n "$mirror" ] || mirror=$(awk '$2 !~ /-/ {print $1; exit}' <<<"$suites")
[ -n "$mirror" ] || { echo "no Debian mirror in the apt sources" >&2; exit 1; }
echo "${mirror%/}"
