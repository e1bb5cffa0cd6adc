#!/usr/bin/env bash
# Scripts that would hold the game for good, run as the game runs them. A
# cfg.lua that takes kWidth away and gives the table of globals an __index
# that never returns: the window opens at the default size, the stop told
# once. A frame handler that always runs into its time limit: switched off
# after three stops, told once, and frames come back. A finaliser that never
# returns, kept alive to the end: Escape ends the game within a few seconds
# with status 0, the finaliser named, what was saved written.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
cat >>"$WORK/res_zarvok/scripts/cfg.lua" <<'LUA'

kWidth = nil
setmetatable(_G, {__index = function() while true do end end})
LUA
# The resource script reads globals of its own: it takes the trap away first.
{ echo "setmetatable(_G, nil)"; cat "$ROOT/res_zarvok/scripts/load_res.lua"; } \
    >"$WORK/res_zarvok/scripts/load_res.lua"
cat >>"$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'

frames = 0
Game.On("frame", function(dt) frames = frames + 1 end)
Game.On("frame", function(dt) while true do end end) -- @stuck
Game.On("frame", function(dt)
    if frames == 30 then Game.Save("frames", frames) end
end)
local p = newproxy(true)
getmetatable(p).__gc = function() while true do end end -- @finaliser
keepForever = p
LUA
LOAD="$WORK/res_zarvok/scripts/load_res.lua"
at() {
    grep -n -- "-- @$1\$" "$LOAD" | cut -d: -f1
}

began=$(date +%s.%N)
start_game
took=$(echo "$(date +%s.%N) - $began" | bc)
echo "window open after $took s"
err="$WORK/stderr.txt"
grep -qF "zarvok: reading global kWidth ran longer than the time limit; the table of globals' metamethods are left out of every later read" "$err" ||
    fail "the stopped configuration read is not told"
[ "$(grep -c "ran longer than the time limit; the table of globals" "$err")" = "1" ] ||
    fail "the stopped configuration read is told more than once"

# Three stops of 0.25 s, then frames at the pace again: 30 frames come soon.
for i in $(seq 1 100); do
    [ "$(saved_number frames)" = "30" ] && break
    sleep 0.1
done
[ "$(saved_number frames)" = "30" ] || fail "frames did not come back after the handler was switched off"
grep -qE "^zarvok: frame handler \(res_zarvok/scripts/load_res.lua:$(at stuck)\) switched off: stopped by the time limit of 0.25 s 3 times in a row; it is no longer called \(register it again to bring it back\)$" "$err" ||
    fail "the switched-off handler is not told: $(grep zarvok: "$err" | tail -n 3)"

started=$(date +%s.%N)
quit_game
took=$(echo "$(date +%s.%N) - $started" | bc)
echo "Escape ended the game after $took s"
[ "$(echo "$took < 8" | bc)" = "1" ] || fail "the exit took $took s"
grep -qE "^zarvok: a script finaliser failed at exit: res_zarvok/scripts/load_res.lua:$(at finaliser): stopped: ran longer than the time limit of 0.25 s$" "$err" ||
    fail "the endless finaliser is not told: $(grep zarvok: "$err" | tail -n 3)"
[ "$(saved_number frames)" = "30" ] || fail "the saved data was lost"
tail -n 2 "$WORK/zarvok.log" | diff - <(printf 'end game loop\nend game\n') >/dev/null ||
    fail "the log does not end with 'end game loop', 'end game'"
expect_no_assertion
echo "hostile scripts: all checks passed"
