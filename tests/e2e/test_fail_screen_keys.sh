#!/usr/bin/env bash
# The fail screen's keys with the real game: a player still steering when the
# hit comes (an arrow held at the hit, arrows tapped just after it) gets a new
# round from Space, not a click on the music or quit button; from the fail
# screen H shows the Scores screen and goes back, and Backspace leads to the
# title screen.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"
e2e_copy_resources
printf 'kBaseBulletNumber = 400\n' >> "$WORK/res_zarvok/scripts/cfg.lua"
# Each screen the game turns to, on standard output.
cat >> "$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'

-- Added by the fail screen keys test.
Game.On("screen", function(name) print("screen " .. name) end)
LUA

screens() {
    grep -c "^screen $1\$" "$WORK/stdout.txt" || true
}
wait_screens() {
    local name="$1" least="$2" i
    for i in $(seq 1 50); do
        [ "$(screens "$name")" -ge "$least" ] && return 0
        sleep 0.1
    done
    fail "$3"
}
# White text where the Scores table's first row shows its time.
row_pixels() {
    window_shot "$WORK/$1.png"
    "$PROBE" count "$WORK/$1.png" white 120 140 170 22 || echo 0
}

start_game
tap_key Return
wait_log "begin playing" 20
# Dodging to the left until the hit, and on with the arrows after it.
xdotool keydown Left
wait_log "player died" 60
xdotool keyup Left
tap_key Right
tap_key Up
sleep 0.3
tap_key space
wait_log_count "begin playing" 2 10 "Space after arrows at the hit started no round"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended instead of starting a round"
[ "$(saved_number zarvok.musicVolume)" != "0" ] || fail "Space switched the music off"

wait_log_count "player died" 2 60 "the second round never ended"
sleep 0.5
tap_key h
wait_screens scores 1 "H on the fail screen did not open the Scores screen"
sleep 0.5
[ "$(row_pixels scores)" -gt 30 ] || fail "the Scores screen does not show the table"
tap_key h
wait_screens fail 3 "H on the Scores screen did not go back to the fail screen"
tap_key BackSpace
wait_screens title 1 "Backspace on the fail screen did not lead to the title screen"
sleep 0.3
[ "$(row_pixels title)" -lt 5 ] || fail "the title screen is covered"
tap_key Return
wait_log_count "begin playing" 3 10 "Return on the title screen reached from the fail screen started no round"
expect_no_assertion
quit_game
echo "fail screen keys: all checks passed"
