#!/usr/bin/env bash
# The Debian package made with CPack from the suite's own build (as
# scripts/package makes it from a release build): lintian finds no error in
# it and no warning that is not overridden with its reason, the desktop entry
# and the AppStream metainfo are valid, the program is in /usr/games and
# stripped, and it ships a machine-readable copyright file covering the game
# and its fonts, a changelog and a manual page zarvok(6) that man reads, made
# from --help (by help2man, or by packaging/make_man.sh without it).
# The package is unpacked into the test's folder, not installed.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for tool in cpack lintian desktop-file-validate man dpkg-deb appstreamcli file readelf; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh ZARVOK_PACKAGING_TOOLS)"
done
BUILD="$(dirname "$GAME")"
[ -f "$BUILD/zarvok.6.gz" ] || fail "the build made no manual page (is help2man installed?)"
(cd "$BUILD" && cpack -G DEB -B "$WORK/package" >"$WORK/cpack.txt" 2>&1) ||
    fail "cpack failed: $(tail -n 5 "$WORK/cpack.txt")"
PACKAGE=$(ls "$WORK"/package/zarvok_*.deb | head -n 1)
[ -f "$PACKAGE" ] || fail "cpack made no package"

lintian --tag-display-limit 0 "$PACKAGE" >"$WORK/lintian.txt" 2>&1 || true
cat "$WORK/lintian.txt"
! grep -q "^E: " "$WORK/lintian.txt" || fail "lintian reports errors: $(grep "^E: " "$WORK/lintian.txt")"
! grep -q "^W: " "$WORK/lintian.txt" ||
    fail "lintian warns without an override: $(grep "^W: " "$WORK/lintian.txt")"

STAGE="$WORK/stage"
dpkg-deb -x "$PACKAGE" "$STAGE"
for file in usr/games/zarvok usr/share/doc/zarvok/copyright usr/share/doc/zarvok/changelog.gz \
    usr/share/man/man6/zarvok.6.gz usr/share/applications/zarvok.desktop \
    usr/share/zarvok/res_zarvok/scripts/cfg.lua usr/share/metainfo/org.example.zarvok.metainfo.xml \
    usr/share/lintian/overrides/zarvok; do
    [ -f "$STAGE/$file" ] || fail "the package lacks /$file"
done
[ ! -e "$STAGE/usr/bin/zarvok" ] || fail "the program is in /usr/bin, not /usr/games"
desktop-file-validate "$STAGE/usr/share/applications/zarvok.desktop" ||
    fail "the desktop entry is not valid"

# The program is stripped, its debug symbols left out.
file -L "$STAGE/usr/games/zarvok" >"$WORK/file.txt"
grep -q ", stripped" "$WORK/file.txt" || fail "the packaged program is not stripped: $(cat "$WORK/file.txt")"
readelf -S "$STAGE/usr/games/zarvok" >"$WORK/sections.txt"
! grep -q "\.debug_" "$WORK/sections.txt" || fail "the packaged program keeps debug sections"

# Every override of lintian's says why, in a comment right above it.
awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next }
     { if (!reason) bad = bad $0 "; "; reason = 0 }
     END { if (bad != "") { print bad; exit 1 } }' "$STAGE/usr/share/lintian/overrides/zarvok" \
    >"$WORK/overrides.txt" || fail "lintian overrides without a reason: $(cat "$WORK/overrides.txt")"

# The AppStream metainfo is valid (its URLs are not fetched: the project's
# address is a placeholder), names the desktop entry, and its screenshots
# are the ones kept in packaging/screenshots/, of the window's size.
METAINFO="$STAGE/usr/share/metainfo/org.example.zarvok.metainfo.xml"
appstreamcli validate --no-net --pedantic "$METAINFO" >"$WORK/appstream.txt" 2>&1 ||
    fail "the metainfo is not valid: $(cat "$WORK/appstream.txt")"
grep -qF '<launchable type="desktop-id">zarvok.desktop</launchable>' "$METAINFO" ||
    fail "the metainfo does not name the desktop entry"
shots=$(sed -n 's|.*<image type="source"[^>]*>https://[^<]*/screenshots/\([^<]*\)</image>.*|\1|p' "$METAINFO")
[ "$(echo "$shots" | wc -w)" -ge 2 ] || fail "the metainfo has fewer than two screenshots: $shots"
for shot in $shots; do
    [ "$(identify -format "%wx%h" "$ROOT/packaging/screenshots/$shot")" = "760x520" ] ||
        fail "packaging/screenshots/$shot is missing or not a 760 x 520 picture"
done

# The copyright file: machine-readable, with a paragraph for the game, one for
# its fonts, and the text of every licence it names.
COPYRIGHT="$STAGE/usr/share/doc/zarvok/copyright"
head -n 1 "$COPYRIGHT" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file is not machine-readable"
for files in "Files: *" "Files: res_zarvok/fonts/*" "Files: engine/resources/default_font.cpp"; do
    grep -qxF "$files" "$COPYRIGHT" || fail "the copyright file has no '$files'"
done
for licence in Zarvok Apache-2.0 "GPL-3+ with Font exception" bitstream-vera; do
    grep -qxF "License: $licence" "$COPYRIGHT" || fail "the copyright file lacks the text of $licence"
done
# Read into files first: a reader that stops early would end the writer with
# SIGPIPE, which fails the pipeline.
zcat "$STAGE/usr/share/doc/zarvok/changelog.gz" >"$WORK/changelog.txt"
head -n 1 "$WORK/changelog.txt" | grep -q "^zarvok (" ||
    fail "the changelog does not start with the package's entry"

# The manual page, read with man as a player would, says what --help says.
MANWIDTH=100 MANPATH="$STAGE/usr/share/man" man 6 zarvok >"$WORK/man.txt" 2>"$WORK/man-err.txt" ||
    fail "man could not read zarvok(6): $(cat "$WORK/man-err.txt")"
for text in "zarvok - small 2D arcade game" "--res DIR" "F11 (release)" "O (release)" "FILES" \
    ".local/state/zarvok/zarvok.log" "messages.txt"; do
    grep -qF -- "$text" "$WORK/man.txt" || fail "the manual page lacks '$text': $(head -n 20 "$WORK/man.txt")"
done
# Without help2man the build writes the page with packaging/make_man.sh:
# man reads that one too, with the same sections and keys.
sh "$ROOT/packaging/make_man.sh" "$GAME" "$ROOT/packaging/zarvok.h2m" "$ROOT/packaging/help_for_man" \
    "$WORK/fallback.6" || fail "packaging/make_man.sh failed"
MANWIDTH=100 man -l "$WORK/fallback.6" >"$WORK/fallback.txt" 2>"$WORK/man-err.txt" ||
    fail "man could not read the page of make_man.sh: $(cat "$WORK/man-err.txt")"
for text in "zarvok - small 2D arcade game" "SYNOPSIS" "--res DIR" "F11 (release)" "O (release)" \
    "FILES" ".local/state/zarvok/zarvok.log"; do
    grep -qF -- "$text" "$WORK/fallback.txt" || fail "the page of make_man.sh lacks '$text'"
done
! grep -q "^Resource folder: " "$WORK/fallback.txt" || fail "the page of make_man.sh names this machine's folders"

"$GAME" --help >"$WORK/help.txt"
grep -q "^  F11 (release)" "$WORK/help.txt" || fail "--help lost its keys"
grep -q "^zarvok [0-9]" <("$STAGE/usr/games/zarvok" --version) ||
    fail "the packaged program does not run"
echo "package: all checks passed"
