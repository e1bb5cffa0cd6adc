#!/usr/bin/env bash
# zarvok --res DIR: an unchanged copy of the shipped resource folder under
# another name plays as the shipped game does, whatever the working folder
# holds; the log goes to the user's state folder; a missing DIR is refused.
# Saved data: Game.Save and Game.Load across runs, in the user's data folder,
# and a kill during saves leaves the earlier values intact.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PLAY="$WORK/play"
MOD="$WORK/mods/night"
STATE_LOG="$XDG_STATE_HOME/zarvok/zarvok.log"
mkdir -p "$PLAY" "$WORK/mods"
cp -r "$ROOT/res_zarvok" "$MOD"
# A decoy in the working folder that --res must not touch.
cp -r "$ROOT/res_zarvok" "$PLAY/res_zarvok"
printf 'kTitle = "Decoy"\n' >>"$PLAY/res_zarvok/scripts/cfg.lua"

run_option() {
    (cd "$PLAY" && "$GAME" "$@" >"$WORK/out.txt" 2>"$WORK/err.txt")
}

# The options.
status=0
run_option --help || status=$?
[ "$status" = "0" ] || fail "--help ended with status $status"
grep -q -- "--res DIR" "$WORK/out.txt" || fail "--help does not name --res: $(cat "$WORK/out.txt")"
grep -qxF "Saved data: $XDG_DATA_HOME/zarvok/saves/" "$WORK/out.txt" ||
    fail "--help does not name the saved-data folder: $(cat "$WORK/out.txt")"
for bad in "--res" "--res $WORK/absent" "--res $MOD/scripts/cfg.lua" "--res $MOD --help"; do
    status=0
    # shellcheck disable=SC2086
    run_option $bad || status=$?
    [ "$status" = "2" ] || fail "'zarvok $bad' ended with status $status, expected 2"
    [ -s "$WORK/err.txt" ] || fail "'zarvok $bad' said nothing on standard error"
    [ ! -s "$WORK/out.txt" ] || fail "'zarvok $bad' wrote to standard output"
done
# An empty folder name is named as such.
status=0
run_option --res "" || status=$?
[ "$status" = "2" ] || fail "'zarvok --res \"\"' ended with status $status, expected 2"
grep -qF 'zarvok: --res was given an empty folder name ("")' "$WORK/err.txt" ||
    fail "an empty --res is not named: $(head -n 2 "$WORK/err.txt")"
run_option --res "$MOD/scripts/cfg.lua" || true
grep -qxF "zarvok: the resource folder \"$MOD/scripts/cfg.lua\" given with --res is not a folder" \
    "$WORK/err.txt" || fail "a file given with --res is not named: $(cat "$WORK/err.txt")"

# Starts the game in $PLAY with --res $1 and waits for the window titled $2.
start_mod() {
    GAME_LOG="$STATE_LOG" GAME_TITLE="$2" launch_game "$PLAY" --res "$1"
}

# The copy, named by a relative path: its own scripts, the shipped title
# screen, the log in the state folder, nothing written in the working folder.
start_mod ../mods/night Zarvok
for line in "ok ../mods/night/scripts/cfg.lua" "ok ../mods/night/scripts/load_res.lua"; do
    grep -qxF "$line" "$STATE_LOG" || fail "the log lacks '$line'"
done
grep -qxF "resource folder: ../mods/night/" "$WORK/stdout.txt" ||
    fail "standard output does not name the folder: $(head -n 2 "$WORK/stdout.txt")"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$GAME_WIN" | grep -E '^(X|Y)=')"
screenshot "$WORK/root.png"
convert "$WORK/root.png" -crop "560x84+$((X + 100))+$((Y + 400))" +repage "$WORK/banner.png"
convert "$ROOT/tests/data/screens/title.png" -crop "560x84+100+400" +repage "$WORK/banner_ref.png"
differ=$(compare -metric AE -fuzz 10% "$WORK/banner.png" "$WORK/banner_ref.png" null: 2>&1 |
    awk '{ printf "%d", $1 }' || true)
echo "title banner of the copy: $differ of 47040 pixels differ from the reference"
[ "${differ:-99999}" -lt 500 ] || fail "the copy's title banner differs in $differ pixels"
tap_key Escape
wait_exit 20
[ "$EXIT_STATUS" = "0" ] || fail "the game ended with status $EXIT_STATUS"
if grep -qE "missing|Failed to (load|open)" "$WORK/stderr.txt"; then
    fail "the copy missed a resource: $(head -n 3 "$WORK/stderr.txt")"
fi
[ "$(ls -A "$PLAY")" = "res_zarvok" ] || fail "the game wrote into its working folder: $(ls -A "$PLAY")"
expect_no_assertion

# A copy whose cfg.lua sets no kResDir plays the folder given, relative to
# the working folder, not one inside the folder around it.
BARE="$WORK/mods/bare"
cp -r "$ROOT/res_zarvok" "$BARE"
sed -i '/^kResDir/d' "$BARE/scripts/cfg.lua"
rm -f "$STATE_LOG"
start_mod ../mods/bare Zarvok
grep -qxF "ok ../mods/bare/scripts/load_res.lua" "$STATE_LOG" ||
    fail "the copy without kResDir did not run its resource script: $(grep load_res "$STATE_LOG")"
tap_key Escape
wait_exit 20
[ "$EXIT_STATUS" = "0" ] || fail "the game ended with status $EXIT_STATUS"
if grep -qE "Failed to (load|open)|could not be loaded" "$WORK/stderr.txt"; then
    fail "the copy without kResDir missed a resource: $(head -n 3 "$WORK/stderr.txt")"
fi

# Saved data across two runs, in the user's data folder.
MOD_FILES="$(cd "$MOD" && find . | sort | md5sum)"
cat >>"$MOD/scripts/load_res.lua" <<'LUA'
local runs = Game.Load("runs") or 0
print("runs before: " .. tostring(runs))
assert(Game.Save("runs", runs + 1))
assert(Game.Save("title", "night \t run"))
assert(Game.Load("title") == "night \t run")
LUA
for run in 0 1; do
    rm -f "$STATE_LOG"
    start_mod "$MOD" Zarvok
    grep -qxF "runs before: $run" "$WORK/stdout.txt" ||
        fail "run $((run + 1)) did not load $run: $(grep runs "$WORK/stdout.txt")"
    tap_key Escape
    wait_exit 20
    [ "$EXIT_STATUS" = "0" ] || fail "the game ended with status $EXIT_STATUS"
done
saves=("$XDG_DATA_HOME"/zarvok/saves/night-*.save)
[ -f "${saves[0]}" ] || fail "no store in $XDG_DATA_HOME/zarvok/saves: $(ls -R "$XDG_DATA_HOME")"
[ "$(cd "$MOD" && find . | sort | md5sum)" = "$MOD_FILES" ] ||
    fail "the game wrote into the resource folder: $(cd "$MOD" && find . -newer scripts/load_res.lua)"

# A kill while the resource script saves over and over: the next run reads
# the store, with the earlier value and one whole value of the key written.
cat >>"$MOD/scripts/load_res.lua" <<'LUA'
if Game.Load("runs") == 3 then
    print("saving")
    io.stdout:flush()
    local i = 0
    while true do
        i = i + 1
        Game.Save("counter", i .. ":" .. string.rep(string.char(97 + i % 26), 50000))
    end
end
local counter = Game.Load("counter")
if counter then
    local i, text = counter:match("^(%d+):(.*)$")
    print("counter whole: " .. tostring(text == string.rep(string.char(97 + i % 26), 50000)))
end
LUA
(cd "$PLAY" && exec "$GAME" --res "$MOD" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
GAME_PID=$!
for i in $(seq 1 200); do
    grep -qxF "saving" "$WORK/stdout.txt" && break
    sleep 0.1
done
grep -qxF "saving" "$WORK/stdout.txt" || fail "the saving run did not start saving"
sleep 0.7
kill -9 "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
start_mod "$MOD" Zarvok
tap_key Escape
wait_exit 20
grep -qxF "runs before: 3" "$WORK/stdout.txt" || fail "the run after the kill lost the runs"
grep -qxF "counter whole: true" "$WORK/stdout.txt" ||
    fail "the value saved during the kill is not whole: $(grep counter "$WORK/stdout.txt")"
if grep -q "saved data" "$WORK/stderr.txt"; then
    fail "the store was not read: $(cat "$WORK/stderr.txt")"
fi
expect_no_assertion
echo "mod folder: all checks passed"
