#!/usr/bin/env bash
# The title and fail screens without a mouse: Tab shows a focus frame on the
# first button of the screen's interface (the music button) and Return clicks
# it instead of starting a round; a mouse click hides the focus and Return
# starts a round again. On the fail screen Tab moves it too; a start key on
# the quit button starts a round instead of quitting.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"
e2e_copy_resources
printf 'kBaseBulletNumber = 400\n' >> "$WORK/res_zarvok/scripts/cfg.lua"

# Pixels of the focus frame's colour round the music button (32 x 32 at
# (16, kHeight - 48)).
frame_pixels() {
    window_shot "$WORK/window.png"
    convert "$WORK/window.png" -crop "44x44+10+466" +repage \
        -fx "(abs(r - 1) < 0.02 && abs(g - 0.816) < 0.02 && abs(b - 0.314) < 0.02) ? 1 : 0" \
        -format "%[fx:round(mean * w * h)]" info:
}

start_game
xdotool mousemove --window "$GAME_WIN" 380 100
sleep 0.3
[ "$(frame_pixels)" -lt 10 ] || fail "a focus frame shows before any key"
tap_key Tab
sleep 0.3
[ "$(frame_pixels)" -gt 60 ] || fail "Tab showed no focus frame on the music button"
tap_key Return
# Saved data is written at most every half second.
sleep 1
[ "$(saved_number zarvok.musicVolume)" = "0" ] || fail "Return did not click the music button"
[ "$(count_log "begin playing")" = "0" ] || fail "Return started a round while a button had the focus"
click_window 380 100
[ "$(frame_pixels)" -lt 10 ] || fail "the mouse did not hide the focus"
tap_key Return
wait_log "player died" 60
sleep 0.5
tap_key Tab
sleep 0.3
[ "$(frame_pixels)" -gt 60 ] || fail "Tab showed no focus on the fail screen"
tap_key Return
sleep 1
[ "$(saved_number zarvok.musicVolume)" = "50" ] || fail "Return did not click the fail screen's music button"
[ "$(count_log "begin playing")" = "1" ] || fail "Return started a round from the focused fail screen"
# The next button is the quit button: Return starts a round there.
tap_key Tab
sleep 0.3
[ "$(frame_pixels)" -lt 10 ] || fail "the second Tab left the focus on the music button"
tap_key Return
wait_log_count "begin playing" 2 10 "Return on the focused quit button started no round"
kill -0 "$GAME_PID" 2>/dev/null || fail "Return on the focused quit button ended the game"
expect_no_assertion
quit_game
echo "keyboard focus: all checks passed"
