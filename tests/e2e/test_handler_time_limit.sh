#!/usr/bin/env bash
# Script calls that run too long: a click handler caught in an endless loop is
# stopped after the handler time limit, told with its file and line, and the
# game goes on: a round starts with Space and Escape quits cleanly. A start-up
# script caught in an endless loop is stopped after the start-up limit, fails
# like any script error, and the game starts with what it loaded. A frame
# handler caught in an endless loop is stopped each call (and switched off
# after three), and the game still quits on Escape.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
# Lines of the shipped resource script: the scripts below are added after it,
# so the stopped lines are counted from its end.
SHIPPED=$(wc -l <"$ROOT/res_zarvok/scripts/load_res.lua")
cat >>"$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'

-- A button whose handler never ends.
Screens.Attach("title", Button{name = "endless", left = 330, top = 250, width = 100, height = 60,
    onClick = function()
        io.stderr:write("endless handler entered\n")
        while true do end
    end})
LUA

# Clicks the endless button, the press and the release in later frames.
click_endless() {
    xdotool mousemove --window "$GAME_WIN" 380 280
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
}

start_game
click_endless
for i in $(seq 1 100); do
    grep -q "onClick handler failed" "$WORK/stderr.txt" && break
    sleep 0.1
done
grep -q "endless handler entered" "$WORK/stderr.txt" || fail "the click did not reach the handler"
grep -qxF "zarvok: res_zarvok/scripts/load_res.lua:$((SHIPPED + 6)): onClick handler failed: stopped: ran longer than the time limit of 0.25 s" \
    "$WORK/stderr.txt" || fail "the stopped handler is not told with its place: $(grep zarvok: "$WORK/stderr.txt" | tail -n 3)"
# The game goes on: a second click is stopped again, a round starts, Escape quits.
click_endless
sleep 1
[ "$(grep -c "endless handler entered" "$WORK/stderr.txt")" = "2" ] ||
    fail "the second click did not reach the handler"
xdotool mousemove --window "$GAME_WIN" 10 10
tap_key space
wait_log "begin playing" 20
quit_game
expect_no_assertion

# A frame handler that never ends: each call is stopped, so the game goes on,
# and Escape still quits.
rm -f "$WORK/zarvok.log" "$WORK/stderr.txt"
cp "$ROOT/res_zarvok/scripts/load_res.lua" "$WORK/res_zarvok/scripts/load_res.lua"
cat >>"$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'

Game.On("frame", function(dt)
    while true do end
end)
LUA
start_game
for i in $(seq 1 100); do
    grep -q "handler failed" "$WORK/stderr.txt" && break
    sleep 0.1
done
grep -qE "^zarvok: res_zarvok/scripts/load_res.lua:$((SHIPPED + 3)): frame handler failed: stopped: ran longer than the time limit of 0.25 s$" \
    "$WORK/stderr.txt" || fail "the stopped frame handler is not told: $(grep zarvok: "$WORK/stderr.txt" | tail -n 3)"
quit_game
expect_no_assertion

# A start-up script that never ends.
cp "$ROOT/res_zarvok/scripts/load_res.lua" "$WORK/res_zarvok/scripts/load_res.lua"
rm -f "$WORK/zarvok.log" "$WORK/stderr.txt"
cat >>"$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'

while true do end
LUA
start_game
grep -qxF "fail res_zarvok/scripts/load_res.lua" "$WORK/zarvok.log" ||
    fail "the endless resource script is not logged as failed"
grep -qxF "zarvok: script res_zarvok/scripts/load_res.lua failed: res_zarvok/scripts/load_res.lua:$((SHIPPED + 2)): stopped: ran longer than the time limit of 5 s" \
    "$WORK/stderr.txt" || fail "the stopped script is not told with its place: $(grep zarvok: "$WORK/stderr.txt" | tail -n 3)"
tap_key space
wait_log "begin playing" 20
quit_game
expect_no_assertion
