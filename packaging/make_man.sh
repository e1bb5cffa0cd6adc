#!/bin/sh
# Writes the manual page zarvok(6) where help2man is not installed, from the
# same two sources: the program's --help (less the lines help_for_man leaves
# out) and the sections of zarvok.h2m. help2man's page is the fuller one; this
# one has the same sections and text, so a build never goes without a page.
#   make_man.sh PROGRAM H2M HELP_FOR_MAN OUTPUT
set -eu
program="$1"
include="$2"
filter="$3"
output="$4"

version=$("$program" --version | sed 's/^zarvok //')
# The text of section [$1] of the include file, as it is written there (roff).
section() {
    awk -v want="[$1]" '/^\[/ { on = ($0 == want); next } on' "$include"
}
# --help as it is, kept from being read as roff: backslashes escaped, and a
# line starting with a dot or an apostrophe guarded.
help_text() {
    ZARVOK="$program" sh "$filter" --help |
        sed -e 's/\\/\\e/g' -e "s/^[.']/\\\\\\&&/"
}
help_text >"$output.help"
{
    printf '.TH ZARVOK 6 "%s" "zarvok %s" "Games"\n' \
        "$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" '+%B %Y')" "$version"
    printf '.SH NAME\n'
    section NAME
    printf '.SH SYNOPSIS\n'
    printf '.B zarvok\n'
    sed -n '1s/^Usage: zarvok //p' "$output.help"
    printf '.SH DESCRIPTION\n'
    section DESCRIPTION
    printf '.PP\n.nf\n'
    sed '1d' "$output.help"
    printf '.fi\n'
    printf '.SH FILES\n'
    section FILES
} >"$output"
rm -f "$output.help"
