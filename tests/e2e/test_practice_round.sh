#!/usr/bin/env bash
# A practice round chosen on the Options screen ("Start at wave" 20): the
# round starts with wave 20's bullets at once, where a full round has none
# in its first three seconds, and when the player is hit nothing is written
# to the records: no round counted, no best time. The choice is kept, so the
# next run's rounds are practice too.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_copy_resources

# The copy's resource script tells how many bullets fly one second into each
# round (a full round has none then).
cat >> "$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'
local toldThisRound = false
Game.On("roundStart", function() toldThisRound = false end)
Game.On("frame", function()
    local round = Game.GetRound()
    if not toldThisRound and round.screen == "play" and round.time > 1 then
        toldThisRound = true
        print("bullets at 1 s: " .. round.bullets)
    end
end)
LUA

press() {
    local key
    for key in "$@"; do
        tap_key "$key"
        sleep 0.1
    done
}
bullets_at_one_second() {
    local i
    for i in $(seq 1 100); do
        if grep -q "^bullets at 1 s: " "$WORK/stdout.txt"; then
            grep "^bullets at 1 s: " "$WORK/stdout.txt" | tail -n 1 | awk '{ print $5 }'
            return 0
        fi
        sleep 0.1
    done
    fail "the round never reached one second"
}

start_game
press o
sleep 0.3
# "Start at wave" is the eleventh row; Right nineteen times from wave 1.
press Down Down Down Down Down Down Down Down Down Down
for _ in $(seq 1 19); do
    press Right
done
sleep 1
[ "$(saved_number zarvok.startWave)" = "20" ] ||
    fail "the start wave kept is '$(saved_number zarvok.startWave)', expected 20"
press BackSpace
sleep 0.3
press space
wait_log "begin playing" 10
bullets=$(bullets_at_one_second)
[ "$bullets" -ge 10 ] || fail "one second into the practice round $bullets bullets fly, not wave 20's"
wait_log "player died" 60
sleep 1.5
quit_game
[ -z "$(saved_number zarvok.rounds)" ] || fail "the practice round was counted: $(cat "$(save_file)")"
[ -z "$(saved_number zarvok.bestTime)" ] || fail "the practice round set a best time"
expect_no_assertion

# The next run keeps the choice: its round is practice too.
rm -f "$WORK/zarvok.log"
start_game
press space
wait_log "begin playing" 10
bullets=$(bullets_at_one_second)
[ "$bullets" -ge 10 ] || fail "after the restart the round started at the first wave"
wait_log "player died" 60
sleep 1.5
quit_game
[ -z "$(saved_number zarvok.rounds)" ] || fail "the second practice round was counted"
expect_no_assertion
echo "practice round: all checks passed"
