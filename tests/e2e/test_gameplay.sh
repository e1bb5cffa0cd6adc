#!/usr/bin/env bash
# A played game end to end: moving on the title screen, starting a round,
# dying under a dense bullet schedule, restarting, and quitting.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
# Many bullets per wave, so the round ends within seconds.
echo "kBaseBulletNumber = 400" >> "$WORK/res_zarvok/scripts/cfg.lua"
start_game

# The window's place on the screen, to cut the player's band out of screenshots.
eval "$(xdotool getwindowgeometry --shell "$GAME_WIN")"
WIN_X=$X
WIN_Y=$Y
[ "$WIDTH" = "760" ] && [ "$HEIGHT" = "520" ] || fail "unexpected window size ${WIDTH}x${HEIGHT}"

# Saves the band of the window around the player's row (the player starts in
# the middle and moves right) to $1.
player_band() {
    local full="$WORK/full.png"
    screenshot "$full"
    convert "$full" -crop "400x80+$((WIN_X + 340))+$((WIN_Y + 220))" +repage "$1"
}

# Number of pixels that differ between two images.
pixels_differing() {
    compare -metric AE "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 }' || true
}

# On the title screen nothing moves by itself ...
sleep 0.5
player_band "$WORK/before.png"
sleep 0.5
player_band "$WORK/still.png"
still=$(pixels_differing "$WORK/before.png" "$WORK/still.png")
[ "$still" -eq 0 ] || fail "the title screen changed by itself ($still pixels)"

# ... and a held arrow key moves the player (about 90 pixels in half a second).
xdotool keydown Right
sleep 0.5
xdotool keyup Right
sleep 0.2
player_band "$WORK/moved.png"
moved=$(pixels_differing "$WORK/before.png" "$WORK/moved.png")
[ "$moved" -gt 100 ] || fail "holding Right changed only $moved pixels around the player"
[ "$(count_log "begin playing")" = "0" ] || fail "a round started before Space was released"

# Releasing Space starts the round.
tap_key space
wait_log "begin playing" 20

# With 400 bullets in the first wave the player is hit soon.
wait_log "player died" 60

# Releasing Return on the fail screen starts the next round.
tap_key Return
wait_log_count "begin playing" 2 20 "releasing Return did not start a new round"

# Releasing Escape ends the game normally.
quit_game
[ "$(tail -n 1 "$WORK/zarvok.log")" = "end game" ] || fail "the log does not end with 'end game'"
expect_no_assertion

echo "gameplay: all checks passed"
