#!/usr/bin/env bash
# Installs what building and running need, builds the programs, starts Kavrel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/build.sh programs
exec build/bin/kavrel "$@"
