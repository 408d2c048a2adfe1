#!/usr/bin/env bash
# Prints the Debian package mirror that this machine's own apt sources name
# (the archive that holds the machine's release, not its security or
# updates suites), for debootstrap. Fails when apt names none.
set -euo pipefail
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
targets=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null | sort -u)
mirror=$(awk -v release="$release" '$2 == release {print $1; exit}' <<<"$targets")
# A machine on another release, or with only suites of its own: the first
# archive that holds a plain release (no -security, -updates or -backports).
[ -n "$mirror" ] || mirror=$(awk '$2 !~ /-/ {print $1; exit}' <<<"$targets")
[ -n "$mirror" ] || { echo "no Debian mirror in the apt sources" >&2; exit 1; }
echo "${mirror%/}"
