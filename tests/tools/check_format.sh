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
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r -d '' file; do
        [ -f "$file" ] && files+=("$file")
    done < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
else
    while IFS= read -r -d '' file; do
        files+=("$file")
    done < <(find util engine game tests bench fuzz \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0)
fi
# One run over every file: each place off the style is a line
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
told=$("$formatter" --style=file --dry-run -Werror "${files[@]}" 2>&1 >/dev/null)
status=$?
off=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$told" |
    sort -u)
if [ "$status" -ne 0 ] && [ -z "$off" ]; then
    echo "$formatter failed: $told"
    exit 1
fi
if [ -n "$off" ]; then
    while IFS= read -r file; do
        echo "not formatted: $file (clang-format -i $file)"
    done <<<"$off"
    exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
