#!/usr/bin/env bash
# A mod that follows the game through its events: its handlers write what
# they hear to a file, in order. A key of its own starts the first round
# (Game.StartRound), a difficulty set from the resource script ends it within
# seconds, Return restarts, and the events of both rounds come in order with
# Game.GetRound() inside "roundEnd" agreeing with its arguments.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
cat >>"$WORK/res_zarvok/scripts/load_res.lua" <<LUA
local out = assert(io.open("$WORK/events.txt", "w"))
local function note(text)
    out:write(text, "\n")
    out:flush()
end
local frames = 0
assert(Game.SetConfig("kBaseBulletNumber", 400))
Game.On("frame", function(dt) frames = frames + 1 end)
for _, event in ipairs{"keyPressed", "keyReleased"} do
    Game.On(event, function(key)
        if key == "N" or key == "Return" then note(event .. " " .. key) end
    end)
end
Game.On("keyReleased", function(key)
    if key == "N" then note("start " .. tostring(Game.StartRound())) end
end)
Game.On("screen", function(name) note("screen " .. name) end)
Game.On("roundStart", function() note("roundStart") end)
Game.On("roundEnd", function(time, most, packets)
    local r = Game.GetRound()
    note("roundEnd " .. r.screen .. " " ..
         tostring(r.time == time and r.maxBullets == most and r.packets == packets and
                  most > 0 and frames > 0))
end)
LUA
start_game

# N starts the round through the mod.
tap_key n
wait_log "begin playing" 20
wait_log "player died" 60
sleep 0.3
# Two bullets in one frame log the hit twice: the second round ends at the
# next line after those of the first.
died=$(count_log "player died")
tap_key Return
wait_log_count "begin playing" 2 20 "Return did not restart"
wait_log_count "player died" $((died + 1)) 60 "the second round did not end"
sleep 0.3
quit_game
expect_no_assertion
if grep -q "^zarvok:" "$WORK/stderr.txt"; then
    fail "the mod caused messages: $(grep "^zarvok:" "$WORK/stderr.txt" | head -n 3)"
fi

expected="keyPressed N
keyReleased N
start true
roundStart
screen play
roundEnd fail true
screen fail
keyPressed Return
keyReleased Return
roundStart
screen play
roundEnd fail true
screen fail"
actual="$(cat "$WORK/events.txt")"
[ "$actual" = "$expected" ] || fail "events heard:
$actual
expected:
$expected"
echo "script events: all checks passed"
