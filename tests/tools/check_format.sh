#!/usr/bin/env bash
# Fails when a C or C++ file of the repository is not formatted as the
# repository's .clang-format says, naming each such file and the command that
# formats it. Usage: check_format.sh <source root> [clang-format]
set -uo pipefail
root="$1"
formatter="${2:-clang-format}"
cd "$root" || exit 2
if ! command -v "$formatter" >/dev/null 2>&1; then
    echo "clang-format not found (Debian package clang-format)" >&2
    exit 2
fi
status=0
while IFS= read -r -d '' file; do
    if ! "$formatter" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file (clang-format -i $file)"
        status=1
    fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.c' 2>/dev/null ||
         find util engine game tests bench fuzz \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0)
exit "$status"
