#!/usr/bin/env bash
# Checks that every C++ source and header of the repository is formatted by
# .clang-format (Debian 12's clang-format 14), listing the files that are
# not, and that shellcheck finds no warning in any tracked shell script (a
# *.sh file, or one whose first line names a shell; .shellcheckrc says bash).
# scripts/check-format.sh --fix formats the C++ files in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not formatted by .clang-format (scripts/check-format.sh --fix):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "format: ${#files[@]} files ok"

mapfile -t scripts < <({
  git ls-files '*.sh'
  git ls-files -z | xargs -0 awk 'FNR == 1 && /^#!.*(sh|bash)( |$)/ { print FILENAME } { nextfile }'
} | sort -u)
shellcheck -x -S warning "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts ok"
