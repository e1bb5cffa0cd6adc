#!/usr/bin/env bash
# cmake --install into a staging folder (DESTDIR), then the installed game
# started from an empty folder: it finds its installed resources, shows its
# own title screen, logs to the user's state folder (with the run's
# messages.txt beside the log) and writes nothing else into the working or
# the home folder. Also the command-line options.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BUILD="$(dirname "$GAME")"
STAGE="$WORK/stage"
DESTDIR="$STAGE" cmake --install "$BUILD" --prefix /usr >"$WORK/install.txt" ||
    fail "cmake --install failed: $(tail -n 5 "$WORK/install.txt")"
INSTALLED="$STAGE/usr/bin/zarvok"
DATA="$STAGE/usr/share/zarvok/res_zarvok/"
for file in bin/zarvok share/zarvok/res_zarvok/scripts/cfg.lua \
    share/zarvok/res_zarvok/scripts/load_res.lua share/zarvok/res_zarvok/images/start.png \
    share/zarvok/res_zarvok/musics/bg.ogg share/applications/zarvok.desktop \
    share/doc/zarvok/copyright share/doc/zarvok/changelog.gz; do
    [ -f "$STAGE/usr/$file" ] || fail "the install lacks usr/$file"
done
for size in 16 32 48 64 128 256; do
    icon="$STAGE/usr/share/icons/hicolor/${size}x${size}/apps/zarvok.png"
    [ -f "$icon" ] || fail "the install lacks the ${size}x${size} icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
done
grep -qx "Exec=zarvok" "$STAGE/usr/share/applications/zarvok.desktop" ||
    fail "the desktop entry does not start zarvok"
grep -qx "Icon=zarvok" "$STAGE/usr/share/applications/zarvok.desktop" ||
    fail "the desktop entry names no icon"

EMPTY="$WORK/empty"
HOME_DIR="$WORK/home"
mkdir -p "$EMPTY" "$HOME_DIR"
STATE_LOG="$HOME_DIR/.local/state/zarvok/zarvok.log"

# The options, from the empty folder.
run_installed() {
    (cd "$EMPTY" && HOME="$HOME_DIR" XDG_STATE_HOME="" "$INSTALLED" "$@" \
        >"$WORK/out.txt" 2>"$WORK/err.txt")
}
status=0
run_installed --help || status=$?
[ "$status" = "0" ] || fail "--help ended with status $status"
grep -q "^Usage: zarvok" "$WORK/out.txt" || fail "--help printed no usage: $(cat "$WORK/out.txt")"
grep -qxF "Resource folder: $DATA" "$WORK/out.txt" || fail "--help does not name $DATA"
grep -qxF "Log file: $STATE_LOG" "$WORK/out.txt" || fail "--help does not name $STATE_LOG"
grep -q "F11" "$WORK/out.txt" || fail "--help does not name the keys"
[ ! -s "$WORK/err.txt" ] || fail "--help wrote to standard error: $(cat "$WORK/err.txt")"
status=0
run_installed --version || status=$?
[ "$status" = "0" ] || fail "--version ended with status $status"
grep -qxE "zarvok [0-9]+\.[0-9]+\.[0-9]+" "$WORK/out.txt" ||
    fail "--version printed: $(cat "$WORK/out.txt")"
for bad in --bogus -h "--help --version" "--version x"; do
    status=0
    # shellcheck disable=SC2086
    run_installed $bad || status=$?
    [ "$status" = "2" ] || fail "'zarvok $bad' ended with status $status, expected 2"
    grep -q "^zarvok: unknown argument" "$WORK/err.txt" || fail "'zarvok $bad' named no wrong argument"
    grep -q "^Usage: zarvok" "$WORK/err.txt" || fail "'zarvok $bad' printed no usage on standard error"
    [ ! -s "$WORK/out.txt" ] || fail "'zarvok $bad' wrote to standard output"
done
[ ! -e "$HOME_DIR/.local" ] || fail "an option alone made the state folder"

# The game itself, from the empty folder.
(cd "$EMPTY" && HOME="$HOME_DIR" XDG_STATE_HOME="" exec "$INSTALLED" \
    >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
GAME_PID=$!
for i in $(seq 1 200); do
    GAME_WIN=$(xdotool search --name "^Zarvok\$" 2>/dev/null | head -n 1 || true)
    [ -n "$GAME_WIN" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the installed game exited before its window opened"
    sleep 0.1
done
[ -n "$GAME_WIN" ] || fail "the installed game opened no window"
xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || xdotool windowfocus "$GAME_WIN"
for i in $(seq 1 200); do
    [ -f "$STATE_LOG" ] && grep -qxF "begin game loop" "$STATE_LOG" && break
    sleep 0.1
done
[ -f "$STATE_LOG" ] || fail "no log in the state folder $STATE_LOG"
grep -qxF "begin game loop" "$STATE_LOG" || fail "the log lacks 'begin game loop'"
grep -qxF "resource folder: $DATA" "$WORK/stdout.txt" ||
    fail "standard output does not name the resource folder: $(head -n 2 "$WORK/stdout.txt")"
grep -qxF "log file: $STATE_LOG" "$WORK/stdout.txt" ||
    fail "standard output does not name the log file: $(head -n 2 "$WORK/stdout.txt")"
for line in "ok ${DATA}scripts/cfg.lua" "ok ${DATA}scripts/load_res.lua"; do
    grep -qxF "$line" "$STATE_LOG" || fail "the log lacks '$line'"
done

# Its own title screen: the banner as the reference picture draws it.
sleep 0.5
window_geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$GAME_WIN" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    WIN_X=$X WIN_Y=$Y
}
window_geometry
screenshot "$WORK/root.png"
convert "$WORK/root.png" -crop "560x84+$((WIN_X + 100))+$((WIN_Y + 400))" +repage "$WORK/banner.png"
convert "$ROOT/tests/data/screens/title.png" -crop "560x84+100+400" +repage "$WORK/banner_ref.png"
differ=$(compare -metric AE -fuzz 10% "$WORK/banner.png" "$WORK/banner_ref.png" null: 2>&1 |
    awk '{ printf "%d", $1 }' || true)
echo "title banner: $differ of 47040 pixels differ from the reference"
[ "${differ:-99999}" -lt 500 ] ||
    fail "the title banner differs from the game's own in $differ of 47040 pixels"

tap_key Escape
wait_exit 20
[ "$EXIT_STATUS" = "0" ] || fail "the installed game ended with status $EXIT_STATUS"
grep -qxF "end game" "$STATE_LOG" || fail "the log does not end the game"
[ -z "$(ls -A "$EMPTY")" ] || fail "the game wrote into its working folder: $(ls -A "$EMPTY")"
[ "$(cd "$HOME_DIR" && find . -mindepth 1 | sort | tr '\n' ' ')" = \
    "./.local ./.local/state ./.local/state/zarvok ./.local/state/zarvok/messages.txt ./.local/state/zarvok/zarvok.log " ] ||
    fail "the home folder holds more than the log and the messages: $(cd "$HOME_DIR" && find . -mindepth 1)"
# A clean start tells nothing: the run's messages file is empty.
[ ! -s "$HOME_DIR/.local/state/zarvok/messages.txt" ] ||
    fail "the installed game told: $(cat "$HOME_DIR/.local/state/zarvok/messages.txt")"
if grep -qE "missing|Failed to (load|open)" "$WORK/stderr.txt"; then
    fail "the installed game missed a resource: $(head -n 3 "$WORK/stderr.txt")"
fi
expect_no_assertion
echo "install: all checks passed"
