#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the game as a released Escape does, and so
# does os.exit in a script, with the status it was given: the saved data
# gathered up to the last frame is written, the log ends with its last lines.
# A script saves the frame number every frame and prints it after saving: the
# last number printed must be the one kept in the saved data.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
cat >>"$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'

-- Added by the stop-signals test.
local exitCode = os.getenv("ZARVOK_TEST_EXIT_CODE")
if os.getenv("ZARVOK_TEST_EXIT_AT_START") then
    Game.Save("frame", -1)
    os.exit(tonumber(exitCode))
    Game.Save("after exit", true)
end
local frame = 0
Game.On("frame", function()
    frame = frame + 1
    Game.Save("frame", frame)
    print("frame " .. frame)
    local asked = exitCode and io.open("exit")
    if asked then
        asked:close()
        print("exit at " .. frame)
        if exitCode == "none" then
            os.exit()
        else
            os.exit(tonumber(exitCode))
        end
        Game.Save("after exit", true)
    end
end)
LUA

# The frame number last printed on standard output.
last_printed() {
    grep '^frame ' "$WORK/stdout.txt" | tail -n 1 | cut -d' ' -f2
}

# Checks the end of a run: status $1, the log's last lines, the saved frame
# number $2 ("printed" for the last one printed), nothing after os.exit, no
# script error told. $3 names the case.
check_end() {
    local status="$1" frame="$2" name="$3"
    [ "$EXIT_STATUS" = "$status" ] || fail "$name: exit status $EXIT_STATUS, not $status"
    [ "$(tail -n 1 "$WORK/zarvok.log")" = "end game" ] || fail "$name: the log does not end with 'end game'"
    [ "$frame" = "printed" ] && frame=$(last_printed)
    [ -n "$frame" ] || fail "$name: no frame printed"
    [ "$(saved_number frame)" = "$frame" ] ||
        fail "$name: saved frame $(saved_number frame), the last saved was $frame"
    [ -z "$(awk -F '\t' '$2 == "after exit"' "$(save_file)")" ] ||
        fail "$name: the script went on after os.exit"
    if grep -q "handler failed\|failed:" "$WORK/stderr.txt"; then
        fail "$name: an error was told: $(grep "failed" "$WORK/stderr.txt" | head -n 3)"
    fi
}

# Waits until the script has printed frame $1.
wait_frame() {
    local i
    for i in $(seq 1 200); do
        [ "$(last_printed)" -ge "$1" ] 2>/dev/null && return 0
        sleep 0.1
    done
    fail "frame $1 was never printed"
}

for signal in TERM INT HUP; do
    rm -rf "$WORK/zarvok.log" "$XDG_DATA_HOME"
    start_game
    wait_frame 20
    kill -s "$signal" "$GAME_PID"
    wait_exit 20
    check_end 0 printed "SIG$signal"
    tail -n 2 "$WORK/zarvok.log" | diff - <(printf 'end game loop\nend game\n') >/dev/null ||
        fail "SIG$signal: the log does not end with 'end game loop', 'end game'"
done

# os.exit in a frame handler: the frame's save is kept, the status is the one
# given (none: 0), the loop ends as with Escape.
for code in 3 0 none; do
    rm -rf "$WORK/zarvok.log" "$XDG_DATA_HOME" "$WORK/exit"
    ZARVOK_TEST_EXIT_CODE=$code start_game
    wait_frame 20
    touch "$WORK/exit"
    wait_exit 30
    expected=$code
    [ "$code" = "none" ] && expected=0
    at=$(grep '^exit at ' "$WORK/stdout.txt" | cut -d' ' -f3)
    [ -n "$at" ] || fail "os.exit($code): the handler did not ask"
    check_end "$expected" "$at" "os.exit($code) in a handler"
    [ "$(last_printed)" = "$at" ] || fail "os.exit($code): frames went on after os.exit"
    tail -n 2 "$WORK/zarvok.log" | diff - <(printf 'end game loop\nend game\n') >/dev/null ||
        fail "os.exit($code): the log does not end with 'end game loop', 'end game'"
done

# os.exit in the resource script: the game ends before its window opens.
rm -rf "$WORK/zarvok.log" "$XDG_DATA_HOME"
(cd "$WORK" && ZARVOK_TEST_EXIT_AT_START=1 ZARVOK_TEST_EXIT_CODE=5 exec "$GAME" \
    >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
GAME_PID=$!
wait_exit 30
check_end 5 -1 "os.exit(5) in the resource script"
grep -qxF "begin game loop" "$WORK/zarvok.log" && fail "the game loop began after os.exit"
echo "stop signals and os.exit: all checks passed"
